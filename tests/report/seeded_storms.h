// Seeded storms with ground truth, for the tracker's tests and its bench:
// cells on straight tracks that may pause, lone strikes around, placed
// with a single-station detector's scatter and read back through the log
// line, as the report reads Corvane's strikes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "report/stream/cell_view.h"
#include "report/reading/strikes.h"

struct TrueCell {
    double bornMinutes, diesMinutes;
    Vec2 start;    // km, where it is born
    Vec2 velocity; // km/h
    double strikesPerMinute;
    double pauseFromMinutes = 0, pauseToMinutes = 0; // no lightning between, the cell moving on
};

struct StormCase {
    const char* name;
    double minutes;
    std::vector<TrueCell> cells;
    double loneStrikesPerMinute = 1;
    double loneRangeKm = 150;
};

struct SeededStorm {
    std::vector<Strike> strikes;     // by time, noise among them
    std::vector<int> strikesOfCell;  // discharges each true cell gave
    int64_t start;                   // the log time of minute 0
};

SeededStorm GenerateStorm(const StormCase& storm, uint32_t seed);

// Where the true cell is at a log time, held within its life.
Vec2 TruePlace(const TrueCell& cell, int64_t start, int64_t t);

// How the tracker's cells (each in its final or present view) meet the
// true cells of 30 strikes or more, one to one.
struct CellScore {
    int truth;            // index in the storm's cells
    const CellView* cell; // null when not found
    int pieces;           // further reported cells on the same true cell
    bool speedOk, headingOk, closestOk, stationaryOk;
    // The true value inside two reported sigmas (the closest approach's time where it lies
    // within the cell's life, not at its first or last strike).
    bool distanceIn2Sigma, speedIn2Sigma, closestIn2Sigma, closestAtIn2Sigma;
    std::string failure;  // empty when every bound holds
};
struct StormScore {
    std::vector<CellScore> cells;
    int unmatched = 0;        // reported cells with no true cell behind
    int identitySwitches = 0; // reported cells that followed one true cell, then another
    bool AllBoundsHold() const;
};
// cells: every cell the tracker confirmed by now (its snapshot and the ended ones);
// the score points into them.
StormScore ScoreStorm(const StormCase& storm, const SeededStorm& seeded, const std::vector<CellView>& cells);

// The storms of the tests' table.
const std::vector<StormCase>& StormTable();
