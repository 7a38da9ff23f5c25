/*
 * Converts between dates and seconds by way of a day count, in integers alone. Both directions
 * count years from 1 March, which puts the leap day last, and work in eras of 400 years, 146097
 * days, after which the calendar repeats. MidnightOf and LogTimeSeconds do not check their date;
 * IsCalendarDate is the test for that.
 */
#include "log/calendar.h"

namespace {

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days since 1 March: that date gives 0, and 29 February gives 337 + 29 - 1 = 365.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 this is 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The civil date of a day number from 1970-01-01, the inverse of DaysFromCivil.
void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Leap days are taken out before dividing: the era's last day, 146096, gives 145999 / 365 =
    // 399, not 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2);
}

} // namespace

bool IsLeapYear(uint32_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

bool IsCalendarDate(uint32_t year, uint32_t month, uint32_t day)
{
    static const uint32_t DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1) return false;
    return day <= DAYS[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

int64_t MidnightOf(uint32_t year, uint32_t month, uint32_t day)
{
    return DaysFromCivil(year, month, day) * DAY_SECONDS;
}

int64_t LogTimeSeconds(const StrikeEvent& e)
{
    return MidnightOf(e.year, e.month, e.day) + int64_t{e.hours} * HOUR_SECONDS + int64_t{e.minutes} * MINUTE_SECONDS +
           e.seconds;
}

LogClock LogClockOf(int64_t t)
{
    const int64_t days = DayStart(t) / DAY_SECONDS;
    // Rounding the day down keeps this within 0 to 86399: t = -1 is second 86399 of day -1,
    // 1969-12-31 23:59:59.
    const int64_t second = t - days * DAY_SECONDS;
    LogClock clock{};
    CivilFromDays(days, clock.year, clock.month, clock.day);
    clock.hours = static_cast<unsigned>(second / HOUR_SECONDS);
    clock.minutes = static_cast<unsigned>(second % HOUR_SECONDS / MINUTE_SECONDS);
    clock.seconds = static_cast<unsigned>(second % MINUTE_SECONDS);
    return clock;
}
