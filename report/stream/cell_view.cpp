/*
 * Turns a cell's history and its two estimates, one of a moving track and one of a standing place,
 * into the view that is reported. Both estimates are first carried to one moment and widened, then
 * a test on the track decides which of them gives the position. PlaceCell stops there, while
 * DescribeCell builds on the same steps and adds heading, closest approach, trend, trail and
 * forecasts. The last functions pack a day and a number within it into one id and take them apart
 * again.
 */
#include "report/stream/cell_view.h"

#include <algorithm>
#include <cmath>

#include "log/calendar.h"

namespace {

struct Approach {
    double km, hours; // from the moment of the state
};

// The nearest point of a straight track to the station, its time held
// within [earliest, latest] hours.
Approach ClosestOf(const double x[4], double earliest, double latest)
{
    const Vec2 p = {x[0], x[1]}, v = {x[2], x[3]};
    const double speed2 = Dot(v, v);
    // Setting the derivative of the distance to zero gives this time: from (-30, 10) at (60, 0)
    // km/h it is 1800 / 3600 = 0.5 hours, 10 km off. A track almost at rest has no such time and
    // takes 0.
    double hours = speed2 > 1e-12 ? -Dot(p, v) / speed2 : 0;
    hours = std::clamp(hours, earliest, latest);
    return {Length(p + hours * v), hours};
}

// The closest approach's uncertainty, by the track's covariance carried
// through a numerical derivative.
void ClosestSigmas(const TrackEstimate& e, double earliest, double latest, double& kmSigma, double& hoursSigma)
{
    double dKm[4], dHours[4];
    for (int k = 0; k < 4; ++k) {
        // A thousandth of the component's own sigma, so a variance of 4 gives 0.002; the floor
        // keeps the division below from meeting a zero step.
        const double step = std::max(1e-3, 1e-3 * std::sqrt(e.p[k][k]));
        double up[4], down[4];
        std::copy(e.x, e.x + 4, up);
        std::copy(e.x, e.x + 4, down);
        up[k] += step;
        down[k] -= step;
        const Approach a = ClosestOf(up, earliest, latest), b = ClosestOf(down, earliest, latest);
        dKm[k] = (a.km - b.km) / (2 * step);
        // Where the limits hold both shifted times at the same value this is 0, and the time gets
        // no sigma from that component.
        dHours[k] = (a.hours - b.hours) / (2 * step);
    }
    double km2 = 0, hours2 = 0;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            km2 += dKm[r] * e.p[r][c] * dKm[c];
            hours2 += dHours[r] * e.p[r][c] * dHours[c];
        }
    // Rounding can leave a tiny negative sum, whose root would be NaN.
    kmSigma = std::sqrt(std::max(0.0, km2));
    hoursSigma = std::sqrt(std::max(0.0, hours2));
}

TimedPlace Ahead(const TrackEstimate& e, const StandingEstimate& s, bool moving, int64_t t)
{
    if (!moving) return {t, s.position, Forecast(s, t).cov};
    const Place place = ForecastPlace(e, t);
    return {t, place.position, place.cov};
}

} // namespace

namespace {

// The estimates carried to the moment described, their sigmas widened as reported.
struct Estimates {
    TrackEstimate moving;
    StandingEstimate standing;
};

Estimates WidenedAt(const TrackEstimate& movingEstimate, const StandingEstimate& standingEstimate, int64_t at)
{
    Estimates w{Forecast(movingEstimate, at), Forecast(standingEstimate, at)};
    // The matrix holds variances, so widening the sigmas by a factor takes its square.
    for (auto& row : w.moving.p)
        for (double& v : row) v *= SIGMA_WIDENING * SIGMA_WIDENING;
    w.standing.cov = (SIGMA_WIDENING * SIGMA_WIDENING) * w.standing.cov;
    return w;
}

int64_t MomentOf(const CellHistory& h, int64_t now, bool ended)
{
    // An ended cell is described at its last strike, or at now if that is earlier.
    return ended ? std::min(now, h.last) : now;
}

CellView Placed(const CellHistory& h, const Estimates& w, int64_t at, bool ended)
{
    CellView c{};
    c.id = h.id;
    c.strikes = h.strikes;
    c.first = h.first;
    c.last = h.last;
    c.positionAt = at;
    c.ended = ended;
    c.ratePerMinute = h.ratePerMinute;
    c.velocity = w.moving.Velocity();
    c.velocityCov = w.moving.VelocityCov();
    c.speedKmh = Length(c.velocity);
    // All three tests must pass; a track that fails one still keeps its velocity in the view, but
    // not its position.
    c.moving = h.movingLogOdds >= MOVING_LOG_ODDS && c.speedKmh >= STATIONARY_KMH && c.speedKmh <= MAX_TRACK_KMH;
    // A track that foretells no better than standing still says nothing of where it goes:
    // the place of a standing cell is its own estimate.
    c.position = c.moving ? w.moving.Position() : w.standing.position;
    c.positionCov = c.moving ? w.moving.PositionCov() : w.standing.cov;
    return c;
}

} // namespace

