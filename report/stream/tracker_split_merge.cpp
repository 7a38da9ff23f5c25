// Split and merge: a cell whose recent strikes fall in two groups drifting
// apart is two cells; two cells on one track are one.
#include "report/stream/tracker.h"

#include <algorithm>
#include <cmath>

#include "report/stream/sigmas.h"

namespace {

// The offset in units of the scatter's own axes (by its Cholesky factor).
Vec2 Whitened(Vec2 offset, Mat2 scatter)
{
    const double l11 = std::sqrt(scatter.ee), l21 = scatter.en / l11;
    const double l22 = std::sqrt(std::max(1e-12, scatter.nn - l21 * l21));
    const double w1 = offset.east / l11;
    return {w1, (offset.north - l21 * w1) / l22};
}

// The times of the trail's places from since on.
std::vector<int64_t> TimesSince(const std::vector<TimedPlace>& trail, int64_t since)
{
    std::vector<int64_t> times;
    for (const TimedPlace& place : trail)
        if (place.at >= since) times.push_back(place.at);
    return times;
}

} // namespace

// The cell's recent strikes off its track, in units of their scatter, cut in two across
// their widest spread; two cells when the two groups lie apart and drift further apart
// from the older half of the while to the newer (one cell's strikes cut so lie as far
// apart in both halves), or lie in both halves farther apart than one cell's strikes
// cut so do.
std::optional<Tracker::Groups> Tracker::TwoGroups(const Track& track)
{
    const size_t n = track.recent.size();
    if (n < 2 * static_cast<size_t>(MIN_SPLIT_STRIKES)) return std::nullopt;
    std::vector<Vec2> w(n);
    Vec2 mean;
    size_t i = 0;
    for (const Observed& o : track.recent) {
        const Vec2 place = ForecastPosition(track.moving, o.time);
        // The scatter as the strike's own, not as weighed down when it lay far off.
        w[i] = Whitened(o.position - place, (1 / o.share) * StrikeScatter(place));
        mean = mean + (1.0 / static_cast<double>(n)) * w[i];
        ++i;
    }
    Mat2 spread;
    for (const Vec2& v : w) {
        const Vec2 d = v - mean;
        spread = spread + (1.0 / static_cast<double>(n)) * Mat2{d.east * d.east, d.east * d.north, d.north * d.north};
    }
    const double lambda = LargestSigma(spread) * LargestSigma(spread);
    Vec2 axis = AxisOf(spread, lambda);
    axis = (1 / Length(axis)) * axis;
    // By group (on which side) and half (older, newer): the strikes, their offsets summed.
    double count[2][2] = {}, sum[2][2] = {};
    std::vector<double> along(n);
    for (size_t i = 0; i < n; ++i) {
        along[i] = Dot(w[i] - mean, axis);
        const int side = along[i] > 0, half = 2 * i >= n;
        count[side][half] += 1;
        sum[side][half] += along[i];
    }
    const double fewest = std::min({count[0][0], count[0][1], count[1][0], count[1][1]});
    if (count[1][0] + count[1][1] < MIN_SPLIT_STRIKES || count[0][0] + count[0][1] < MIN_SPLIT_STRIKES || fewest < 2)
        return std::nullopt;
    double within = 0;
    for (size_t i = 0; i < n; ++i) {
        const int side = along[i] > 0, half = 2 * i >= n;
        const double d = along[i] - sum[side][half] / count[side][half];
        within += d * d / static_cast<double>(n);
    }
    auto apart = [&](int half) { return sum[1][half] / count[1][half] - sum[0][half] / count[0][half]; };
    const double sigma = std::sqrt(within * (1 / count[0][0] + 1 / count[1][0] + 1 / count[0][1] + 1 / count[1][1]));
    const bool drifting = apart(1) >= SPLIT_SEPARATION && apart(1) - apart(0) >= SPLIT_DRIFT_SIGMAS * sigma;
    // Cells moving side by side keep their distance: they lie apart in both halves.
    const bool sideBySide = apart(0) >= SPLIT_SIDE_BY_SIDE && apart(1) >= SPLIT_SIDE_BY_SIDE;
    if (!drifting && !sideBySide) return std::nullopt;
    // Most checks find one cell: the groups are gathered only for a split.
    Groups groups;
    for (size_t i = 0; i < n; ++i) (along[i] > 0 ? groups.one : groups.other).push_back(track.recent[i]);
    return groups;
}

