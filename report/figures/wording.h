// The report's words and numbers for people: times, distances, compass
// points, and the sentence that says where a cell goes.
#pragma once

#include <cstdint>
#include <string>

#include "report/figures/figures.h"

struct Units {
    bool miles = false;
    double Distance(double km) const; // in the report's unit
    const char* DistanceName() const; // "km" or "mi"
    const char* SpeedName() const;    // "km/h" or "mph"
};

std::string CompassPoint(double degrees); // one of the 16: "N", "NNE", ... "NNW"
std::string ClockText(int64_t t);         // "17:42"
// "17:42" on the day that starts at today (0: any day), else "2026-06-05 17:42".
std::string ClockText(int64_t t, int64_t today);
std::string DateTimeText(int64_t t);      // "2026-06-05 17:42:09"
std::string IsoTimeText(int64_t t);       // "2026-06-05T17:42:09"
// A moment of this computer's clock (seconds from 1970 UTC) as it shows it.
std::string ComputerClockText(int64_t epochSeconds); // "2026-06-05 17:42:09"
std::string FromNowText(int64_t seconds); // "in 23 min", "23 min ago", "now"
std::string DistanceText(double km, const Units& units); // "24 km"
std::string DistanceNumber(double km, const Units& units); // "24", rounded as DistanceText rounds
const char* TrendName(Trend trend);       // "approaching", ...
// A cell without a strike for this long has its last one named.
constexpr int64_t CELL_GONE_SECONDS = 15 * 60;
// "Cell 2: 24 km WNW, moving ESE at 38 km/h, closest 6 km at 17:42 (in 23 min)"
std::string CellSentence(const CellTrack& cell, int64_t now, const Units& units);
// A cell's uncertainties (one sigma), said under "give or take": "place 2 km,
// speed 3 km/h, closest 1 km and 4 min"; a stationary cell's place alone.
std::string SigmaText(const CellTrack& cell, const Units& units);
// "1,234,567"
std::string CountText(int64_t n);
