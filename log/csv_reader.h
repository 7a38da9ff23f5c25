// Reads back the daily logs that AppendCsvLine writes, and nothing else.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gate/gate_record.h"

// True for a mile log, "L20260618M.csv" (a path may stand before it).
bool IsMileLogName(std::string_view path);

// True when line, without its line end, is exactly a line that FormatCsvLine
// writes for a valid date; event then holds what it was written from (else
// anything).
bool ParseCsvLine(std::string_view line, StrikeEvent& event);
// As ParseCsvLine; on a line it does not take, the name of the first field
// that is wrong ("year" ... "distance", "line end"), else nullptr.
const char* ScanCsvLine(std::string_view line, StrikeEvent& event);

// A date of the (proleptic Gregorian) calendar.
bool IsCalendarDate(uint32_t year, uint32_t month, uint32_t day);

// Seconds from 1970-01-01 00:00 of the log's own clock; hours of 24 and more
// run on into the following days.
int64_t LogTimeSeconds(const StrikeEvent& event);

// The date and time of day of LogTimeSeconds, hours within 0 to 23.
struct LogClock {
    int64_t year;
    unsigned month, day, hours, minutes, seconds;
};
LogClock LogClockOf(int64_t seconds);
// The midnight of that time's day.
int64_t DayStart(int64_t seconds);

// Every line of one log, in file order; both line ends are read. On any
// other line error names the file and the line, and false is returned.
bool ReadCsvLog(const std::string& path, std::vector<StrikeEvent>& events, std::string& error);
