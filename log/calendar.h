// The logs' calendar: times are seconds from 1970-01-01 00:00 of the log's
// own clock (the detector host's local time: no zones, no leap seconds),
// dates those of the proleptic Gregorian calendar.
#pragma once

#include <cstdint>

#include "gate/gate_record.h"

constexpr int64_t MINUTE_SECONDS = 60;
constexpr int64_t HOUR_SECONDS = 60 * MINUTE_SECONDS;
constexpr int64_t DAY_SECONDS = 24 * HOUR_SECONDS;

// The start of the unit (a minute, a frame, a day) that t lies in: rounded
// down, so that a time before 1970 falls in the unit that holds it.
constexpr int64_t FloorTo(int64_t t, int64_t unit)
{
    return (t >= 0 ? t / unit : (t - unit + 1) / unit) * unit;
}
// The midnight of that time's day.
constexpr int64_t DayStart(int64_t t)
{
    return FloorTo(t, DAY_SECONDS);
}

bool IsLeapYear(uint32_t year);
bool IsCalendarDate(uint32_t year, uint32_t month, uint32_t day);
// The seconds of a date's midnight.
int64_t MidnightOf(uint32_t year, uint32_t month, uint32_t day);

// Seconds from 1970-01-01 00:00 of the log's own clock; hours of 24 and more
// run on into the following days.
int64_t LogTimeSeconds(const StrikeEvent& event);

// The date and time of day of LogTimeSeconds, hours within 0 to 23.
struct LogClock {
    int64_t year;
    unsigned month, day, hours, minutes, seconds;
};
LogClock LogClockOf(int64_t seconds);