void Tracker::Split()
{
    std::vector<Track> born;
    for (Track& track : tracks_) {
        // Two checks on end: one cell's strikes drift apart by chance now and then, not twice.
        const std::optional<Groups> groups = TwoGroups(track);
        const bool seenBefore = track.twoGroupsSeen;
        track.twoGroupsSeen = groups.has_value();
        if (!groups || !seenBefore) continue;
        track.twoGroupsSeen = false;
        const std::vector<Observed>& one = groups->one;
        const std::vector<Observed>& other = groups->other;
        // The group nearer where the cell was going stays the cell.
        auto offTrack = [&](const std::vector<Observed>& group) {
            double sum = 0;
            for (const Observed& o : group) {
                const Place place = ForecastPlace(track.settledMoving, o.time);
                sum += Sigmas2(o.position - place.position, place.cov + o.scatter);
            }
            return sum / static_cast<double>(group.size());
        };
        const bool oneStays = offTrack(one) <= offTrack(other);
        const std::vector<Observed>& stays = oneStays ? one : other;
        const std::vector<Observed>& leaves = oneStays ? other : one;
        const int strikesBefore = track.history.strikes - track.recentCounted;
        // Where each of the two was over the while is placed again by its own group's strikes:
        // the cell's places then lay between the two, or on the one that leaves.
        std::vector<TimedPlace>& trail = track.history.trail;
        const std::vector<int64_t> trailTimes = TimesSince(trail, track.recent.front().time);
        trail.erase(trail.end() - static_cast<long>(trailTimes.size()), trail.end());
        track.moving = track.settledMoving;
        track.standing = track.settledStanding;
        track.recent.clear();
        track.recentCounted = 0;
        track.recentShares = 0;
        track.history.strikes = strikesBefore;
        Replay(track, stays, false, trailTimes);
        Track split = SplitOff(track, leaves, trailTimes);
        born.push_back(std::move(split));
    }
    for (Track& track : born) {
        Confirm(track);
        tracks_.push_back(std::move(track));
    }
}

// A cell split off was its parent until the split's while began: it starts from the
// parent's place then, give or take a cell's size, its velocity the parent's but as
// unknown as a new cell's; its trail from then is its own, at the parent's times.
Tracker::Track Tracker::SplitOff(const Track& parent, const std::vector<Observed>& strikes,
                                 const std::vector<int64_t>& trailTimes) const
{
    TrackEstimate start = parent.settledMoving;
    constexpr double OFF_KM = 2 * CELL_SPREAD_KM;
    for (int axis = 0; axis < 2; ++axis) {
        start.p[axis][axis] += OFF_KM * OFF_KM;
        start.p[axis + 2][axis + 2] += PRIOR_SPEED_SIGMA * PRIOR_SPEED_SIGMA;
    }
    Track track = TrackFrom(start, parent.settledStanding, strikes, trailTimes);
    if (!trailTimes.empty()) track.nextTrailAt = parent.nextTrailAt;
    return track;
}

void Tracker::Merge(int64_t end)
{
    for (size_t i = 0; i < tracks_.size(); ++i)
        for (size_t j = i + 1; j < tracks_.size(); ++j) {
            const Track& a = tracks_[i];
            const Track& b = tracks_[j];
            // Two new cells prove themselves apart: lone strikes chased twice would add up to a cell.
            if (a.life == CellLife::New && b.life == CellLife::New) continue;
            if (a.life == CellLife::Reacquired || b.life == CellLife::Reacquired) continue;
            const Place pa = ForecastPlace(a.moving, end), pb = ForecastPlace(b.moving, end);
            if (Sigmas2(pa.position - pb.position, pa.cov + pb.cov) > MERGE_SIGMAS * MERGE_SIGMAS) continue;
            const Vec2 dv = a.moving.Velocity() - b.moving.Velocity();
            const bool together =
                Sigmas2(dv, a.moving.VelocityCov() + b.moving.VelocityCov()) <= MERGE_VELOCITY_SIGMAS * MERGE_VELOCITY_SIGMAS;
            if (!together) continue;
            // The bigger goes on; the other ends in it, as its own track was before the two came together.
            const bool keepA = a.history.strikes >= b.history.strikes;
            Track& stays = keepA ? tracks_[i] : tracks_[j];
            Track& leaves = keepA ? tracks_[j] : tracks_[i];
            if (leaves.life == CellLife::Confirmed) {
                lostCells_.push_back(DescribeCell(leaves.history, leaves.settledMoving, leaves.settledStanding, end, true));
                // Its strikes go on in the cell it ends in, not again in one it may be reacquired as.
                lostTracks_.push_back(leaves);
                lostTracks_.back().life = CellLife::Lost;
                lostTracks_.back().history.strikes = 0;
            }
            stays.history.strikes += leaves.history.strikes;
            stays.history.first = std::min(stays.history.first, leaves.history.first);
            stays.history.last = std::max(stays.history.last, leaves.history.last);
            Confirm(stays);
            tracks_.erase(tracks_.begin() + static_cast<long>(keepA ? j : i));
            return Merge(end);
        }
}
