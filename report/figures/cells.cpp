/*
 * Turns the stream's cell views into what a report says and draws: positions become bearing and
 * distance, covariances become sigmas in km. DescribeCells sorts the cells into the recent ones,
 * told in full, and the brief entries by day of a long span. It reads the span and now from the
 * figures and appends to them, so those must be set first.
 */
#include "report/figures/cells.h"

#include <algorithm>
#include <cmath>

#include "log/calendar.h"

namespace {

// The square roots turn the variances along the ellipse's axes into km: 9 and 4 become sigmas of 3
// and 2.
CellPlace PlaceFigures(int64_t at, Vec2 position, Mat2 cov)
{
    const AxisVariances axes = AxisVariancesOf(cov);
    const Vec2 axis = AxisOf(cov, axes.major);
    return {at, BearingOf(position), DistanceOf(position), std::sqrt(axes.major), std::sqrt(axes.minor), BearingOf(axis)};
}

} // namespace

CellTrack CellFigures(const CellView& v)
{
    CellTrack c{};
    c.number = CellNumber(v.id);
    c.day = CellDay(v.id);
    c.strikes = v.strikes;
    c.first = v.first;
    c.last = v.last;
    c.positionAt = v.positionAt;
    c.bearingDeg = BearingOf(v.position);
    c.distanceKm = DistanceOf(v.position);
    // Right over the station there is no direction to divide out, so north stands in and the
    // division by zero is avoided.
    const Vec2 radial = c.distanceKm > 1e-9 ? (1 / c.distanceKm) * v.position : Vec2{0, 1};
    c.distanceSigmaKm = std::sqrt(VarianceAlong(v.positionCov, radial));
    c.eastKm = v.position.east;
    c.northKm = v.position.north;
    c.speedKmh = v.speedKmh;
    c.speedSigmaKmh = v.speedSigmaKmh;
    c.headingDeg = v.headingDeg;
    c.headingSigmaDeg = v.headingSigmaDeg;
    c.eastKmh = v.velocity.east;
    c.northKmh = v.velocity.north;
    c.closestKm = v.closestKm;
    c.closestSigmaKm = v.closestSigmaKm;
    c.closestAt = v.closestAt;
    c.closestSigmaSeconds = v.closestSigmaSeconds;
    c.ratePerMinute = v.ratePerMinute;
    c.ended = v.ended;
    c.trend = v.trend;
    for (const TimedPlace& p : v.trail) c.trail.push_back(PlaceFigures(p.at, p.position, p.cov));
    c.nearForecast = PlaceFigures(v.nearForecast.at, v.nearForecast.position, v.nearForecast.cov);
    c.farForecast = PlaceFigures(v.farForecast.at, v.farForecast.position, v.farForecast.cov);
    return c;
}

void DescribeCells(const std::vector<CellView>& cells, ReportFigures& f)
{
    // With now at 20:00, a span from midnight gives 17:00, one from 18:00 gives 18:00.
    const int64_t recent = std::max(f.from, f.now - TRACKING_SECONDS);
    for (const CellView& view : cells) {
        if (view.last < f.from) continue;
        if (view.last >= recent) f.cells.push_back(CellFigures(view));
        if (f.to - f.from <= DAY_SECONDS) continue;
        // Under the day it was confirmed and numbered on (by id, so days and numbers come in order).
        const int64_t day = CellDay(view.id);
        // Only the last entry is compared, so a day whose cells came apart would get two entries.
        if (f.days.empty() || f.days.back().day != day) f.days.push_back({day, {}});
        f.days.back().cells.push_back({CellNumber(view.id), view.closestKm, view.closestAt});
    }
}
