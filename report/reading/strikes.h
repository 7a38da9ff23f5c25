// Strikes as the report sees them: read from Corvane's logs, placed by
// bearing and distance in kilometres, timed by the log's own clock.
#pragma once

#include <cstdint>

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
