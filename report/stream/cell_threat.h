// The threat of the tracked cells: each one's forecast track against the
// warning distance, weighed by how sure the track is.
#pragma once

#include <cstdint>
#include <vector>

#include "report/stream/cell_view.h"
#include "report/stream/warning.h"

// A cell's own lightning reaches this far beyond its centre.
constexpr double CELL_REACH_KM = 5;
// A cell this likely within the warning distance (and its reach) counts as
// there. On the tuning seeds, at 0.05: the median lead 1.8 minutes longer
// and one failure to warn fewer, 1.6 % more hours under warning and the all
// clear 0.2 / 0.6 minutes later (a cell's forecast holds the warning while
// it may still be within reach); at 0.2, two more failures to warn.
constexpr double CELL_CHANCE = 0.1;
// Only a cell striking this often, and lately, warns by its forecast: a
// weaker or quiet one seldom puts a ground stroke in the area on its way,
// and its own strikes warn when they come near. Three minutes quiet at a
// strike a minute is unlikely for a cell still active.
constexpr double CELL_WARNING_RATE_PER_MINUTE = 1;
constexpr int64_t CELL_QUIET_SECONDS = 3 * 60;
// The forecast is looked at this often up to the lead time.
constexpr int64_t CELL_FORECAST_STEP_SECONDS = 60;

// Whether the cell could not come within reach of the warning distance
// within `seconds` of now however it went, at its speed and six sigmas more.
// The way from the station out through place (east where it is the station's own).
inline Vec2 Outward(Vec2 place)
{
    const double distance = DistanceOf(place);
    return distance > 1e-6 ? (1 / distance) * place : Vec2{1, 0};
}

bool BeyondReachFor(const CellView& cell, int64_t now, int64_t seconds, const WarningSettings& settings);

// The chance that the cell is within reach of the warning distance at t.
double CellChanceWithin(const CellView& cell, int64_t t, double warningKm);

// From the cells known at now: the soonest expected within the warning
// distance, at caution level within the lead time, at warning level within
// CELL_WARNING_SECONDS if it strikes as a threat does; nearestKm is left to
// the strikes.
Threat CellThreat(const std::vector<CellView>& cells, int64_t now, const WarningSettings& settings);
