/*
 * Checks the tools that feed the gate: records turned into text, logged CSV lines turned back into
 * records, and simulated storms. The replay tests parse a CSV line into an event, convert that to
 * a record and compare its fields, or decode it again to close the circle. The storm tests draw
 * strikes from seeded generators, so their statistics repeat from run to run. Each generator moves
 * on with every draw, which makes the order and number of calls part of what is compared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "log/csv_reader.h"
#include "tools/gate_feed/gate_text.h"
#include "tools/gate_feed/replay_log.h"
#include "tools/gate_feed/storm.h"
#include "work_dir.h"

namespace {

TEST(GateText, ScansBackIntoTheSameRecord)
{
    // Takes fields to their extremes: the largest unsigned sequence, the last second of a day, and
    // negative values in signed fields.
    const GateRecord record = {4294967295u, 2026, 6, 5, 86399, -5, 161, 1, -2, 3, -4, 5, -6, -9, 1};
    GateRecord scanned{};
    ParseGateText(GateText(record).c_str(), scanned);
    EXPECT_EQ(std::memcmp(&scanned, &record, sizeof record), 0);
    EXPECT_LT(GateText(record).size(), 100u) << "fits the gate with its zero byte";
}

// Uses EXPECT because ASSERT returns without a value and so cannot stand in a function that
// returns one.
LoggedEvent Replayed(const std::string& line, bool miles)
{
    StrikeEvent event{};
    EXPECT_TRUE(ParseCsvLine(line, event)) << line;
    return ReplayRecord(event, miles);
}

TEST(ReplayRecord, ReadsEveryTypeBackAsAGateRecord)
{
    struct Case {
        const char* line;
        bool miles;
        int32_t kind, polarity, direction10, distanceKm;
    };
    // Directions become tenths of a degree, so 90.5 gives 905. In the mile case 16 miles are 25.7
    // km, which rounds to 26.
    const Case cases[] = {
        {"2026,06,05,07,08,09,\" +CG\",90.5,25", false, 0, 0, 905, 25},
        {"2026,06,05,07,08,09,\" -CG\",0.0,7", false, 0, 1, 0, 7},
        {"2026,06,05,07,08,09,\" +IC\",359.9,100", false, 1, 0, 3599, 100},
        {"2026,06,05,07,08,09,\" -IC\",-0.5,16", true, 1, 1, -5, 26},
        {"2026,06,05,07,08,09,\"noise\",0.0,0", false, -1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const LoggedEvent event = Replayed(c.line, c.miles);
        EXPECT_EQ(event.record.kind, c.kind) << c.line;
        EXPECT_EQ(event.record.polarity, c.polarity) << c.line;
        EXPECT_EQ(event.record.direction10, c.direction10) << c.line;
        EXPECT_EQ(event.record.distanceKm, c.distanceKm) << c.line;
        EXPECT_EQ(event.record.timeOfDay, 7u * 3600 + 8 * 60 + 9);
        EXPECT_EQ(event.record.month, 6u);
    }
}

// Rounding to whole kilometres shifts a distance by at most half a kilometre, about 0.31 miles, so
// rounding to whole miles recovers the number. For example, 2 miles become 3 km, which decode to
// 1.86 and round to 2.
TEST(ReplayRecord, MilesComeBackToTheSameWholeMiles)
{
    for (int miles = 0; miles < 2000; ++miles) {
        const std::string line = "2026,06,05,07,08,09,\" +CG\",1.0," + std::to_string(miles);
        GateRecord record = Replayed(line, true).record;
        EXPECT_EQ(static_cast<int>(DecodeRecord(record, 1).distance + 0.5f), miles);
    }
}

TEST(ReplayLog, ABadLineIsNamedByFileAndNumber)
{
    TempWorkDir dir;
    WriteFileBytes("L20260605M.csv", "2026,06,05,07,08,09,\" +CG\",1.0,2\r\nbroken\r\n");
    std::vector<LoggedEvent> events;
    std::string error;
    EXPECT_FALSE(ReadReplayLog("L20260605M.csv", events, error));
    // Searching backwards from position 0 can only match at the start, so this tests for a prefix.
    // The broken line is the second, hence the 2.
    EXPECT_EQ(error.rfind("L20260605M.csv:2: ", 0), 0u) << error;
    WriteFileBytes("L20260605M.csv", "2026,06,05,07,08,09,\" +CG\",1.0,2\r\n2026,06,05,07,08,11,\" +CG\",1.0,2\r\n");
    ASSERT_TRUE(ReadReplayLog("L20260605M.csv", events, error)) << error;
    // The vector from the failed read is used again, so a count of 2 also shows that no earlier
    // event was left in it.
    ASSERT_EQ(events.size(), 2u);
    // The lines carry no unit, so it has to come from the M in the file name: 2 miles are 3.2 km,
    // stored as 3.
    EXPECT_EQ(events[0].record.distanceKm, 3) << "a mile log goes back to kilometres";
    EXPECT_EQ(events[1].secondsSinceEpochDay - events[0].secondsSinceEpochDay, 2);
}

// Both generators with seed 7 get the same calls in the same order, gaps included, as one extra
// draw would put them out of step. The one with seed 8 needs to differ only once.
TEST(Storm, TheSameSeedGivesTheSameStormAndEveryKindAppears)
{
    const ClockTime now = {2026, 6, 5, 3600};
    Storm first(7, 60), second(7, 60), other(8, 60);
    int kinds[4] = {}; // noise, CG, IC, negative
    bool differs = false;
    uint32_t previous = 0;
    for (int i = 0; i < 400; ++i) {
        GateRecord a = first.NextStrike(now, i * 5.0);
        GateRecord b = second.NextStrike(now, i * 5.0);
        differs |= GateText(other.NextStrike(now, i * 5.0)) != GateText(a);
        EXPECT_EQ(GateText(a), GateText(b));
        EXPECT_NE(a.sequence, previous);
        EXPECT_NE(a.sequence, 0u);
        previous = a.sequence;
        kinds[a.kind == -1 ? 0 : a.kind == 0 ? 1 : 2]++;
        // Negative strikes are counted on top of their kind, so this slot overlaps the CG and IC
        // ones.
        kinds[3] += a.kind != -1 && a.polarity != 0;
        if (a.kind != -1) {
            EXPECT_GE(a.distanceKm, 1);
        }
        EXPECT_GE(a.direction10, 0);
        // Tenths of a degree end at 3599; a full circle has to come out as 0.
        EXPECT_LT(a.direction10, 3600);
        EXPECT_EQ(first.NextGapMs(), second.NextGapMs());
    }
    EXPECT_TRUE(differs);
    for (int count : kinds) EXPECT_GT(count, 0);
    EXPECT_EQ(first.Heartbeat(now).kind, -9);
}

// The detector's scatter is what was asked for, around the true track.
TEST(Storm, StrikesScatterAroundTheTrueTrackAsAsked)
{
    // In order: born and dies in seconds, position east and north in km, speed east and north in
    // km/h, strikes per minute.
    const CellTruth cell = {600, 4200, 40, 0, 0, -20, 10}; // 40 km east, moving south
    const DetectorScatter scatter = {0.25, 5, 0};
    Storm storm(11, {cell}, 0, scatter);
    double ratioSum = 0, ratioSquares = 0, bearingSquares = 0;
    int strikes = 0, noise = 0;
    for (double t = 600; t < 4200; t += 1) {
        const GateRecord r = storm.NextStrike({2026, 6, 5, 0}, t);
        if (r.kind == -1) {
            ++noise;
            continue;
        }
        ASSERT_EQ(storm.LastCell(), 0) << "with no lone strikes every strike is the cell's";
        // The true position at time t. At t = 2400 the cell is 10 km south, so its distance is
        // 41.2 km and its bearing about 104 degrees.
        const double north = -20 * (t - 600) / 3600;
        const double ratio = r.distanceKm / std::hypot(40.0, north);
        double off = r.direction10 / 10.0 - std::atan2(40, north) * 180 / 3.14159265358979;
        // Folds the difference into -180 to 180, so that north is no jump: 359 measured against 1
        // true gives 358, which becomes -2.
        off = std::fmod(off + 540, 360) - 180;
        ratioSum += ratio, ratioSquares += ratio * ratio, bearingSquares += off * off;
        ++strikes;
    }
    // With 3000 strikes the standard error of the mean ratio is about 0.005, well inside the 0.02
    // allowed below.
    ASSERT_GT(strikes, 3000);
    EXPECT_GT(noise, 0);
    const double mean = ratioSum / strikes;
    EXPECT_NEAR(mean, 1, 0.02);
    EXPECT_NEAR(std::sqrt(ratioSquares / strikes - mean * mean), 0.25, 0.02);
    // The root mean square is taken around zero, so a constant bearing error would show here as
    // well as a wrong spread.
    EXPECT_NEAR(std::sqrt(bearingSquares / strikes), 5, 0.5);
}

TEST(Storm, TheTruthNamesEachCellsTrack)
{
    // Times count from the 23:00 start. An end at 3600 s is written 24:00:00 rather than wrapping
    // to the next day, and the far-off 1e12 leaves the field blank.
    Storm storm(1, {{0, 3600, 10, -5, 30, 40, 6}, {1800, 1e12, 0, 0, 0, 0, 2}}, 1, {});
    EXPECT_EQ(TruthCsv(storm, {2026, 6, 5, 23 * 3600}),
              "cell,date,born,dies,east_km,north_km,east_kmh,north_kmh,strikes_per_minute\n"
              "1,2026-06-05,23:00:00,24:00:00,10.000,-5.000,30.000,40.000,6.000\n"
              "2,2026-06-05,23:30:00,,0.000,0.000,0.000,0.000,2.000\n");
}

} // namespace

namespace {

// Thunderstorms move at 10 to 80 km/h.
TEST(Storm, TheDefaultStormsCellsMoveAtThunderstormSpeeds)
{
    for (uint32_t seed : {1u, 2u, 3u, 17u, 4242u}) {
        Storm storm(seed, 60);
        for (const CellTruth& cell : storm.Cells()) {
            // The speed comes from both components together, so a cell may have a small or
            // negative one and still pass.
            const double speed = std::hypot(cell.eastKmh, cell.northKmh);
            EXPECT_GE(speed, 10) << seed;
            EXPECT_LE(speed, 80) << seed;
        }
    }
}

} // namespace
