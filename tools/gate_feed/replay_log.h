// A Corvane CSV log read back as the gate records it was written from, for
// gate-feed's replay.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gate/gate_record.h"

// One line of a log, back as its gate record (sequence left 0); a mile
// log's distances go back to kilometres.
struct LoggedEvent {
    GateRecord record;
    int64_t secondsSinceEpochDay; // for the spacing of a replay
};
LoggedEvent ReplayRecord(const StrikeEvent& event, bool miles);
// The whole log; on a line that is not Corvane's, error names the file and line.
bool ReadReplayLog(const std::string& fileName, std::vector<LoggedEvent>& events, std::string& error);
