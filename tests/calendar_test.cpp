/*
 * Checks the calendar the logs are timed by: which dates exist, the seconds from 1970 to a date,
 * the way back from seconds to a clock, and rounding down to a unit. Tables hold the edge cases,
 * and one walk through eight centuries ties the date check and both conversions together, so that
 * an error in one of them shows against the others.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "log/calendar.h"

namespace {

StrikeEvent Date(uint32_t year, uint32_t month, uint32_t day, uint32_t hours = 0, uint32_t minutes = 0,
                 uint32_t seconds = 0)
{
    StrikeEvent e{};
    e.year = year, e.month = month, e.day = day;
    e.hours = hours, e.minutes = minutes, e.seconds = seconds;
    return e;
}

TEST(Calendar, LeapYearsKeepTheCenturyRule)
{
    const struct {
        uint32_t year;
        bool leap;
    } cases[] = {{2024, true}, {2026, false}, {1900, false}, {2000, true}, {2100, false}, {2400, true}, {1600, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(IsLeapYear(c.year), c.leap) << c.year;
        EXPECT_EQ(IsCalendarDate(c.year, 2, 29), c.leap) << c.year;
        EXPECT_TRUE(IsCalendarDate(c.year, 2, 28)) << c.year;
        EXPECT_FALSE(IsCalendarDate(c.year, 2, 30)) << c.year;
    }
}

TEST(Calendar, DatesOutsideTheCalendar)
{
    // Year 0 counts as a date, month 0 and day 0 do not. 4294967295 is what -1 becomes in a
    // uint32_t; as a month it must be refused before it can pick a month's length.
    const struct {
        uint32_t year, month, day;
        bool date;
    } cases[] = {{2026, 1, 1, true},    {2026, 12, 31, true}, {2026, 4, 30, true},   {2026, 4, 31, false},
                 {2026, 0, 10, false},  {2026, 13, 1, false}, {2026, 6, 0, false},   {2026, 1, 32, false},
                 {0, 1, 1, true},       {9999, 12, 31, true}, {2026, 4294967295u, 1, false}};
    for (const auto& c : cases) EXPECT_EQ(IsCalendarDate(c.year, c.month, c.day), c.date) << c.year << "-" << c.month << "-" << c.day;
}

// Every day of eight centuries is a day after the one before, and its clock
// gives back its date: a day too many or too few in any year shows.
TEST(Calendar, EveryDayFollowsTheOneBefore)
{
    // Starts a day early, so that the first of January 1600 has a day before it to be measured
    // from.
    int64_t before = LogTimeSeconds(Date(1599, 12, 31));
    int days = 0;
    for (uint32_t year = 1600; year <= 2401; ++year)
        for (uint32_t month = 1; month <= 12; ++month)
            for (uint32_t day = 1; IsCalendarDate(year, month, day); ++day, ++days) {
                const int64_t t = LogTimeSeconds(Date(year, month, day));
                // ASSERT ends the walk at the first wrong day; EXPECT could go on to report each
                // of the 292925 days.
                ASSERT_EQ(t - before, DAY_SECONDS) << year << "-" << month << "-" << day;
                // The day's last second, 86399 after midnight, must still belong to the same date
                // and read 23:59:59.
                const LogClock clock = LogClockOf(t + DAY_SECONDS - 1);
                ASSERT_EQ(clock.year, year);
                ASSERT_EQ(clock.month, month);
                ASSERT_EQ(clock.day, day);
                ASSERT_EQ(clock.hours * HOUR_SECONDS + clock.minutes * MINUTE_SECONDS + clock.seconds, DAY_SECONDS - 1);
                before = t;
            }
    EXPECT_EQ(days, 2 * 146097 + 366 + 365) << "two cycles of 400 years, 2400 and 2401";
}

TEST(Calendar, KnownMidnights)
{
    // The last row adds up to 82800 + 3540 + 60 = 86400 seconds after a midnight at -86400, which
    // gives 0.
    const struct {
        StrikeEvent date;
        int64_t seconds;
    } cases[] = {
        {Date(1970, 1, 1), 0},
        {Date(1969, 12, 31), -86400},
        {Date(1900, 3, 1), -2203891200},
        {Date(1600, 3, 1), -11670912000},
        {Date(2000, 3, 1), 951868800},
        {Date(2024, 2, 29), 1709164800},
        {Date(2100, 3, 1), 4107542400},
        // Hours of 24 and more run on into the next days.
        {Date(2024, 2, 28, 24), 1709164800},
        {Date(1969, 12, 31, 23, 59, 60), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LogTimeSeconds(c.date), c.seconds) << c.seconds;
        // MidnightOf takes no time of day, so rows with hours or seconds are left out.
        if (c.date.hours == 0 && c.date.seconds == 0) {
            EXPECT_EQ(MidnightOf(c.date.year, c.date.month, c.date.day), c.seconds) << c.seconds;
        }
    }
}

TEST(Calendar, FlooringRoundsDownOnBothSidesOf1970)
{
    // Plain integer division rounds towards zero: -61 / 60 gives -1 and so -60, where the floor is
    // -120. The negative rows catch that, and exact multiples such as -60 must stay as they are.
    const struct {
        int64_t t, unit, floor;
    } cases[] = {
        {0, MINUTE_SECONDS, 0},     {59, MINUTE_SECONDS, 0},       {60, MINUTE_SECONDS, 60},
        {-1, MINUTE_SECONDS, -60},  {-60, MINUTE_SECONDS, -60},    {-61, MINUTE_SECONDS, -120},
        {86399, DAY_SECONDS, 0},    {86400, DAY_SECONDS, 86400},   {-1, DAY_SECONDS, -86400},
        {-86400, DAY_SECONDS, -86400}, {-86401, DAY_SECONDS, -172800}, {1709164800 + 3599, HOUR_SECONDS, 1709164800},
        {7, 10000, 0},              {-7, 10000, -10000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FloorTo(c.t, c.unit), c.floor) << c.t << " to " << c.unit;
        if (c.unit == DAY_SECONDS) {
            EXPECT_EQ(DayStart(c.t), c.floor) << c.t;
        }
    }
}

TEST(Calendar, TheClockOfATimeBefore1970)
{
    const LogClock clock = LogClockOf(-1);
    EXPECT_EQ(clock.year, 1969);
    EXPECT_EQ(clock.month, 12u);
    EXPECT_EQ(clock.day, 31u);
    EXPECT_EQ(clock.hours, 23u);
    EXPECT_EQ(clock.minutes, 59u);
    EXPECT_EQ(clock.seconds, 59u);
}

} // namespace
