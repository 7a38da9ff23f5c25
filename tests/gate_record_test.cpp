/*
 * Pins down how gate text becomes a record and how a record becomes a strike event. The parsing
 * tests scan text over a prepared record, so they show both what is read and what is left alone.
 * The decoding tests start from one complete record, change a field or two and look at the event
 * that results. Floating-point results are mostly compared exactly, so a change in the order of
 * rounding counts as a failure.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "gate/gate_record.h"

namespace {

// The record is taken by value, so a test can scan over a copy of FULL without changing it; left
// out, it starts as all zeros.
GateRecord Parsed(const char* text, GateRecord record = {})
{
    ParseGateText(text, record);
    return record;
}

// No field is zero, so one that gets cleared by mistake stands out. The time 25689 is 07:08:09.
constexpr GateRecord FULL = {7, 2026, 6, 5, 25689, 905, 25, 1, 2, 3, 4, 5, 6, 1, 1};

bool SameRecord(const GateRecord& a, const GateRecord& b)
{
    // Comparing all the bytes also catches a change in a field the test does not name.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(ParseGateText, ReadsAllFifteenFieldsAndIgnoresTheRest)
{
    GateRecord r = Parsed("7,2026,6,5,25689,905,25,1,2,3,4,5,6,1,1,99,junk");
    EXPECT_TRUE(SameRecord(r, FULL));
}

TEST(ParseGateText, FieldsTheScanDoesNotReachKeepEarlierValues)
{
    struct Case {
        const char* text;
        GateRecord expected;
    };
    GateRecord twoFields = FULL;
    twoFields.sequence = 8;
    twoFields.year = 2027;
    // The blank after the 9 stands where a comma must follow, so the scan stops there and only the
    // sequence changes.
    GateRecord blankBeforeComma = FULL;
    blankBeforeComma.sequence = 9;
    // Blanks and tabs in front of a number are skipped, so here all three fields are read.
    GateRecord blanksAfterCommas = FULL;
    blanksAfterCommas.sequence = 10;
    blanksAfterCommas.year = 2030;
    blanksAfterCommas.month = 1;
    const Case cases[] = {
        {"", FULL},
        {"x,1,2", FULL},
        {",8,2027", FULL},
        {"8,2027", twoFields},
        {"9 ,2030,1", blankBeforeComma},
        {" 10, 2030,\t1", blanksAfterCommas},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(SameRecord(Parsed(c.text, FULL), c.expected)) << '"' << c.text << '"';
}

TEST(ParseGateText, MinusSignOnUnsignedFieldWrapsAndSignedFieldsGoNegative)
{
    // An unsigned field takes -1 as 4294967295, the largest 32-bit value, while signed fields keep
    // the sign.
    GateRecord r = Parsed("-1,2026,6,5,-1,-5,-3,0,0,0,0,0,0,-2,-1");
    EXPECT_EQ(r.sequence, 4294967295u);
    EXPECT_EQ(r.timeOfDay, 4294967295u);
    EXPECT_EQ(r.direction10, -5);
    EXPECT_EQ(r.distanceKm, -3);
    EXPECT_EQ(r.kind, -2);
    EXPECT_EQ(r.polarity, -1);
}

TEST(ClassifyKind, CodesMapToKinds)
{
    EXPECT_EQ(ClassifyKind(-9), StrikeKind::Heartbeat);
    EXPECT_EQ(ClassifyKind(-1), StrikeKind::Noise);
    EXPECT_EQ(ClassifyKind(0), StrikeKind::CloudToGround);
    // Only -9, -1 and 0 have meanings of their own; the neighbours -2 and -10 are here to show
    // that other negative codes count as strikes too.
    for (int kind : {1, 2, -2, -10, 2147483647})
        EXPECT_EQ(ClassifyKind(kind), StrikeKind::IntraCloud) << kind;
}

TEST(DecodeRecord, SplitsTimeOfDayWithoutWrappingHours)
{
    struct Case {
        uint32_t timeOfDay;
        uint32_t hours, minutes, seconds;
    };
    // 754 is 12 * 60 + 34. A full day gives hour 24, not 0, and the largest value gives 1193046
    // hours with 1695 seconds left over, which is 28:15.
    const Case cases[] = {
        {0, 0, 0, 0},
        {754, 0, 12, 34},
        {3723, 1, 2, 3},
        {86400, 24, 0, 0},
        {4294967295u, 4294967295u / 3600, 28, 15},
    };
    for (const Case& c : cases) {
        GateRecord r = FULL;
        r.timeOfDay = c.timeOfDay;
        StrikeEvent e = DecodeRecord(r, 0);
        EXPECT_EQ(e.hours, c.hours) << c.timeOfDay;
        EXPECT_EQ(e.minutes, c.minutes) << c.timeOfDay;
        EXPECT_EQ(e.seconds, c.seconds) << c.timeOfDay;
    }
}

TEST(DecodeRecord, CopiesTheDateUnchecked)
{
    GateRecord r = FULL;
    // A month of 13 must come through as it is: decoding neither rejects nor corrects a date.
    r.month = 13;
    StrikeEvent e = DecodeRecord(r, 0);
    EXPECT_EQ(e.year, 2026u);
    EXPECT_EQ(e.month, 13u);
    EXPECT_EQ(e.day, 5u);
}

TEST(DecodeRecord, DirectionIsTenthsRoundedOnceToSinglePrecision)
{
    for (int tenths : {905, -5, 1, 0, 3600, 12345}) {
        GateRecord r = FULL;
        r.direction10 = tenths;
        // The expected value is divided in double precision and then narrowed to float. The
        // comparison is exact, so arithmetic that is off in the last bit fails.
        EXPECT_EQ(DecodeRecord(r, 0).direction, static_cast<float>(tenths / 10.0)) << tenths;
    }
}

TEST(DecodeRecord, MilesGoThroughSingleThenDoublePrecision)
{
    struct Case {
        int32_t km;
        float miles;
    };
    const Case cases[] = {
        {25, static_cast<float>(25.0 * MILE_FACTOR)},
        {161, static_cast<float>(161.0 * MILE_FACTOR)},
        {0, 0.0f},
        {16777217, static_cast<float>(16777216.0 * MILE_FACTOR)}, // km rounds to float first
    };
    for (const Case& c : cases) {
        GateRecord r = FULL;
        r.distanceKm = c.km;
        EXPECT_EQ(DecodeRecord(r, 0).distance, static_cast<float>(c.km)) << c.km;
        EXPECT_EQ(DecodeRecord(r, 1).distance, c.miles) << c.km;
        EXPECT_EQ(DecodeRecord(r, -1).distance, c.miles) << "any non-zero useMiles";
    }
    GateRecord r = FULL;
    r.distanceKm = 25;
    // These bounds do not use MILE_FACTOR, so they would catch a wrong constant. Together they
    // hold it between about 0.6211 and 0.6217.
    EXPECT_GT(DecodeRecord(r, 1).distance, 15.5f);
    r.distanceKm = 161;
    EXPECT_GT(DecodeRecord(r, 1).distance, 100.0f);
    EXPECT_LT(DecodeRecord(r, 1).distance, 100.1f);
}

TEST(DecodeRecord, LabelsFromKindAndPolarity)
{
    struct Case {
        int32_t kind, polarity;
        const char* label;
        StrikeKind strikeKind;
    };
    // Any non-zero polarity means minus, even -7. A heartbeat carries the label "noise" as well,
    // so only the kind tells the two apart.
    const Case cases[] = {
        {0, 0, " +CG", StrikeKind::CloudToGround}, {0, 1, " -CG", StrikeKind::CloudToGround},
        {0, -7, " -CG", StrikeKind::CloudToGround}, {1, 0, " +IC", StrikeKind::IntraCloud},
        {-2, -1, " -IC", StrikeKind::IntraCloud},   {-1, 0, "noise", StrikeKind::Noise},
        {-1, 1, "noise", StrikeKind::Noise},        {-9, 1, "noise", StrikeKind::Heartbeat},
    };
    for (const Case& c : cases) {
        GateRecord r = FULL;
        r.kind = c.kind;
        r.polarity = c.polarity;
        StrikeEvent e = DecodeRecord(r, 0);
        EXPECT_STREQ(e.label, c.label) << c.kind << "/" << c.polarity;
        EXPECT_EQ(e.kind, c.strikeKind) << c.kind;
        if (e.kind == StrikeKind::CloudToGround || e.kind == StrikeKind::IntraCloud) {
            // Reading the polarity back from a label gives just 0 or 1, so a -7 returns as 1.
            // Noise and heartbeat labels have no sign to read.
            EXPECT_EQ(PolarityOfLabel(e.label), c.polarity == 0 ? 0 : 1) << e.label;
        }
    }
}

TEST(DecodeRecord, NoiseHasNoDirectionOrDistanceInEitherUnit)
{
    // FULL has a direction of 90.5 and a distance of 25, so the zeros below can only come from the
    // noise kind.
    GateRecord r = FULL;
    r.kind = -1;
    for (int useMiles : {0, 1}) {
        StrikeEvent e = DecodeRecord(r, useMiles);
        EXPECT_EQ(e.direction, 0.0f);
        EXPECT_EQ(e.distance, 0.0f);
        EXPECT_EQ(e.minutes, 8u); // the time still decodes
    }
}

TEST(DecodeRecord, AuxFieldsChangeNothing)
{
    GateRecord other = FULL;
    // The two records differ only in these fields, so any difference between the events would come
    // from them.
    other.aux8 = -100;
    other.aux13 = 2147483647;
    StrikeEvent a = DecodeRecord(FULL, 0);
    StrikeEvent b = DecodeRecord(other, 0);
    EXPECT_EQ(a.hours, b.hours);
    EXPECT_EQ(a.minutes, b.minutes);
    EXPECT_EQ(a.seconds, b.seconds);
    EXPECT_EQ(a.direction, b.direction);
    EXPECT_EQ(a.distance, b.distance);
    EXPECT_STREQ(a.label, b.label);
}

} // namespace