// Fields that only DescribeCell works out keep their initial values here.
CellView PlaceCell(const CellHistory& h, const TrackEstimate& movingEstimate, const StandingEstimate& standingEstimate,
                   int64_t now, bool ended)
{
    const int64_t at = MomentOf(h, now, ended);
    return Placed(h, WidenedAt(movingEstimate, standingEstimate, at), at, ended);
}

CellView DescribeCell(const CellHistory& h, const TrackEstimate& movingEstimate, const StandingEstimate& standingEstimate,
                      int64_t now, bool ended)
{
    const int64_t at = MomentOf(h, now, ended);
    const Estimates w = WidenedAt(movingEstimate, standingEstimate, at);
    const TrackEstimate& e = w.moving;
    const StandingEstimate& s = w.standing;
    CellView c = Placed(h, w, at, ended);
    const Vec2 along = c.speedKmh > 1e-9 ? (1 / c.speedKmh) * c.velocity : Vec2{0, 1};
    const Vec2 across = {along.north, -along.east};
    c.speedSigmaKmh = std::sqrt(VarianceAlong(c.velocityCov, along));
    c.headingDeg = BearingOf(c.velocity);
    // Sideways sigma over speed is an angle in radians: 5 km/h across at 50 km/h is 0.1, about 5.7
    // degrees. Near zero speed the cap of 180 means any heading.
    c.headingSigmaDeg = std::min(180.0, std::sqrt(VarianceAlong(c.velocityCov, across)) / std::max(c.speedKmh, 1e-9) / DEG);
    c.trail = h.trail;
    if (!c.moving) {
        c.trend = Trend::Stationary;
        c.closestKm = Length(s.position);
        c.closestSigmaKm = std::sqrt(VarianceAlong(s.cov, (1 / std::max(c.closestKm, 1e-9)) * s.position));
        c.closestAt = h.last;
        c.closestSigmaSeconds = 0;
    } else {
        // The track is not followed back before the first strike, nor, for an ended cell, past the
        // moment described.
        const double earliest = static_cast<double>(h.first - at) / 3600;
        const double latest = ended ? 0 : 1e9;
        const Approach approach = ClosestOf(e.x, earliest, latest);
        double kmSigma = 0, hoursSigma = 0;
        ClosestSigmas(e, earliest, latest, kmSigma, hoursSigma);
        c.closestKm = approach.km;
        c.closestSigmaKm = kmSigma;
        c.closestAt = at + std::llround(approach.hours * 3600);
        c.closestSigmaSeconds = hoursSigma * 3600;
        // Compared with now rather than at, so a cell that ended long ago counts as receding.
        if (c.closestAt > now + PASSING_SECONDS)
            c.trend = Trend::Approaching;
        else if (c.closestAt < now - PASSING_SECONDS)
            c.trend = Trend::Receding;
        else
            c.trend = Trend::Passing;
    }
    // An ended cell was carried on past its last strike for a while: those
    // places are not where it was seen.
    std::erase_if(c.trail, [at](const TimedPlace& place) { return place.at >= at; });
    // With later places erased, the trail ends exactly at the position described.
    c.trail.push_back({at, c.position, c.positionCov});
    c.nearForecast = Ahead(e, s, c.moving, at + NEAR_FORECAST_SECONDS);
    c.farForecast = Ahead(e, s, c.moving, at + FAR_FORECAST_SECONDS);
    return c;
}

int CellIdOf(int64_t day, int ordinal)
{
    // The ordinal must stay from 0 to CELLS_A_DAY - 1, or the id falls into another day. Day 3,
    // ordinal 7 gives 3 * CELLS_A_DAY + 7, which CellNumber turns back into 7.
    return static_cast<int>(day * CELLS_A_DAY + ordinal);
}

namespace {

int64_t DayOfId(int id)
{
    return FloorTo(id, CELLS_A_DAY) / CELLS_A_DAY;
}

} // namespace

int CellNumber(int id)
{
    return static_cast<int>(id - DayOfId(id) * CELLS_A_DAY);
}

int64_t CellDay(int id)
{
    return DayOfId(id) * DAY_SECONDS;
}
