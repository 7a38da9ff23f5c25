// Storm cells followed through their lives as strikes stream in: in
// frames of a minute, each strike goes to the cell whose forecast explains
// it best, or waits among the unclaimed; unclaimed strikes dense enough
// start a cell; a cell whose recent strikes fall into two groups splits,
// two cells on one track merge, a quiet cell ends. It answers at a moment
// from the strikes up to that moment only.
//
// One class across files by phase: tracker.cpp (frames and answers),
// tracker_claim.cpp, tracker_birth.cpp, tracker_split_merge.cpp and
// tracker_end.cpp (ending, losing and reacquiring); its tuning in tracker_tuning.h.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "log/calendar.h"
#include "report/reading/strikes.h"
#include "report/stream/cell_view.h"
#include "report/stream/clutter_map.h"
#include "report/stream/track_filter.h"
#include "report/stream/tracker_tuning.h"

// A cell's life. New: followed, not yet confirmed (no number, not reported);
// one that ends so is dropped. Confirmed: numbered and reported; once quiet too
// long (Tracker's Ended) it is reported as ended and claims no strike. Lost: no
// longer followed (LOSE_SECONDS after its last strike, or merged into another),
// reported as it was at its end, and looked for a while yet. Reacquired: found
// again as a new cell, which goes on under its number; this record is dropped.
enum class CellLife { New, Confirmed, Lost, Reacquired };

class Tracker {
public:
    void Add(const Strike& strike);   // strikes in time order, noise ignored
    void AdvanceTo(int64_t t);        // nothing new up to t: lets cells age and end
    // The confirmed cells (ended ones until lost), from the strikes up to now only.
    std::vector<CellView> Snapshot(int64_t now) const;
    // The same cells placed only (PlaceCell): what the warning needs each minute.
    std::vector<CellView> Places(int64_t now) const;
    // Cells lost by now, each as it was at its end, in the order they were lost.
    const std::vector<CellView>& Lost() const { return lostCells_; }
    // Every cell confirmed by now: the lost ones and the Snapshot's, by id.
    std::vector<CellView> CellsUpTo(int64_t now) const;
    // A tracker warmed up before a part: the cells it lost so far are not
    // reported; those another tracker lost before (LostBefore) are.
    void StartReport();
    // Whether a cell lost before the report began has been reacquired since.
    bool ReacquiredUnreported() const { return reacquiredUnreported_; }
    // The cells an earlier tracker lost, up to where this one's report began,
    // go first; those that ended a day before from keep only their brief.
    void LostBefore(Tracker earlier, int64_t from);
    // The cells followed now, confirmed or not yet.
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
        CellHistory history;                     // its number (once confirmed), strikes and trail
        TrackEstimate moving, settledMoving;     // settled: without the recent strikes
        StandingEstimate standing, settledStanding;
        std::deque<Observed> recent;             // the last SPLIT_SECONDS' strikes
        int recentCounted = 0;                   // of them, the cell's own
        double recentShares = 0;                 // their shares summed: the cell's recent strikes
        double rateAtLast = 0;                   // the rate as of its last strike
        int64_t oddsAt = 0;                      // the time of the odds' last strike
        int64_t nextTrailAt = 0;
        bool twoGroupsSeen = false;              // at the last split check
        CellLife life = CellLife::New;
        // Over the open frame no strike farther than this from here falls in its gate.
        Vec2 reachCentre;
        double reachKm = 1e9;
    };
    // How far a strike lies off a cell's forecast, in sigmas squared, and the scatter there.
    struct Offset {
        double sigmas2;
        Mat2 scatter;
    };
    // A cell a strike falls in the gate of, its density there and the strike's offset.
    struct Candidate {
        size_t track;
        double density;
        Offset offset;
    };
    struct Groups {
        std::vector<Observed> one, other;
    };

    // Frames and answers (tracker.cpp).
    static int64_t FrameEndOf(int64_t t) { return FloorTo(t, FRAME_SECONDS) + FRAME_SECONDS - 1; }
    void CloseFrame(int64_t end);
    void Settle(Track& track, int64_t end);
    void PlaceOnTrail(Track& track, int64_t end);
    double Rate(const Track& track) const;
    using Describer = CellView (*)(const CellHistory&, const TrackEstimate&, const StandingEstimate&, int64_t, bool);
    std::vector<CellView> Cells(int64_t now, Describer describe, bool withTrails) const;

    // Claim (tracker_claim.cpp, with Add: a strike's way in).
    void Claim(const Observed& strike);
    void Unclaimed(const Observed& strike);
    void Reach(int64_t end);
    static Offset OffsetOf(const Track& track, const Observed& strike);
    void Observe(Track& track, const Observed& strike, double share, bool counted, Offset offset) const;
    static Mat2 RobustScatter(double sigmas2, Mat2 scatter);
    static void WeighMotion(Track& track, int64_t at, double share, double moving2, Mat2 movingCov, double standing2,
                            Mat2 standingCov);

    // Birth and confirming (tracker_birth.cpp).
    void StartCells(int64_t end);
    std::vector<size_t> Nearest(std::vector<size_t> group, Vec2 centre) const;
    double CellsDensity(Vec2 at, int64_t t) const; // the cells' strikes there, as ClutterMap's density
    Track NewTrack(const std::vector<Observed>& strikes) const;
    Track TrackFrom(const TrackEstimate& moving, const StandingEstimate& standing,
                    const std::vector<Observed>& strikes, const std::vector<int64_t>& trailTimes = {}) const;
    void Replay(Track& track, const std::vector<Observed>& strikes, bool own,
                const std::vector<int64_t>& trailTimes) const;
    void Confirm(Track& track);
    int NextId(int64_t confirmedAt); // cells are numbered within the day they are confirmed on

    // Split and merge (tracker_split_merge.cpp).
    void Split();
    static std::optional<Groups> TwoGroups(const Track& track);
    Track SplitOff(const Track& parent, const std::vector<Observed>& strikes,
                   const std::vector<int64_t>& trailTimes) const;
    void Merge(int64_t end);

    // End, loss and reacquiring (tracker_end.cpp).
    bool Ended(const Track& track, int64_t now) const;
    void EndCells(int64_t end);
    Track* Predecessor(const Track& track);
    void Reacquire(Track& track, Track& before);
    void EraseReacquired();

    int64_t frameEnd_ = INT64_MIN;            // the end of the frame open now
    std::vector<Track> tracks_;               // new and confirmed cells
    std::vector<Track> lostTracks_;           // cells lost lately: one may be reacquired
    std::deque<Observed> unclaimed_;          // within BIRTH_SECONDS
    size_t unclaimedNew_ = 0;                 // of them, this frame's (the last ones)
    ClutterMap clutter_;                      // the strikes of no confirmed cell
    std::vector<CellView> lostCells_;         // as each was at its end
    bool reacquiredUnreported_ = false;
    bool reacquiredToErase_ = false;          // a record Reacquired is still among the tracks
    std::vector<Candidate> claimCandidates_; // Claim's, kept so that a strike allocates nothing
    int64_t idDay_ = INT64_MIN;
    int confirmedToday_ = 0;
};
