/*
 * Checks the texts the strike list shows, without a window: FormatStrikeRow turns one StrikeEvent
 * into a text per column, and FormatHeartbeat fills a buffer the caller supplies. The column
 * table, the distance heading and the row cap are checked as plain values. Discharge builds the
 * events, and some tests then change single fields.
 */
#include <gtest/gtest.h>

#include <string>

#include "ui/strike_rows.h"

namespace {

// The day and time parts all differ, so a text in the wrong column shows up.
StrikeEvent Discharge(float direction, float distance, const char* label = " -IC")
{
    StrikeEvent e{};
    e.day = 5;
    e.hours = 7;
    e.minutes = 8;
    e.seconds = 9;
    e.direction = direction;
    e.distance = distance;
    e.kind = StrikeKind::IntraCloud;
    e.label = label;
    return e;
}

TEST(StrikeRow, CellTextsOfADischarge)
{
    StrikeRowTexts row = FormatStrikeRow(Discharge(90.5f, 25.0f));
    const char* expected[STRIKE_COLUMN_COUNT] = {"05", "07", "08", "09", "90.5", " 25", " -IC"};
    for (int column = 0; column < STRIKE_COLUMN_COUNT; ++column)
        EXPECT_STREQ(row.cells[column], expected[column]) << column;
}

TEST(StrikeRow, NumberFormats)
{
    struct Case {
        float direction, distance;
        const char* directionText;
        const char* distanceText;
    };
    // Direction has one decimal; distance is rounded to a whole number and padded to three places,
    // but not cut: 7 gives "  7", 15.537601 gives " 16", 12345 stays whole.
    const Case cases[] = {
        {0.0f, 7.0f, "0.0", "  7"},        {359.9f, 45.0f, "359.9", " 45"},
        {-0.5f, 345.0f, "-0.5", "345"},    {12345.6f, 12345.0f, "12345.6", "12345"},
        {0.1f, 15.537601f, "0.1", " 16"},
    };
    for (const Case& c : cases) {
        StrikeRowTexts row = FormatStrikeRow(Discharge(c.direction, c.distance));
        EXPECT_STREQ(row.cells[4], c.directionText) << c.direction;
        EXPECT_STREQ(row.cells[5], c.distanceText) << c.distance;
    }
}

TEST(StrikeRow, LargeValuesKeepEveryDigit)
{
    // Near 214748364.8 floats lie 16 apart, so the event really holds -214748368. The day
    // 4294967295 comes out as -1 because it is printed as a signed number.
    StrikeEvent e = Discharge(-214748364.8f, -2147483648.0f);
    e.day = 4294967295u;
    e.hours = 1193046;
    StrikeRowTexts row = FormatStrikeRow(e);
    EXPECT_STREQ(row.cells[0], "-1");
    EXPECT_STREQ(row.cells[1], "1193046");
    EXPECT_STREQ(row.cells[4], "-214748368.0");
    EXPECT_STREQ(row.cells[5], "-2147483648");
}

TEST(StrikeRow, ANoiseRowHasNoDirectionOrDistance)
{
    StrikeEvent e = Discharge(0.0f, 0.0f, "noise");
    // The kind blanks the two cells, not the zeros: a discharge at direction 0 shows "0.0".
    e.kind = StrikeKind::Noise;
    StrikeRowTexts row = FormatStrikeRow(e);
    EXPECT_STREQ(row.cells[3], "09");
    EXPECT_STREQ(row.cells[4], "");
    EXPECT_STREQ(row.cells[5], "");
    EXPECT_STREQ(row.cells[6], "noise");
}

TEST(Heartbeat, ShowsHoursMinutesSecondsInFull)
{
    char text[HEARTBEAT_TEXT_SIZE];
    StrikeEvent e = Discharge(0, 0);
    e.hours = 1;
    e.minutes = 2;
    e.seconds = 3;
    FormatHeartbeat(e, text);
    EXPECT_STREQ(text, "Last heart beat : 01 02 03");
    e.hours = 1193046;
    FormatHeartbeat(e, text);
    EXPECT_STREQ(text, "Last heart beat : 1193046 02 03");
}

TEST(StrikeColumns, HeadingsAndWidths)
{
    const char* headings[] = {"D", "H", "M", "S", "Dir(deg)", "Dist(km)", "Type"};
    const int widths[] = {24, 24, 24, 24, 60, 60, 45};
    for (int column = 0; column < STRIKE_COLUMN_COUNT; ++column) {
        EXPECT_STREQ(STRIKE_COLUMNS[column].heading, headings[column]);
        EXPECT_EQ(STRIKE_COLUMNS[column].width, widths[column]);
    }
    EXPECT_STREQ(DistanceHeading(0), "Dist(km)");
    EXPECT_STREQ(DistanceHeading(1), "Dist(mile)");
    // 2 counts as miles too: the flag is tested for zero, not for 1.
    EXPECT_STREQ(DistanceHeading(2), "Dist(mile)");
}

TEST(StrikeRowCap, TheListGrowsTo501Rows)
{
    // The argument is the count before an insertion: at 500 a row is just added, at 501 one has to
    // go to keep the list at 501.
    EXPECT_FALSE(RowCapReached(0));
    EXPECT_FALSE(RowCapReached(500)); // the 501st row comes in without a deletion
    EXPECT_TRUE(RowCapReached(501));
}

} // namespace
