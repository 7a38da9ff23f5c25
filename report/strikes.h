// Strikes as the report sees them: read from Corvane's logs, placed by
// bearing and distance in kilometres, timed by the log's own clock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gate/gate_record.h"

enum class StrikeType { PositiveCG, NegativeCG, PositiveIC, NegativeIC, Noise };
constexpr int DISCHARGE_TYPES = 4; // the types before Noise

struct Strike {
    int64_t time;      // seconds, LogTimeSeconds
    float bearingDeg;  // clockwise from north
    float distanceKm;
    StrikeType type;
};

// A mile log's distances go back to kilometres.
Strike StrikeFromEvent(const StrikeEvent& event, bool miles);
const char* TypeLabel(StrikeType type); // "+CG", "-CG", "+IC", "-IC", "noise"

struct LoadedLogs {
    std::vector<std::string> files; // in the order read
    std::vector<Strike> strikes;    // by time
};

// Each input is a log, or a directory whose L*.csv logs are read. On a
// missing or unreadable file, a directory without logs, a line that is not
// Corvane's or an empty log, error says which, and false is returned.
bool LoadLogs(const std::vector<std::string>& inputs, LoadedLogs& logs, std::string& error);
// The logs an input stands for, as LoadLogs reads them.
bool ListLogs(const std::string& input, std::vector<std::string>& files, std::string& error);
