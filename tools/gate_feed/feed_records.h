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

// A storm of a few cells that approach, pass and move off, with a steady
// heartbeat; the same seed gives the same storm.
class Storm {
public:
    Storm(uint32_t seed, double strikesPerMinute);

    // The next strike or noise record at that time; sequence rises by one.
    GateRecord NextStrike(const ClockTime& now, double elapsedSeconds);
    GateRecord Heartbeat(const ClockTime& now);
    // Milliseconds to wait before the next strike.
    int NextGapMs();

private:
    struct Cell {
        double bearing;      // degrees
        double closest;      // km at the nearest point
        double startOffset;  // km along the track at the start
        double speed;        // km per second along the track
    };
    GateRecord Stamped(const ClockTime& now);

    std::mt19937 random_;
    double meanGapMs_;
    uint32_t sequence_;
    std::vector<Cell> cells_;
};
