// Storm cells followed through their lives as strikes stream in: in
// frames of a minute, each strike goes to the cell whose forecast explains
// it best, or waits among the unclaimed; unclaimed strikes dense enough
// start a cell; a cell whose recent strikes fall into two groups splits,
// two cells on one track merge, a quiet cell ends. It answers at a moment
// from the strikes up to that moment only.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "report/stream/cell_view.h"
#include "report/reading/strikes.h"
#include "report/stream/track_filter.h"

constexpr int64_t FRAME_SECONDS = 60;
// A strike is a cell's when within this many sigmas of its forecast, and
// likelier the cell's than one of the lone strikes around at that distance.
constexpr double GATE_SIGMAS = 3;
// Unclaimed strikes within so many sigmas of each other and so many
// minutes are neighbours; a strike with enough of them, well above what
// lone strikes and the tails of the cells there would give, starts a cell.
constexpr double NEIGHBOUR_SIGMAS = 2;
constexpr int64_t BIRTH_SECONDS = 15 * 60;
constexpr int MIN_NEIGHBOURS = 4;
constexpr double BIRTH_ODDS = 3;
// A new cell takes of them those within this many sigmas of where they gather, found in so many passes.
constexpr double CORE_SIGMAS = 1.5;
constexpr int CORE_PASSES = 3;
// A cell is told (and numbered) from this many strikes on, once its strikes fall
// this many times thicker than the lone strikes around it (a cell split off its
// parent lies in the parent's tail).
constexpr int MIN_CELL_STRIKES = 15;
constexpr double CONFIRM_ODDS = 10;
// The recent rate is over the split's while; a quiet cell's rate is not taken below the floor.
constexpr double MIN_RATE_PER_MINUTE = 0.05;
// How thick lone strikes fall: the strikes of no told cell over this long, in rings of
// this width cut into sectors, the ring's density that of its median sector (a cell
// not yet told is in a few).
constexpr int64_t CLUTTER_SECONDS = 30 * 60;
constexpr double CLUTTER_RING_KM = 25;
constexpr int CLUTTER_RINGS = 24;
constexpr int CLUTTER_SECTORS = 8;
// A strike corrects each cell that explains it by that cell's share of its
// likelihood, from this share up; it is counted to the likeliest.
constexpr double MIN_SHARE = 0.05;
// A strike farther than this many sigmas off its cell's forecast corrects it as if
// scattered by as much more: a stray one, or one of a cell beside it at the
// gate's edge, pulls less (a Huber weight).
constexpr double ROBUST_SIGMAS = 1.5;
// Whether a cell moves is told by how well its track and its standing place
// foretold its strikes of about this long back, each strike taken no farther
// off either than so many sigmas (a stray tells nothing).
constexpr int64_t MOTION_MEMORY_SECONDS = 30 * 60;
constexpr double MOTION_SIGMAS = 3;
// A cell quiet for as long as it took to give this many strikes, but not before storms
// pause or after the longest quiet, or placed more loosely than this, has ended and
// claims no strike more (a lone one on its track is no sign it lives on); after the
// longer while it is forgotten, till then told as ended.
constexpr double QUIET_STRIKES = 8;
constexpr int64_t PAUSE_SECONDS = 15 * 60;
constexpr int64_t QUIET_END_SECONDS = 25 * 60;
constexpr double END_SIGMA_KM = 30;
constexpr int64_t FORGET_SECONDS = 45 * 60;
// Two cells whose places agree within so many sigmas, and velocities within
// so many, are one (a cell's velocity settles slowly after its strikes joined
// another's: it is let differ more).
constexpr double MERGE_SIGMAS = 2;
constexpr double MERGE_VELOCITY_SIGMAS = 3;
// A cell about to be told whose place and velocity agree within so many sigmas with
// those foretold by a told cell that has gone quiet is that cell again, found anew
// after it lost its strikes to a cell passing close: it goes on under its number.
// A forgotten cell is looked for so long after its last strike.
constexpr double CONTINUE_SIGMAS = 3;
constexpr double CONTINUE_VELOCITY_SIGMAS = 3;
constexpr int64_t CONTINUE_SECONDS = 90 * 60;
// A cell's strikes of the last minutes that fall in two groups this far
// apart (in their scatter), drifting apart by so many sigmas from the older
// half of the while to the newer, or lying this far apart in both halves,
// are two cells.
constexpr int64_t SPLIT_SECONDS = 20 * 60;
constexpr int64_t SPLIT_EVERY_SECONDS = 5 * 60;
constexpr double SPLIT_SEPARATION = 1.8;
constexpr double SPLIT_DRIFT_SIGMAS = 1.75;
constexpr double SPLIT_SIDE_BY_SIDE = 1.9;
constexpr int MIN_SPLIT_STRIKES = 6;
// A cell's trail: its place this often, this many back.
constexpr int64_t TRAIL_SECONDS = 5 * 60;
constexpr size_t TRAIL_PLACES = 36;

