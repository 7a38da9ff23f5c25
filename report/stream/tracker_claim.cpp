// Claim: each strike goes to the cell whose forecast explains it best, and
// corrects each cell it may be by that cell's share; or it waits among the
// unclaimed, where new cells are born.
#include "report/stream/tracker.h"

#include <algorithm>
#include <cmath>

#include "report/stream/sigmas.h"

void Tracker::Add(const Strike& strike)
{
    if (strike.type == StrikeType::Noise) return;
    AdvanceTo(strike.time - 1);
    if (frameEnd_ == INT64_MIN || strike.time > frameEnd_) frameEnd_ = FrameEndOf(strike.time);
    const Vec2 at = PlaneOfLogged(strike.bearingDeg, strike.distanceKm);
    Claim({strike.time, at, StrikeScatter(at)});
}

void Tracker::Claim(const Observed& strike)
{
    // Each cell's density of strikes at this one, against the lone strikes'.
    const double lone = clutter_.Density(strike.position);
    double total = lone, best = 0;
    size_t bestTrack = 0;
    std::vector<Candidate>& candidates = claimCandidates_;
    candidates.clear();
    for (size_t k = 0; k < tracks_.size(); ++k) {
        const Track& track = tracks_[k];
        const Vec2 off = strike.position - track.reachCentre;
        if (track.reachKm < 0 || Dot(off, off) > track.reachKm * track.reachKm) continue;
        const Place place = ForecastPlace(track.moving, strike.time);
        const Mat2 scatter = StrikeScatter(place.position);
        const Mat2 s = place.cov + scatter;
        const double d2 = Sigmas2(strike.position - place.position, s);
        if (d2 > GATE_SIGMAS * GATE_SIGMAS) continue;
        const double rate = std::max(MIN_RATE_PER_MINUTE, Rate(track));
        candidates.push_back({k, rate * NormalDensity(d2, s), {d2, scatter}});
        total += candidates.back().density;
        if (candidates.back().density > best) best = candidates.back().density, bestTrack = k;
    }
    // The confirmed cells' strikes aside, the rest show how thick lone strikes fall.
    if (best <= lone || tracks_[bestTrack].life == CellLife::New) clutter_.Add(strike.time, strike.position);
    if (best <= lone) {
        Unclaimed(strike);
        return;
    }
    // The strike is the likeliest cell's; each cell it may be corrects by that
    // likelihood, so that where cells come near neither is pulled onto the other.
    for (const Candidate& c : candidates) {
        const double share = c.density / total;
        if (c.track == bestTrack || share >= MIN_SHARE) Observe(tracks_[c.track], strike, share, c.track == bestTrack, c.offset);
    }
    Confirm(tracks_[bestTrack]);
    EraseReacquired();
}

void Tracker::Unclaimed(const Observed& strike)
{
    unclaimed_.push_back(strike);
    ++unclaimedNew_;
}

void Tracker::Reach(int64_t end)
{
    // The gate is widest at the frame's end; the cell moves on and may be
    // corrected by a cell's spread or so meanwhile.
    const int64_t next = end + FRAME_SECONDS;
    for (Track& track : tracks_) {
        // An ended cell claims no more: a lone strike on its track is no sign it lives on.
        if (Ended(track, next)) {
            track.reachKm = -1;
            continue;
        }
        const Place place = ForecastPlace(track.moving, next);
        const Mat2 s = place.cov + StrikeScatter(place.position);
        const double moved = Length(track.moving.Velocity()) * FRAME_SECONDS / 3600;
        track.reachCentre = place.position;
        track.reachKm = GATE_SIGMAS * std::sqrt(s.ee + s.nn) + moved + 2 * CELL_SPREAD_KM;
    }
}

Mat2 Tracker::RobustScatter(double sigmas2, Mat2 scatter)
{
    return std::max(1.0, sigmas2 / (ROBUST_SIGMAS * ROBUST_SIGMAS)) * scatter;
}

// The strike's log odds of the track against the standing place, by their
// forecasts' densities there, added to the cell's fading sum.
void Tracker::WeighMotion(Track& track, int64_t at, double share, double moving2, Mat2 movingCov, double standing2,
                          Mat2 standingCov)
{
    constexpr double FARTHEST2 = MOTION_SIGMAS * MOTION_SIGMAS;
    const double odds = (std::min(standing2, FARTHEST2) - std::min(moving2, FARTHEST2)) / 2 +
                        std::log(Determinant(standingCov) / Determinant(movingCov)) / 4;
    const double fade = std::exp(-static_cast<double>(at - track.oddsAt) / MOTION_MEMORY_SECONDS);
    track.history.movingLogOdds = fade * track.history.movingLogOdds + share * odds;
    track.oddsAt = at;
}

Tracker::Offset Tracker::OffsetOf(const Track& track, const Observed& strike)
{
    const Place place = ForecastPlace(track.moving, strike.time);
    const Mat2 scatter = StrikeScatter(place.position);
    return {Sigmas2(strike.position - place.position, place.cov + scatter), scatter};
}

void Tracker::Observe(Track& track, const Observed& strike, double share, bool counted, Offset offset) const
{
    const TrackEstimate forecast = Forecast(track.moving, strike.time);
    // The scatter is that of where the cell is, not of where the strike was put.
    const Mat2 scatter = RobustScatter(offset.sigmas2, offset.scatter);
    track.moving = CorrectShared(forecast, strike.position, scatter, share);
    const StandingEstimate standing = Forecast(track.standing, strike.time);
    const Mat2 around = StrikeScatter(standing.position);
    const double standing2 = Sigmas2(strike.position - standing.position, standing.cov + around);
    WeighMotion(track, strike.time, share, offset.sigmas2, forecast.PositionCov() + offset.scatter, standing2,
                standing.cov + around);
    const Mat2 standingScatter = RobustScatter(standing2, around);
    track.standing = Correct(standing, strike.position, (1 / share) * standingScatter);
    track.recent.push_back({strike.time, strike.position, (1 / share) * scatter, counted, share});
    track.recentShares += share;
    if (!counted) return;
    ++track.recentCounted;
    ++track.history.strikes;
    track.history.last = strike.time;
    track.rateAtLast = Rate(track);
}
