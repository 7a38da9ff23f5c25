#include "report/stream/cell_threat.h"

#include <algorithm>
#include <cmath>

#include "report/stream/edge_band.h"
#include "report/stream/warning_tuning.h"

bool BeyondReachFor(const CellView& cell, int64_t now, int64_t seconds, const WarningSettings& settings)
{
    const double hours = static_cast<double>(now + seconds - cell.positionAt) / 3600;
    const double wander = 6 * std::sqrt(cell.positionCov.ee + cell.positionCov.nn +
                                        hours * hours * (cell.velocityCov.ee + cell.velocityCov.nn));
    const double travel = cell.moving ? Length(cell.velocity) * hours : 0;
    return DistanceOf(cell.position) - travel - wander > settings.warningKm + CELL_REACH_KM;
}

namespace {

// How many sigmas of its spread toward the station the cell is inside the reach of the warning distance at t.
double SigmasWithin(const CellView& cell, int64_t t, double warningKm)
{
    const double hours = Hours(t - cell.positionAt);
    const Vec2 centre = PlaceAt(cell, t);
    Mat2 cov = cell.positionCov;
    if (cell.moving) cov = cov + (hours * hours) * cell.velocityCov;
    const double distance = DistanceOf(centre);
    // Along the line to the station the spread decides; near it, any way does.
    const Vec2 out = Outward(centre);
    const double sigma = std::sqrt(std::fmax(VarianceAlong(cov, out), 1e-6));
    return (warningKm + CELL_REACH_KM - distance) / sigma;
}

// CellChanceWithin(...) >= CELL_CHANCE (a standing cell's, STANDING_CELL_CHANCE), the chance worked out only near the edge.
bool CellLikelyWithin(const CellView& cell, int64_t t, double warningKm)
{
    static const auto likely = [](double sigmas) { return NormalBelow(sigmas) >= CELL_CHANCE; };
    static const auto standingLikely = [](double sigmas) { return NormalBelow(sigmas) >= STANDING_CELL_CHANCE; };
    static const EdgeBand moving = EdgeBandOf(likely, 10, -10), standing = EdgeBandOf(standingLikely, 10, -10);
    const EdgeBand& band = cell.moving ? moving : standing;
    const double sigmas = SigmasWithin(cell, t, warningKm);
    if (sigmas > band.high) return true;
    if (sigmas < band.low) return false;
    return cell.moving ? likely(sigmas) : standingLikely(sigmas);
}

} // namespace

double CellChanceWithin(const CellView& cell, int64_t t, double warningKm)
{
    return NormalBelow(SigmasWithin(cell, t, warningKm));
}

namespace {

// The first whole step of the forecast at which the cell is likely within
// reach of the warning distance, before `before`; `before` when none is.
int64_t ExpectedWithin(const CellView& cell, int64_t now, int64_t before, const WarningSettings& settings)
{
    for (int64_t t = now; t < before; t += CELL_FORECAST_STEP_SECONDS)
        if (CellLikelyWithin(cell, t, settings.warningKm)) return t;
    return before;
}

bool StrikesAsAThreat(const CellView& cell, int64_t now)
{
    return cell.ratePerMinute >= CELL_WARNING_RATE_PER_MINUTE && now - cell.last <= CELL_QUIET_SECONDS;
}

ThreatReason CellReason(const CellView& cell, int64_t at, int64_t now)
{
    const Vec2 nowAt = PlaceAt(cell, now);
    return {ThreatSource::Cell, at, BearingOf(nowAt), DistanceOf(nowAt), CellNumber(cell.id), 0, cell.last};
}

} // namespace

Threat CellThreat(const std::vector<CellView>& cells, int64_t now, const WarningSettings& settings)
{
    Threat threat;
    // Past the lead time (the warning's time) nothing is expected.
    int64_t soonest = now + settings.leadSeconds + 1;
    int64_t soonestWarning = now + std::min(CELL_WARNING_SECONDS, settings.leadSeconds) + 1;
    for (const CellView& cell : cells) {
        // One that could not come within reach in the lead time is not looked at minute by minute.
        if (cell.ended || BeyondReachFor(cell, now, settings.leadSeconds, settings)) continue;
        const bool warns = StrikesAsAThreat(cell, now);
        const int64_t at = ExpectedWithin(cell, now, warns ? std::max(soonest, soonestWarning) : soonest, settings);
        if (at < soonest) {
            soonest = at;
            threat.caution = CellReason(cell, at, now);
        }
        if (warns && at < soonestWarning) {
            soonestWarning = at;
            threat.warning = CellReason(cell, at, now);
        }
    }
    return threat;
}