class Tracker {
public:
    void Add(const Strike& strike);   // strikes in time order, noise ignored
    void AdvanceTo(int64_t t);        // nothing new up to t: lets cells age and end
    // The cells told so far (ended ones until forgotten), from the strikes up to now only.
    std::vector<CellView> Snapshot(int64_t now) const;
    // The same cells placed only (PlaceCell): what the warning needs each minute.
    std::vector<CellView> Places(int64_t now) const;
    // Cells forgotten by now, each as it was at its end, in the order they ended.
    const std::vector<CellView>& Finished() const { return finished_; }
    // Where in Finished() each cell found anew after it was forgotten stood, in turn (it is taken out).
    const std::vector<size_t>& Revived() const { return revived_; }
    // A stream run in parts: the cells earlier parts forgot go before this
    // one's, of which those forgotten before its first day (its own from on) are kept.
    void TakeOnFinished(std::vector<CellView> earlier, size_t ownFrom);
    // The cells followed now, told or not yet.
    size_t Followed() const { return tracks_.size(); }

private:
    struct Observed {
        int64_t time;
        Vec2 position;
        Mat2 scatter;
        bool counted = true; // one of the cell's strikes, not a share of another's
        double share = 1;
    };
    struct Track {
        CellHistory history;
        TrackEstimate moving, settledMoving;     // settled: without the recent strikes
        StandingEstimate standing, settledStanding;
        std::deque<Observed> recent;             // the last SPLIT_SECONDS' strikes
        int recentCounted = 0;                   // of them, the cell's own
        double recentShares = 0;                 // their shares summed: the cell's recent strikes
        double rateAtLast = 0;                   // the rate as of its last strike
        int64_t oddsAt = 0;                      // the time of the odds' last strike
        int64_t nextTrailAt = 0;
        bool twoGroupsSeen = false;              // at the last split check
        bool continued = false;                  // its cell goes on in a newer track
        // Over the open frame no strike farther than this from here falls in its gate.
        Vec2 reachCentre;
        double reachKm = 1e9;
    };

    using Describer = CellView (*)(const CellHistory&, const TrackEstimate&, const StandingEstimate&, int64_t, bool);
    std::vector<CellView> Cells(int64_t now, Describer describe, bool withTrails) const;
    void CloseFrame(int64_t end);
    void Claim(const Observed& strike);
    void Settle(Track& track, int64_t end);
    struct Groups {
        std::vector<Observed> one, other;
    };
    static std::optional<Groups> TwoGroups(const Track& track);
    void Split();
    void Merge(int64_t end);
    void StartCells(int64_t end);
    void EndCells(int64_t end);
    void Reach(int64_t end);
    Track NewTrack(const std::vector<Observed>& strikes) const;
    Track SplitOff(const Track& parent, const std::vector<Observed>& strikes,
                   const std::vector<int64_t>& trailTimes) const;
    Track TrackFrom(const TrackEstimate& moving, const StandingEstimate& standing,
                    const std::vector<Observed>& strikes, const std::vector<int64_t>& trailTimes = {}) const;
    void Replay(Track& track, const std::vector<Observed>& strikes, bool own,
                const std::vector<int64_t>& trailTimes) const;
    std::vector<size_t> Nearest(std::vector<size_t> group, Vec2 centre) const;
    // How far a strike lies off a cell's forecast, in sigmas squared, and the scatter there.
    struct Offset {
        double sigmas2;
        Mat2 scatter;
    };
    static Offset OffsetOf(const Track& track, const Observed& strike);
    void Observe(Track& track, const Observed& strike, double share, bool counted, Offset offset) const;
    static Mat2 RobustScatter(double sigmas2, Mat2 scatter);
    static void WeighMotion(Track& track, int64_t at, double share, double moving2, Mat2 movingCov, double standing2,
                            Mat2 standingCov);
    void Confirm(Track& track);
    Track* Predecessor(const Track& track);
    void ContinueFrom(Track& track, Track& before);
    void EraseContinued();
    bool Ended(const Track& track, int64_t now) const;
    double Rate(const Track& track, int64_t now) const;
    double ClutterDensity(Vec2 at) const; // lone strikes a km^2 a minute
    double CellsDensity(Vec2 at, int64_t t) const; // the cells' strikes there, the same way
    void CountClutter(int64_t end);
    void Unclaimed(const Observed& strike);

    int64_t frameEnd_ = INT64_MIN;            // the end of the frame open now
    std::vector<Track> tracks_;
    std::vector<Track> forgotten_; // told cells forgotten lately: one may be found anew
    std::deque<Observed> unclaimed_;          // within BIRTH_SECONDS
    size_t unclaimedNew_ = 0;                 // of them, this frame's (the last ones)
    std::deque<Observed> clutter_;            // strikes of no told cell within CLUTTER_SECONDS
    int clutterCounts_[CLUTTER_RINGS][CLUTTER_SECTORS] = {};
    double clutterDensity_[CLUTTER_RINGS] = {}; // as of the last frame
    bool clutterCurrent_[CLUTTER_RINGS] = {};    // a ring's density is as its counts are now
    std::vector<CellView> finished_;
    std::vector<size_t> revived_;
    // A cell a strike falls in the gate of, its density there and the strike's offset.
    struct Candidate {
        size_t track;
        double density;
        Offset offset;
    };
    std::vector<Candidate> claimCandidates_; // Claim's
    // Cells are numbered within the day they are told on.
    int NextId(int64_t told);
    int64_t idDay_ = INT64_MIN;
    int toldToday_ = 0;
};
