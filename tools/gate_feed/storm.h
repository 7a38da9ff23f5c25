// gate-feed's synthetic storm: cells on straight tracks past the station,
// their strikes as the detector reads them, and the cells' true tracks.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "gate/gate_record.h"

struct ClockTime {
    uint32_t year, month, day;
    uint32_t timeOfDay;
};

// One storm cell as the generator moves it: a straight track at a steady
// speed, on a plane around the station (east and north in km).
struct CellTruth {
    double bornSeconds, diesSeconds; // from the start of the storm
    double eastKm, northKm;          // where it is born
    double eastKmh, northKmh;
    double strikesPerMinute;
};

// How far the storm's strikes are misplaced: the detector's errors (one
// standard deviation each, see detector.h), around a spread of the cell's own.
struct DetectorScatter {
    double distanceFraction = 0.1;
    double bearingDegrees = 3;
    double cellSpreadKm = 2;
};

// A storm of cells that approach, pass and move off, lone strikes anywhere
// around, some noise, and a steady heartbeat; the same seed gives the same
// storm.
class Storm {
public:
    // Three cells on tracks past the station, sharing the rate.
    Storm(uint32_t seed, double strikesPerMinute, DetectorScatter scatter = {});
    Storm(uint32_t seed, std::vector<CellTruth> cells, double loneStrikesPerMinute,
          DetectorScatter scatter);

    // The next strike or noise record at that time; sequence rises by one.
    GateRecord NextStrike(const ClockTime& now, double elapsedSeconds);
    GateRecord Heartbeat(const ClockTime& now);
    // Milliseconds to wait before the next strike, at the last strike's rate.
    int NextGapMs();

    const std::vector<CellTruth>& Cells() const { return cells_; }
    // The cell of the last strike; -1 for a lone strike or noise.
    int LastCell() const { return lastCell_; }

private:
    GateRecord Stamped(const ClockTime& now);
    void Place(double eastKm, double northKm, GateRecord& r);
    double RateAt(double elapsedSeconds) const;

    std::mt19937 random_;
    std::vector<CellTruth> cells_;
    double loneStrikesPerMinute_;
    DetectorScatter scatter_;
    uint32_t sequence_;
    double lastElapsed_ = 0;
    int lastCell_ = -1;
};

// The storm's true tracks as CSV, a line a cell: born and dies as times of
// the start's date (hours past 24 for later days), dies empty for never.
std::string TruthCsv(const Storm& storm, const ClockTime& start);
