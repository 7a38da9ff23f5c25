// Storm cells: the span's recent discharges placed on a plane around the
// station, grouped in space and time, and each group's track fitted.
#pragma once

#include <cstdint>
#include <vector>

#include "report/figures.h"
#include "report/strikes.h"

// A single-station detector judges distance from signal strength and
// bearing from its antennas; one standard deviation of each, and of a
// cell's own size. The grouping and the fits weigh strikes by these.
constexpr double DISTANCE_SCATTER = 0.25;   // of the distance
constexpr double BEARING_SCATTER_DEG = 5;
constexpr double CELL_SPREAD_KM = 3;

// Two strikes are neighbours within this many of their scatters and
// minutes; a strike with enough neighbours is a cell's core.
constexpr double NEIGHBOUR_SIGMAS = 1.5;
constexpr int64_t NEIGHBOUR_SECONDS = 10 * 60;
constexpr int MIN_NEIGHBOURS = 8;
constexpr int MIN_CELL_STRIKES = 15;
// A strike farther off its group's fitted track belongs to another cell.
constexpr double TRACK_SIGMAS = 2.5;

// Cells are looked for in the span's last hours, among at most so many
// strikes (evenly thinned beyond), and a track is fitted to its last hour and a half.
constexpr int64_t TRACKING_SECONDS = 3 * 3600;
constexpr size_t MAX_TRACKED_STRIKES = 20000;
constexpr int64_t FIT_SECONDS = 90 * 60;

// Slower than this, or than so many times its own uncertainty, a cell is
// stationary; within this of its closest approach it is passing.
constexpr double STATIONARY_KMH = 5;
constexpr double MOVING_SIGMAS = 3;
constexpr int64_t PASSING_SECONDS = 10 * 60;

// strikes sorted by time; now is the newest strike of the span.
std::vector<CellTrack> FindCells(const std::vector<Strike>& strikes, int64_t now);
