// What gate-feed writes: gate texts built from records, records read back
// from a Corvane CSV log, and a synthetic storm.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "gate/gate_record.h"

// Corvane reads at most one record a 15 ms tick: records closer than this
// could overwrite one another before it looks.
constexpr int MIN_RECORD_GAP_MS = 40;

// The gate text of a record, fifteen numbers, as the host writes it.
std::string GateText(const GateRecord& record);

// One line of a Corvane CSV log, back as the gate record it was written
// from (sequence left 0); a mile log's distances go back to kilometres.
struct LoggedEvent {
    GateRecord record;
    int64_t secondsSinceEpochDay; // for the spacing of a replay
};
LoggedEvent ReplayRecord(const StrikeEvent& event, bool miles);
// The whole log; on a line that is not Corvane's, error names the file and line.
bool ReadReplayLog(const std::string& fileName, std::vector<LoggedEvent>& events, std::string& error);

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

// How a single-station detector misplaces a strike: the distance, judged
// from signal strength, by a fraction; the bearing by some degrees (one
// standard deviation each), around a spread of the cell's own.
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
