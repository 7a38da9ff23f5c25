#include "report/stream/tracker.h"

#include <algorithm>
#include <cmath>

#include "log/calendar.h"

namespace {

int64_t FrameEndOf(int64_t t)
{
    return FloorTo(t, FRAME_SECONDS) + FRAME_SECONDS - 1;
}

// How many sigmas apart two places are, squared, for their summed covariance.
double Sigmas2(Vec2 offset, Mat2 cov)
{
    return Quadratic(Inverse(cov), offset);
}

// The offset in units of the scatter's own axes (by its Cholesky factor).
Vec2 Whitened(Vec2 offset, Mat2 scatter)
{
    const double l11 = std::sqrt(scatter.ee), l21 = scatter.en / l11;
    const double l22 = std::sqrt(std::max(1e-12, scatter.nn - l21 * l21));
    const double w1 = offset.east / l11;
    return {w1, (offset.north - l21 * w1) / l22};
}

// The density at a place so many sigmas squared off a normal of that covariance.
double NormalDensity(double sigmas2, Mat2 cov)
{
    return std::exp(-sigmas2 / 2) / (2 * PI * std::sqrt(Determinant(cov)));
}

int RingOf(Vec2 at)
{
    return std::min(CLUTTER_RINGS - 1, static_cast<int>(Length(at) / CLUTTER_RING_KM));
}

int SectorOf(Vec2 at)
{
    return std::min(CLUTTER_SECTORS - 1, static_cast<int>(BearingOf(at) / 360 * CLUTTER_SECTORS));
}

double LargestSigma(Mat2 cov)
{
    return std::sqrt(AxisVariancesOf(cov).major);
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

void Tracker::Add(const Strike& strike)
{
    if (strike.type == StrikeType::Noise) return;
    AdvanceTo(strike.time - 1);
    if (frameEnd_ == INT64_MIN || strike.time > frameEnd_) frameEnd_ = FrameEndOf(strike.time);
    const Vec2 at = PlaneOfLogged(strike.bearingDeg, strike.distanceKm);
    Claim({strike.time, at, StrikeScatter(at)});
}

void Tracker::AdvanceTo(int64_t t)
{
    if (frameEnd_ == INT64_MIN) return;
    while (frameEnd_ <= t) {
        CloseFrame(frameEnd_);
        // Nothing left to age: the quiet hours or days are skipped at once.
        if (tracks_.empty() && unclaimed_.empty() && clutter_.empty())
            frameEnd_ = std::max(frameEnd_ + FRAME_SECONDS, FrameEndOf(t));
        else
            frameEnd_ += FRAME_SECONDS;
    }
}

// The cell's strikes of the split's while (its shares of them), up to the last frame's end at the earliest.
double Tracker::Rate(const Track& track, int64_t) const
{
    return track.recentShares * 60 / SPLIT_SECONDS;
}

double Tracker::ClutterDensity(Vec2 at) const
{
    return clutterDensity_[RingOf(at)];
}

double Tracker::CellsDensity(Vec2 at, int64_t t) const
{
    double density = 0;
    for (const Track& track : tracks_) {
        const Place place = ForecastPlace(track.moving, t);
        const Mat2 s = place.cov + StrikeScatter(place.position);
        const double rate = std::max(MIN_RATE_PER_MINUTE, Rate(track, t));
        density += rate * NormalDensity(Sigmas2(at - place.position, s), s);
    }
    return density;
}

void Tracker::CountClutter(int64_t end)
{
    while (!clutter_.empty() && clutter_.front().time <= end - CLUTTER_SECONDS) {
        const int ring = RingOf(clutter_.front().position);
        --clutterCounts_[ring][SectorOf(clutter_.front().position)];
        clutterCurrent_[ring] = false;
        clutter_.pop_front();
    }
    for (int ring = 0; ring < CLUTTER_RINGS; ++ring) {
        // Most rings keep their counts from one frame to the next.
        if (clutterCurrent_[ring]) continue;
        clutterCurrent_[ring] = true;
        int counts[CLUTTER_SECTORS];
        std::copy(clutterCounts_[ring], clutterCounts_[ring] + CLUTTER_SECTORS, counts);
        std::nth_element(counts, counts + CLUTTER_SECTORS / 2, counts + CLUTTER_SECTORS);
        const double inner = ring * CLUTTER_RING_KM, outer = inner + CLUTTER_RING_KM;
        const double area = PI * (outer * outer - inner * inner);
        // At least one strike a ring over the while: no ring is taken as quite empty.
        const double strikes = std::max(1.0, static_cast<double>(counts[CLUTTER_SECTORS / 2]) * CLUTTER_SECTORS);
        clutterDensity_[ring] = strikes / area / (static_cast<double>(CLUTTER_SECONDS) / 60);
    }
}

void Tracker::Claim(const Observed& strike)
{
    // Each cell's density of strikes at this one, against the lone strikes'.
    const double lone = ClutterDensity(strike.position);
    double total = lone, best = 0;
    size_t bestTrack = 0;
    // Kept between strikes, so that a strike allocates nothing.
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
        const double rate = std::max(MIN_RATE_PER_MINUTE, Rate(track, strike.time));
        candidates.push_back({k, rate * NormalDensity(d2, s), {d2, scatter}});
        total += candidates.back().density;
        if (candidates.back().density > best) best = candidates.back().density, bestTrack = k;
    }
    // The told cells' strikes aside, the rest show how thick lone strikes fall.
    if (best <= lone || tracks_[bestTrack].history.id == 0) {
        clutter_.push_back(strike);
        const int ring = RingOf(strike.position);
        ++clutterCounts_[ring][SectorOf(strike.position)];
        clutterCurrent_[ring] = false;
    }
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
    EraseContinued();
}

void Tracker::Unclaimed(const Observed& strike)
{
    unclaimed_.push_back(strike);
    ++unclaimedNew_;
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
    track.rateAtLast = Rate(track, strike.time);
}

void Tracker::Confirm(Track& track)
{
    if (track.history.id != 0 || track.history.strikes < MIN_CELL_STRIKES) return;
    // Faster than any storm, it is a chase after lone strikes, not a cell.
    if (Length(track.moving.Velocity()) > MAX_TRACK_KMH) return;
    const Place place = ForecastPlace(track.moving, track.history.last);
    const Mat2 spread = place.cov + StrikeScatter(place.position);
    const double density = Rate(track, track.history.last) / (2 * PI * std::sqrt(Determinant(spread)));
    if (density < CONFIRM_ODDS * ClutterDensity(place.position)) return;
    if (Track* before = Predecessor(track))
        ContinueFrom(track, *before);
    else
        track.history.id = NextId(track.history.last);
}

// Of the told cells gone quiet, the one whose forecast agrees best with the track now.
Tracker::Track* Tracker::Predecessor(const Track& track)
{
    const int64_t now = track.history.last;
    const Place place = ForecastPlace(track.moving, now);
    Track* best = nullptr;
    double bestSigmas2 = CONTINUE_SIGMAS * CONTINUE_SIGMAS;
    auto consider = [&](Track& before) {
        if (&before == &track || before.history.id == 0 || before.continued || !Ended(before, now) ||
            now - before.history.last > CONTINUE_SECONDS)
            return;
        const Place foretold = ForecastPlace(before.moving, now);
        // Foretold so loosely, any cell would agree with it.
        if (LargestSigma(foretold.cov) > END_SIGMA_KM) return;
        const double sigmas2 = Sigmas2(place.position - foretold.position, place.cov + foretold.cov);
        const Vec2 dv = track.moving.Velocity() - before.moving.Velocity();
        const double velocity2 = Sigmas2(dv, track.moving.VelocityCov() + before.moving.VelocityCov());
        if (sigmas2 > bestSigmas2 || velocity2 > CONTINUE_VELOCITY_SIGMAS * CONTINUE_VELOCITY_SIGMAS) return;
        best = &before, bestSigmas2 = sigmas2;
    };
    for (Track& before : tracks_) consider(before);
    for (Track& before : forgotten_) consider(before);
    return best;
}

// The track goes on as the cell before: its number, its life, its trail up to the track's own.
void Tracker::ContinueFrom(Track& track, Track& before)
{
    CellHistory& history = track.history;
    const int64_t since = history.trail.empty() ? history.first : history.trail.front().at;
    std::vector<TimedPlace> trail;
    for (const TimedPlace& place : before.history.trail)
        if (place.at < since) trail.push_back(place);
    trail.insert(trail.end(), history.trail.begin(), history.trail.end());
    if (trail.size() > TRAIL_PLACES) trail.erase(trail.begin(), trail.end() - static_cast<long>(TRAIL_PLACES));
    history.trail = std::move(trail);
    history.id = before.history.id;
    history.first = std::min(history.first, before.history.first);
    history.strikes += before.history.strikes;
    // Told as forgotten, it is not: it goes on.
    const auto told = std::find_if(finished_.begin(), finished_.end(), [&](const CellView& cell) { return cell.id == before.history.id; });
    if (told != finished_.end()) {
        revived_.push_back(static_cast<size_t>(told - finished_.begin()));
        finished_.erase(told);
    }
    before.history.id = 0;
    before.continued = true;
    before.reachKm = -1;
}

void Tracker::EraseContinued()
{
    auto continued = [](const Track& track) { return track.continued; };
    std::erase_if(tracks_, continued);
    std::erase_if(forgotten_, continued);
}

int Tracker::NextId(int64_t told)
{
    const int64_t day = DayStart(told) / DAY_SECONDS;
    if (day != idDay_) idDay_ = day, toldToday_ = 0;
    return CellIdOf(day, ++toldToday_);
}

Tracker::Track Tracker::NewTrack(const std::vector<Observed>& strikes) const
{
    const Observed& first = strikes.front();
    constexpr double UNKNOWN_KM2 = 1e6;
    return TrackFrom(StartTrack(first.time, first.position, {UNKNOWN_KM2, 0, UNKNOWN_KM2}),
                     {first.time, first.position, {UNKNOWN_KM2, 0, UNKNOWN_KM2}}, strikes);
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

Tracker::Track Tracker::TrackFrom(const TrackEstimate& moving, const StandingEstimate& standing,
                                  const std::vector<Observed>& strikes, const std::vector<int64_t>& trailTimes) const
{
    Track track;
    const Observed& first = strikes.front();
    track.settledMoving = track.moving = moving;
    track.settledStanding = track.standing = standing;
    track.history.first = first.time;
    track.oddsAt = first.time;
    Replay(track, strikes, true, trailTimes);
    if (trailTimes.empty()) track.nextTrailAt = first.time;
    return track;
}

// The track corrected by the strikes in turn (each wholly its own, or by its share), its
// trail taking its place at each of the times as the strikes up to then put it.
void Tracker::Replay(Track& track, const std::vector<Observed>& strikes, bool own,
                     const std::vector<int64_t>& trailTimes) const
{
    size_t next = 0;
    auto placeUpTo = [&](int64_t t) {
        for (; next < trailTimes.size() && trailTimes[next] < t; ++next) {
            const Place place = ForecastPlace(track.moving, trailTimes[next]);
            track.history.trail.push_back({trailTimes[next], place.position, place.cov});
        }
    };
    for (const Observed& o : strikes) {
        placeUpTo(o.time);
        Observe(track, o, own ? 1 : o.share, own || o.counted, OffsetOf(track, o));
    }
    placeUpTo(INT64_MAX);
}

void Tracker::Settle(Track& track, int64_t end)
{
    while (!track.recent.empty() && track.recent.front().time <= end - SPLIT_SECONDS) {
        const Observed& o = track.recent.front();
        track.settledMoving = Correct(Forecast(track.settledMoving, o.time), o.position, o.scatter);
        const StandingEstimate s = Forecast(track.settledStanding, o.time);
        track.settledStanding = Correct(s, o.position, StrikeScatter(s.position));
        track.recentCounted -= o.counted ? 1 : 0;
        track.recentShares -= o.share;
        track.recent.pop_front();
    }
}

void Tracker::CloseFrame(int64_t end)
{
    for (Track& track : tracks_) {
        Settle(track, end);
        if (end >= track.nextTrailAt) {
            const Place place = ForecastPlace(track.moving, end);
            track.history.trail.push_back({end, place.position, place.cov});
            if (track.history.trail.size() > TRAIL_PLACES) track.history.trail.erase(track.history.trail.begin());
            track.nextTrailAt = end + TRAIL_SECONDS;
        }
    }
    if ((end + 1) % SPLIT_EVERY_SECONDS == 0) Split();
    EraseContinued();
    Merge(end);
    StartCells(end);
    EraseContinued();
    EndCells(end);
    while (!unclaimed_.empty() && unclaimed_.front().time <= end - BIRTH_SECONDS) unclaimed_.pop_front();
    CountClutter(end);
    Reach(end);
    unclaimedNew_ = 0;
}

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
        // Where each of the two was over the while is told again by its own group's strikes:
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

void Tracker::Merge(int64_t end)
{
    for (size_t i = 0; i < tracks_.size(); ++i)
        for (size_t j = i + 1; j < tracks_.size(); ++j) {
            const Track& a = tracks_[i];
            const Track& b = tracks_[j];
            // Two not yet told prove themselves apart: lone strikes chased twice would add up to a cell.
            if (a.history.id == 0 && b.history.id == 0) continue;
            if (a.continued || b.continued) continue;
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
            if (leaves.history.id != 0) {
                finished_.push_back(DescribeCell(leaves.history, leaves.settledMoving, leaves.settledStanding, end, true));
                // Its strikes go on in the cell it ends in, not again in one it may be found as.
                forgotten_.push_back(leaves);
                forgotten_.back().history.strikes = 0;
            }
            stays.history.strikes += leaves.history.strikes;
            stays.history.first = std::min(stays.history.first, leaves.history.first);
            stays.history.last = std::max(stays.history.last, leaves.history.last);
            Confirm(stays);
            tracks_.erase(tracks_.begin() + static_cast<long>(keepA ? j : i));
            return Merge(end);
        }
}

void Tracker::StartCells(int64_t end)
{
    if (unclaimedNew_ == 0) return;
    const size_t n = unclaimed_.size();
    std::vector<char> used(n, false); // bytes, not bits: read for every pair
    bool started = false;
    for (size_t c = n; c-- > n - std::min(n, unclaimedNew_);) {
        if (used[c]) continue;
        const Observed& core = unclaimed_[c];
        std::vector<size_t> neighbours;
        size_t k = 0;
        for (const Observed& other : unclaimed_) {
            const size_t at = k++;
            if (at == c || used[at] || other.time <= end - BIRTH_SECONDS) continue;
            const Mat2 pair = core.scatter + other.scatter;
            const Vec2 off = other.position - core.position;
            // Farther than the sigmas along the widest axis can reach (kept well clear of rounding): no neighbour.
            if (Dot(off, off) > 1.001 * NEIGHBOUR_SIGMAS * NEIGHBOUR_SIGMAS * (pair.ee + pair.nn)) continue;
            if (Sigmas2(off, pair) <= NEIGHBOUR_SIGMAS * NEIGHBOUR_SIGMAS) neighbours.push_back(at);
        }
        if (neighbours.size() < static_cast<size_t>(MIN_NEIGHBOURS)) continue;
        neighbours.push_back(c);
        // As many as lone strikes and the tails of the cells around would give where the group
        // lies are no new cell (a far-flung core gathers a cell's far tail).
        Vec2 centre;
        for (size_t k : neighbours) centre = centre + (1.0 / static_cast<double>(neighbours.size())) * unclaimed_[k].position;
        const Mat2 around = 2 * core.scatter;
        const double expected = (ClutterDensity(centre) + CellsDensity(centre, core.time)) * PI * NEIGHBOUR_SIGMAS *
                                NEIGHBOUR_SIGMAS * std::sqrt(Determinant(around)) *
                                (static_cast<double>(BIRTH_SECONDS) / 60);
        if (static_cast<double>(neighbours.size() - 1) < BIRTH_ODDS * expected) continue;
        neighbours = Nearest(neighbours, centre);
        std::sort(neighbours.begin(), neighbours.end());
        std::vector<Observed> group;
        for (size_t k : neighbours) group.push_back(unclaimed_[k]), used[k] = true;
        Track track = NewTrack(group);
        Confirm(track);
        tracks_.push_back(std::move(track));
        started = true;
    }
    if (!started) return;
    std::deque<Observed> left;
    for (size_t k = 0; k < n; ++k)
        if (!used[k]) left.push_back(unclaimed_[k]);
    unclaimed_ = std::move(left);
}

// Of a group, those about the place where most of them gather, the place moved to
// their mean pass by pass: a group between two cells holds some of each, and a
// cell started from it would sit between them.
std::vector<size_t> Tracker::Nearest(std::vector<size_t> group, Vec2 centre) const
{
    for (int pass = 0; pass < CORE_PASSES; ++pass) {
        std::vector<size_t> near;
        Vec2 sum;
        for (size_t k : group)
            if (Sigmas2(unclaimed_[k].position - centre, unclaimed_[k].scatter) <= CORE_SIGMAS * CORE_SIGMAS)
                near.push_back(k), sum = sum + unclaimed_[k].position;
        if (near.size() < 2) break;
        group = std::move(near);
        centre = (1.0 / static_cast<double>(group.size())) * sum;
    }
    return group;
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

bool Tracker::Ended(const Track& track, int64_t now) const
{
    const double quietFor = QUIET_STRIKES / std::max(MIN_RATE_PER_MINUTE, track.rateAtLast) * 60;
    const double longest = std::clamp(quietFor, static_cast<double>(PAUSE_SECONDS), static_cast<double>(QUIET_END_SECONDS));
    if (static_cast<double>(now - track.history.last) > longest) return true;
    return LargestSigma(ForecastPlace(track.moving, now).cov) > END_SIGMA_KM;
}

void Tracker::EndCells(int64_t end)
{
    std::erase_if(forgotten_, [&](const Track& track) { return end - track.history.last > CONTINUE_SECONDS; });
    for (size_t i = tracks_.size(); i-- > 0;) {
        const Track& track = tracks_[i];
        const int64_t quiet = end - track.history.last;
        const bool told = track.history.id != 0;
        if (quiet <= (told ? FORGET_SECONDS : QUIET_END_SECONDS)) continue;
        if (told) {
            finished_.push_back(DescribeCell(track.history, track.moving, track.standing, end, true));
            forgotten_.push_back(track);
        }
        tracks_.erase(tracks_.begin() + static_cast<long>(i));
    }
}

void Tracker::TakeOnFinished(std::vector<CellView> earlier, size_t ownFrom)
{
    earlier.insert(earlier.end(), finished_.begin() + static_cast<long>(ownFrom), finished_.end());
    finished_ = std::move(earlier);
}

std::vector<CellView> Tracker::Snapshot(int64_t now) const
{
    return Cells(now, DescribeCell, true);
}

std::vector<CellView> Tracker::Places(int64_t now) const
{
    return Cells(now, PlaceCell, false);
}

std::vector<CellView> Tracker::Cells(int64_t now, Describer describe, bool withTrails) const
{
    std::vector<CellView> cells;
    for (const Track& track : tracks_) {
        if (track.history.id == 0) continue;
        const CellHistory& h = track.history;
        CellHistory history = withTrails ? h : CellHistory{h.id, h.strikes, h.first, h.last, 0, h.movingLogOdds, {}};
        history.ratePerMinute = Rate(track, now);
        cells.push_back(describe(history, track.moving, track.standing, now, Ended(track, now)));
    }
    std::sort(cells.begin(), cells.end(), [](const CellView& a, const CellView& b) { return a.id < b.id; });
    return cells;
}
