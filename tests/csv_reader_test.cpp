/*
 * Checks the reader of the CSV logs against the code that writes them. Lines made from gate
 * records must read back and print the same again, while anything the writer would not produce is
 * refused, with the first wrong field named by ScanCsvLine and the file and line by ReadCsvLog.
 * Numbers are compared bit by bit with std::from_chars over the whole range of short decimals. The
 * last test follows parsed dates through LogTimeSeconds and back through LogClockOf.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "gate/gate_record.h"
#include "log/csv_log.h"
#include "log/csv_reader.h"
#include "log/log_name.h"
#include "work_dir.h"

namespace {

// The line comes with its "\n" at the end, which the caller takes off before parsing.
std::string Written(const GateRecord& record, int useMiles)
{
    char line[CSV_LINE_SIZE];
    FormatCsvLine(DecodeRecord(record, useMiles), line);
    return line;
}

// Whatever Corvane writes reads back into the event it was written from.
TEST(CsvReader, ReadsBackEveryLineCorvaneWrites)
{
    // The rows reach the edges of each field: the last second of a day, a leap day, negative
    // numbers, the largest int and 16777217, the first whole number a float cannot hold. 200000
    // seconds make 55 hours, 33 minutes and 20 seconds, and the hours must survive as 55.
    const GateRecord records[] = {
        {1, 2026, 6, 5, 25689, 905, 25, 0, 0, 0, 0, 0, 0, 1, 1},
        {2, 2026, 6, 5, 3724, 1800, 7, 0, 0, 0, 0, 0, 0, -1, 0},    // noise
        {3, 2026, 12, 31, 86399, 3599, 161, 0, 0, 0, 0, 0, 0, 0, 0},
        {4, 2024, 2, 29, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
        {5, 2026, 6, 5, 200000, -5, -3, 0, 0, 0, 0, 0, 0, 7, 0},    // hours past 24
        {6, 12345, 1, 1, 60, 2147483647, 2147483647, 0, 0, 0, 0, 0, 0, 0, 0},
        {7, 2026, 6, 5, 60, 123456, 16777217, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const GateRecord& record : records) {
        for (int useMiles : {0, 1}) {
            const StrikeEvent written = DecodeRecord(record, useMiles);
            std::string line = Written(record, useMiles);
            line.pop_back();
            StrikeEvent read{};
            ASSERT_TRUE(ParseCsvLine(line, read)) << line;
            EXPECT_EQ(read.year, written.year) << line;
            EXPECT_EQ(read.day, written.day) << line;
            EXPECT_EQ(read.hours, written.hours) << line;
            EXPECT_EQ(read.seconds, written.seconds) << line;
            EXPECT_EQ(read.kind, written.kind) << line;
            EXPECT_STREQ(read.label, written.label) << line;
            // Direction and distance are not compared with the written event, since the line holds
            // them rounded and the event may not. Printing the read event again must give the same
            // text, which covers them together with the month and the minutes.
            char again[CSV_LINE_SIZE];
            FormatCsvLine(read, again);
            EXPECT_EQ(line + "\n", again);
        }
    }
}

TEST(CsvReader, RefusesWhatCorvaneNeverWrites)
{
    // Apart from the empty line and the heading at the end, each line has a single fault, so a
    // line that is taken points to the rule that was lost. Hours past 23 are not among them: the
    // reader takes those.
    const char* lines[] = {
        "",
        "2026,06,05,07,08,09,\" +XX\",1.0,2",      // no such type
        "2026,06,05,07,08,09,+CG,1.0,2",           // unquoted
        "2026,06,05,07,08,09,\" +CG\",1.0",        // a field short
        "2026,06,05,07,08,09,\" +CG\",1.0,2,3",    // a field more
        "2026,6,05,07,08,09,\" +CG\",1.0,2",       // month not two digits
        "026,06,05,07,08,09,\" +CG\",1.0,2",       // year not four digits
        "02026,06,05,07,08,09,\" +CG\",1.0,2",     // a zero too many
        "2026,06,05,07,08,09,\" +CG\",1.00,2",     // two decimals
        "2026,06,05,07,08,09,\" +CG\",1,2",        // no decimal
        "2026,06,05,07,08,09,\" +CG\",01.0,2",     // leading zero
        "2026,06,05,07,08,09,\" +CG\",1.0,2.0",    // distance with decimals
        "2026,06,05,07,08,09,\" +CG\",1.0, 2",     // a blank
        "2026,06,05,07,08,09,\" +CG\",1.0,+2",     // a plus sign
        "2026,06,05,-7,08,09,\" +CG\",1.0,2",      // a negative hour
        "2026,13,05,07,08,09,\" +CG\",1.0,2",      // month 13
        "2026,02,29,07,08,09,\" +CG\",1.0,2",      // not a leap year
        "2100,02,29,07,08,09,\" +CG\",1.0,2",      // a century that is no leap year
        "2026,06,00,07,08,09,\" +CG\",1.0,2",      // day 0
        "2026,06,05,07,60,09,\" +CG\",1.0,2",      // minute 60
        "2026,06,05,07,08,60,\" +CG\",1.0,2",      // second 60
        "2026,06,05,07,08,09,\"noise\",1.0,0",     // noise with a place
        "2026,06,05,07,08,09,\" +CG\",214748368.1,2", // more decimals than a float holds
        "2026,06,05,07,08,09,\" +CG\",1.0,2\r",    // a stray CR inside the line
        "year,month,day,hour,minute,second,type,direction,distance",
    };
    for (const char* line : lines) {
        StrikeEvent event{};
        EXPECT_FALSE(ParseCsvLine(line, event)) << line;
    }
}

// The date is read at once when spelt as Corvane spells it; any other
// spelling is read field by field, to the same verdict.
TEST(CsvReader, NamesTheFirstWrongFieldHoweverTheDateIsSpelt)
{
    // A field's fault includes the separator after it: "09;" is a wrong second and "2026:06" a
    // wrong year. '/' and ':' are the characters just before '0' and just after '9', so they catch
    // a digit test that is off by one at either end. 0xB5 is '5' (0x35) with the top bit set and
    // must not pass for it.
    const struct {
        const char* line;
        const char* fault; // nullptr: taken
        uint32_t year, hours;
    } cases[] = {
        {"2026,06,05,07,08,09,\" +CG\",1.0,2", nullptr, 2026, 7},
        {"12345,06,05,07,08,09,\" +CG\",1.0,2", nullptr, 12345, 7},  // "%04d" of a fifth digit
        {"2026,06,05,123,08,09,\" +CG\",1.0,2", nullptr, 2026, 123}, // hours run on past a day
        {"2026,06,05,07,08,09", "second", 0, 0},                      // shorter than a written date
        {"2026,06,05,07,08,09;\" +CG\",1.0,2", "second", 0, 0},
        {"2026,6,05,07,08,09,\" +CG\",1.0,2", "month", 0, 0},
        {"20/6,06,05,07,08,09,\" +CG\",1.0,2", "year", 0, 0},
        {"02026,06,05,07,08,09,\" +CG\",1.0,2", "year", 0, 0},
        {"2026,06,05,0:,08,09,\" +CG\",1.0,2", "hour", 0, 0}, // the bytes after '9'
        {"2026,06,05,07,08,0?,\" +CG\",1.0,2", "second", 0, 0},
        {"2026,06,0\xB5,07,08,09,\" +CG\",1.0,2", "day", 0, 0},
        {"2026,06,05,07,08,09,,1.0,2", "type", 0, 0},
        {"2026,06,05,07,08,09,\" +CG\"", "type", 0, 0}, // the line ends within a word of the type
        {"2026,06,05,07,08,09,\"noise", "type", 0, 0},
        {"2026,06,05,07,08,09,\" +CG \",1.0,2", "type", 0, 0},
        {"2026,06,05,07,08,09,\"noise\",0.0,0", nullptr, 2026, 7},
        {"2026:06,05,07,08,09,\" +CG\",1.0,2", "year", 0, 0},
        {"2026,13,05,07,08,09,\" +CG\",1.0,2", "month", 0, 0},
        {"2026,02,30,07,08,09,\" +CG\",1.0,2", "day", 0, 0},
        {"2026,06,05,07,60,09,\" +CG\",1.0,2", "minute", 0, 0},
        {"2026,06,05,07,08,60,\" +CG\",1.0,2", "second", 0, 0},
        {"1900,02,29,07,08,09,\" +CG\",1.0,2", "day", 0, 0},   // divisible by 100, not by 400
        {"2000,02,29,07,08,09,\" +CG\",1.0,2", nullptr, 2000, 7}, // divisible by 400
        {"2024,02,29,07,08,09,\" +CG\",1.0,2", nullptr, 2024, 7},
    };
    for (const auto& c : cases) {
        StrikeEvent event{};
        const char* fault = ScanCsvLine(c.line, event);
        // EXPECT_STREQ takes two null pointers as equal and a null against a text as different, so
        // taken lines need no case of their own.
        EXPECT_STREQ(fault, c.fault) << c.line;
        // The event is looked at only when the line was both meant to be taken and taken; after a
        // fault its fields mean nothing here.
        if (c.fault != nullptr || fault != nullptr) continue;
        EXPECT_EQ(event.year, c.year) << c.line;
        EXPECT_EQ(event.hours, c.hours) << c.line;
        EXPECT_EQ(event.seconds, 9u) << c.line;
    }
}

// Every direction and distance the logs may hold reads as from_chars reads
// it, to the bit, either sign.
TEST(CsvReader, ReadsEveryShortDecimalToTheFloatFromCharsGives)
{
    // The lambda returns a value, so it can use EXPECT but not ASSERT, which returns without one.
    const auto scanned = [](const std::string& direction, const std::string& distance) {
        StrikeEvent event{};
        const std::string line = "2026,06,05,07,08,09,\" +CG\"," + direction + "," + distance;
        EXPECT_EQ(ScanCsvLine(line, event), nullptr) << line;
        return event;
    };
    // Bits are compared because == holds 0.0 and -0.0 equal; a lost sign on "-0.0" would go
    // unseen.
    const auto fromChars = [](const std::string& text) {
        float value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        return std::bit_cast<uint32_t>(value);
    };
    // Four million values are compared, so differences are counted and reported once at the end.
    size_t differ = 0;
    // Runs from 0.0 to 99999.9 in steps of a tenth: 123456 gives the direction "12345.6" and the
    // distance "12345".
    for (uint32_t tenths = 0; tenths < 1000000; ++tenths) {
        for (const std::string sign : {"", "-"}) {
            const std::string direction = sign + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
            const std::string distance = sign + std::to_string(tenths / 10);
            const StrikeEvent event = scanned(direction, distance);
            differ += std::bit_cast<uint32_t>(event.direction) != fromChars(direction);
            differ += std::bit_cast<uint32_t>(event.distance) != fromChars(distance);
        }
    }
    EXPECT_EQ(differ, 0u);
}

TEST(CsvReader, ReadsAWholeLogWithEitherLineEnd)
{
    TempWorkDir dir;
    // The first line ends in CR LF and the second in LF alone; the CR must not reach the distance.
    WriteFileBytes("L20260605.csv", "2026,06,05,07,08,09,\" +CG\",1.0,2\r\n"
                                    "2026,06,05,25,00,00,\" -IC\",359.9,100\n");
    std::vector<StrikeEvent> events;
    std::string error;
    ASSERT_TRUE(ReadCsvLog("L20260605.csv", events, error)) << error;
    ASSERT_EQ(events.size(), 2u);
    // Both lines bear the same date, so the gap is 90000 - 25689 = 64311 seconds, with hour 25
    // running on into the next day.
    EXPECT_EQ(LogTimeSeconds(events[1]) - LogTimeSeconds(events[0]), 25 * 3600 - (7 * 3600 + 8 * 60 + 9));
    EXPECT_FLOAT_EQ(events[1].direction, 359.9f);
    EXPECT_TRUE(IsMileLogName("logs/L20260605M.csv"));
    EXPECT_FALSE(IsMileLogName("L20260605.csv"));
}

TEST(CsvReader, NamesTheFileAndLineOfWhatItRefuses)
{
    TempWorkDir dir;
    struct Case {
        const char* bytes;
        const char* error;
    };
    // Lines are counted from 1. An empty line is refused, not skipped, and a last line without its
    // end is reported as that, even though its fields are incomplete too.
    const Case cases[] = {
        {"2026,06,05,07,08,09,\" +CG\",1.0,2\r\nbroken\r\n", "L.csv:2: not a line of a Corvane log"},
        {"2026,06,05,07,08,09,\" +CG\",1.0,2\r\n\r\n", "L.csv:2: not a line of a Corvane log"},
        {"2026,06,05,07,08,09,\" +CG\",1.0,2\r\n2026,06,05,07,0", "L.csv:2: the last line has no line end"},
    };
    for (const Case& c : cases) {
        WriteFileBytes("L.csv", c.bytes);
        std::vector<StrikeEvent> events;
        std::string error;
        EXPECT_FALSE(ReadCsvLog("L.csv", events, error));
        // rfind from position 0 finds the text only at the very start, so the message may go on
        // after it.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
    std::vector<StrikeEvent> events;
    std::string error;
    EXPECT_FALSE(ReadCsvLog("missing.csv", events, error));
    EXPECT_EQ(error, "cannot open missing.csv");
    // An empty file reads well and gives no events; it is LoadLogs that refuses an empty log.
    WriteFileBytes("empty.csv", "");
    EXPECT_TRUE(ReadCsvLog("empty.csv", events, error));
    EXPECT_TRUE(events.empty());
}

TEST(LogTime, DatesRunOnAcrossMonthsAndYears)
{
    StrikeEvent a{}, b{};
    ASSERT_TRUE(ParseCsvLine("2026,12,31,23,59,59,\" +CG\",1.0,2", a));
    ASSERT_TRUE(ParseCsvLine("2027,01,01,00,00,01,\" +CG\",1.0,2", b));
    EXPECT_EQ(LogTimeSeconds(b) - LogTimeSeconds(a), 2);
    ASSERT_TRUE(ParseCsvLine("1970,01,01,01,00,00,\" +CG\",1.0,2", a));
    EXPECT_EQ(LogTimeSeconds(a), 3600);
    // 49 hours are two days and one hour: from the 28th of February 2024 they pass the 29th and
    // end on the 1st of March at 01:01:02.
    ASSERT_TRUE(ParseCsvLine("2024,02,28,49,01,02,\" +CG\",1.0,2", a));
    const LogClock clock = LogClockOf(LogTimeSeconds(a));
    EXPECT_EQ(clock.year, 2024);
    EXPECT_EQ(clock.month, 3u) << "two days on from the 28th of February of a leap year";
    EXPECT_EQ(clock.day, 1u);
    EXPECT_EQ(clock.hours, 1u);
    EXPECT_EQ(clock.seconds, 2u);
    // The century's rule: 2100 is no leap year, 2000 was.
    for (const auto& [line, day] : {std::pair{"2100,02,28,24,00,00,\" +CG\",1.0,2", 1u},
                                    std::pair{"2000,02,28,24,00,00,\" +CG\",1.0,2", 29u}}) {
        // Hour 24 of the 28th is the next midnight, which falls on the 1st of March in 2100 and on
        // the 29th of February in 2000.
        ASSERT_TRUE(ParseCsvLine(line, a)) << line;
        EXPECT_EQ(LogClockOf(LogTimeSeconds(a)).day, day) << line;
    }
}

} // namespace
