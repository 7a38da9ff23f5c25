#include "report/program/clock.h"

#include <ctime>

#include "log/calendar.h"

StrikeEvent ClockEvent()
{
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    StrikeEvent e{};
    e.year = static_cast<uint32_t>(local->tm_year + 1900);
    e.month = static_cast<uint32_t>(local->tm_mon + 1);
    e.day = static_cast<uint32_t>(local->tm_mday);
    e.hours = static_cast<uint32_t>(local->tm_hour);
    e.minutes = static_cast<uint32_t>(local->tm_min);
    e.seconds = static_cast<uint32_t>(local->tm_sec);
    return e;
}

int64_t ClockSeconds()
{
    return LogTimeSeconds(ClockEvent());
}
