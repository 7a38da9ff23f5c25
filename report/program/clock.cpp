/*
 * Tells the report the time in the seconds that LogTimeSeconds counts from local calendar fields.
 * The constructor settles once whether the clock follows the computer or runs on from a fixed
 * start, and Now then reads one or the other. A variable that cannot be read leaves a message for
 * Bad to hand out. EventAt goes the other way, from seconds back to calendar fields.
 */
#include "report/program/clock.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "log/calendar.h"

namespace {

int64_t ComputerSeconds()
{
    // Goes through the local calendar fields, not the raw time_t, because the logs count local
    // time and the two differ by the time zone.
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    StrikeEvent e{};
    e.year = static_cast<uint32_t>(local->tm_year + 1900);
    e.month = static_cast<uint32_t>(local->tm_mon + 1);
    e.day = static_cast<uint32_t>(local->tm_mday);
    e.hours = static_cast<uint32_t>(local->tm_hour);
    e.minutes = static_cast<uint32_t>(local->tm_min);
    e.seconds = static_cast<uint32_t>(local->tm_sec);
    return LogTimeSeconds(e);
}

// "YYYY-MM-DD HH:MM:SS", " xSPEED" after it or alone; false when it is neither.
bool ReadClockVariable(const std::string& text, std::optional<int64_t>& start, double& speed)
{
    unsigned year = 0, month = 0, day = 0, hours = 0, minutes = 0, seconds = 0;
    int used = 0;
    size_t speedAt = 0;
    // %n stores the characters read so far and does not count towards the 6. For "2026-06-07
    // 12:00:00 x60" used is 19, so the space is looked for at 19 and the x at 20.
    if (std::sscanf(text.c_str(), "%4u-%2u-%2u %2u:%2u:%2u%n", &year, &month, &day, &hours, &minutes, &seconds,
                    &used) == 6) {
        if (!IsCalendarDate(year, month, day) || hours > 23 || minutes > 59 || seconds > 59) return false;
        StrikeEvent e{};
        e.year = year, e.month = month, e.day = day, e.hours = hours, e.minutes = minutes, e.seconds = seconds;
        start = LogTimeSeconds(e);
        speedAt = static_cast<size_t>(used);
        if (speedAt == text.size()) return true;
        if (text[speedAt] != ' ') return false;
        ++speedAt;
    }
    if (speedAt >= text.size() || text[speedAt] != 'x') return false;
    char* end = nullptr;
    speed = std::strtod(text.c_str() + speedAt + 1, &end);
    // The range also refuses an x with nothing after it, which strtod reads as 0.
    return *end == '\0' && speed >= 0.01 && speed <= 10000;
}

} // namespace

ReportClock::ReportClock(std::optional<int64_t> start) : start_(start), started_(std::chrono::steady_clock::now())
{
    const char* variable = std::getenv(CLOCK_VARIABLE);
    if (variable == nullptr || *variable == '\0') return;
    std::optional<int64_t> set;
    if (!ReadClockVariable(variable, set, speed_)) {
        bad_ = std::string(CLOCK_VARIABLE) + " wants \"YYYY-MM-DD HH:MM:SS\", a speed \" x60\" after it, or " +
               "\"x60\" alone, not \"" + variable + "\"";
        // The failed read may already have stored a speed, so it is put back to 1.
        speed_ = 1;
        return;
    }
    if (!start_) start_ = set;
    // A speed alone speeds up the computer's clock from now on.
    if (!start_) start_ = ComputerSeconds();
}

bool ReportClock::Bad(std::string& error) const
{
    if (bad_.empty()) return false;
    error = bad_;
    return true;
}

int64_t ReportClock::Now() const
{
    if (!start_) return ComputerSeconds();
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    // At x60, half a second of steady time moves the clock on 30 seconds.
    return *start_ + static_cast<int64_t>(std::floor(elapsed * speed_));
}

StrikeEvent EventAt(int64_t seconds)
{
    const LogClock clock = LogClockOf(seconds);
    StrikeEvent e{};
    e.year = static_cast<uint32_t>(clock.year);
    e.month = clock.month, e.day = clock.day, e.hours = clock.hours, e.minutes = clock.minutes;
    e.seconds = clock.seconds;
    return e;
}
