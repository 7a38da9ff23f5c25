/*
 * Checks the conversion between a log's date and its file name in both directions, and two looser
 * tests made on the name alone. What FormatLogName writes is fed back to ParseLogName, so the two
 * must agree on each field. The parser takes only exact names of real dates, while HasLogShape
 * also accepts names the parser refuses, such as L20260605m.csv, so a name that passes it may
 * still fail to parse.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "log/log_name.h"

namespace {

TEST(LogName, WrittenAsCorvaneNamesItsLogs)
{
    const struct {
        LogName log;
        const char* name;
    } cases[] = {
        {{2026, 6, 18, false}, "L20260618.csv"},
        {{2026, 6, 18, true}, "L20260618M.csv"},
        {{1, 2, 3, false}, "L00010203.csv"},
        {{2024, 12, 31, true}, "L20241231M.csv"},
    };
    for (const auto& c : cases) {
        char name[LOG_NAME_SIZE];
        FormatLogName(c.log, name);
        EXPECT_STREQ(name, c.name);
        const std::optional<LogName> back = ParseLogName(name);
        // Stops the test here on failure, since the lines below dereference the optional.
        ASSERT_TRUE(back) << c.name;
        EXPECT_EQ(back->year, c.log.year);
        EXPECT_EQ(back->month, c.log.month);
        EXPECT_EQ(back->day, c.log.day);
        EXPECT_EQ(back->miles, c.log.miles);
    }
}

TEST(LogName, NamesThatAreNotALogsName)
{
    // February 29 follows the Gregorian rule: 2000 divides by 400 and has one, 1900 and 2100
    // divide only by 100 and have none.
    const struct {
        const char* name;
        bool log;
    } cases[] = {
        {"L20240229.csv", true},      {"L20000229M.csv", true},     {"L20230229.csv", false},
        {"L19000229.csv", false},     {"L21000229M.csv", false},    {"L20261301.csv", false},
        {"L20260600.csv", false},     {"L20260631.csv", false},     {"l20260618.csv", false},
        {"L20260618.CSV", false},     {"L2026061.csv", false},      {"L202606181.csv", false},
        {"L2026061x.csv", false},     {"L+2026061.csv", false},     {"L20260618X.csv", false},
        {"L20260618MM.csv", false},   {"L20260618m.csv", false},    {"L20260618.csv.tmp", false},
        {"X20260618.csv", false},     {"logs/L20260618.csv", false}, {"", false},
        {"L.csv", false},             {"LM.csv", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseLogName(c.name).has_value(), c.log) << c.name;
}

TEST(LogName, MilesAndTheShapeAFolderIsListedBy)
{
    const struct {
        const char* name;
        // The shape needs at least one character between L and .csv: Lx.csv has it, L.csv does
        // not. Only the ending counts for miles, so a folder in front does no harm there but
        // spoils the shape.
        bool miles, shape, shapeInAnyCase;
    } cases[] = {
        {"L20260605.csv", false, true, true},
        {"L20260605M.csv", true, true, true},
        {"data/L20260605M.csv", true, false, false},
        {"L20260605m.csv", false, true, true},
        {"Lnotes.csv", false, true, true},
        {"l20260605.csv", false, false, true},
        {"L20260605.CSV", false, false, true},
        {"M.csv", true, false, false},
        {"L.csv", false, false, false},
        {"Lx.csv", false, true, true},
        {"report.html", false, false, false},
        {"L20260605csv", false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsMileLogName(c.name), c.miles) << c.name;
        EXPECT_EQ(HasLogShape(c.name), c.shape) << c.name;
        EXPECT_EQ(HasLogShape(c.name, true), c.shapeInAnyCase) << c.name;
    }
}

} // namespace
