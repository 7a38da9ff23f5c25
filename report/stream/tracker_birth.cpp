// Birth: unclaimed strikes that gather, well above what the lone strikes and
// the cells' tails there would give, start a new cell; a new cell with strikes
// enough, thick enough, is confirmed and numbered (or reacquired).
#include "report/stream/tracker.h"

#include <algorithm>
#include <cmath>

#include "log/calendar.h"
#include "report/stream/sigmas.h"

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
        const double expected = (clutter_.Density(centre) + CellsDensity(centre, core.time)) * PI * NEIGHBOUR_SIGMAS *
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

double Tracker::CellsDensity(Vec2 at, int64_t t) const
{
    double density = 0;
    for (const Track& track : tracks_) {
        const Place place = ForecastPlace(track.moving, t);
        const Mat2 s = place.cov + StrikeScatter(place.position);
        const double rate = std::max(MIN_RATE_PER_MINUTE, Rate(track));
        density += rate * NormalDensity(Sigmas2(at - place.position, s), s);
    }
    return density;
}

Tracker::Track Tracker::NewTrack(const std::vector<Observed>& strikes) const
{
    const Observed& first = strikes.front();
    constexpr double UNKNOWN_KM2 = 1e6;
    return TrackFrom(StartTrack(first.time, first.position, {UNKNOWN_KM2, 0, UNKNOWN_KM2}),
                     {first.time, first.position, {UNKNOWN_KM2, 0, UNKNOWN_KM2}}, strikes);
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

void Tracker::Confirm(Track& track)
{
    if (track.life != CellLife::New || track.history.strikes < MIN_CELL_STRIKES) return;
    // Faster than any storm, it is a chase after lone strikes, not a cell.
    if (Length(track.moving.Velocity()) > MAX_TRACK_KMH) return;
    const Place place = ForecastPlace(track.moving, track.history.last);
    const Mat2 spread = place.cov + StrikeScatter(place.position);
    const double density = Rate(track) / (2 * PI * std::sqrt(Determinant(spread)));
    if (density < CONFIRM_ODDS * clutter_.Density(place.position)) return;
    track.life = CellLife::Confirmed;
    if (Track* before = Predecessor(track))
        Reacquire(track, *before);
    else
        track.history.id = NextId(track.history.last);
}

int Tracker::NextId(int64_t confirmedAt)
{
    const int64_t day = DayStart(confirmedAt) / DAY_SECONDS;
    if (day != idDay_) idDay_ = day, confirmedToday_ = 0;
    return CellIdOf(day, ++confirmedToday_);
}
