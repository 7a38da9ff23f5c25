#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "log/csv_reader.h"
#include "tools/gate_feed/season.h"
#include "work_dir.h"

namespace {

constexpr double PI = 3.14159265358979323846;

Season Small(uint32_t seed)
{
    SeasonOptions options;
    options.seed = seed;
    options.days = 12;
    return MakeSeason(options);
}

TEST(Season, TheSameSeedGivesTheSameSeason)
{
    const Season a = Small(3), b = Small(3), c = Small(4);
    ASSERT_EQ(a.strikes.size(), b.strikes.size());
    EXPECT_EQ(SeasonTruthCsv(a, 0, a.strikes.size()), SeasonTruthCsv(b, 0, b.strikes.size()));
    EXPECT_NE(SeasonTruthCsv(a, 0, a.strikes.size()), SeasonTruthCsv(c, 0, c.strikes.size()));
}

TEST(Season, HoldsEveryKindOfCellAndCloudFlashesLeadEachCellsGroundStrokes)
{
    const Season season = Small(5);
    int kinds[4] = {};
    for (const SeasonCell& c : season.cells) ++kinds[static_cast<int>(c.kind)];
    for (int n : kinds) EXPECT_GT(n, 2);
    std::vector<int64_t> firstGround(season.cells.size(), INT64_MAX), firstAny(season.cells.size(), INT64_MAX);
    for (const SeasonStrike& s : season.strikes) {
        if (s.cell < 0) continue;
        const size_t i = static_cast<size_t>(s.cell);
        firstAny[i] = std::min(firstAny[i], s.time);
        if (s.ground) firstGround[i] = std::min(firstGround[i], s.time);
    }
    int led = 0, overhead = 0;
    for (size_t i = 0; i < season.cells.size(); ++i) {
        const SeasonCell& c = season.cells[i];
        if (firstGround[i] == INT64_MAX) continue;
        EXPECT_GE(firstGround[i] - c.born, c.firstGroundAfter) << "cell " << i;
        led += firstAny[i] < firstGround[i];
        if (c.kind == SeasonCellKind::FormingOverhead) {
            EXPECT_LE(std::hypot(c.eastKm, c.northKm), 6);
            ++overhead;
        }
    }
    EXPECT_GT(led, static_cast<int>(season.cells.size()) * 3 / 4);
    EXPECT_GT(overhead, 0);
    for (size_t i = 1; i < season.strikes.size(); ++i) ASSERT_LE(season.strikes[i - 1].time, season.strikes[i].time);
}

TEST(Season, TheDetectorReadsWithAQuarterOfDistanceAndFiveDegreesOfBearingScatter)
{
    const Season season = Small(6);
    double distance2 = 0, bearing2 = 0;
    int n = 0;
    for (const SeasonStrike& s : season.strikes) {
        const double trueKm = std::hypot(s.trueEastKm, s.trueNorthKm);
        if (s.noise || trueKm < 40) continue; // the log's whole kilometres and its floor of 1 km aside
        const double off = s.record.distanceKm / trueKm - 1;
        double turn = s.record.direction10 / 10.0 - std::atan2(s.trueEastKm, s.trueNorthKm) * 180 / PI;
        turn = std::remainder(turn, 360);
        distance2 += off * off, bearing2 += turn * turn, ++n;
    }
    ASSERT_GT(n, 1000);
    EXPECT_NEAR(std::sqrt(distance2 / n), 0.25, 0.02);
    EXPECT_NEAR(std::sqrt(bearing2 / n), 5, 0.5);
}

TEST(Season, WritesTheLogsAsCorvaneWouldWithTheTruthBeside)
{
    TempWorkDir dir;
    const Season season = Small(7);
    std::string error;
    ASSERT_TRUE(WriteSeasonLogs(season, ".", error)) << error;
    std::vector<StrikeEvent> day;
    ASSERT_TRUE(ReadCsvLog("L20260603.csv", day, error)) << error;
    const std::string truth = ReadFileBytes("truth-20260603.csv");
    size_t truthLines = 0;
    for (char c : truth) truthLines += c == '\n';
    EXPECT_EQ(truthLines, day.size() + 1) << "a line a strike, and the header";
    const std::string header =
        "time,true_bearing_deg,true_distance_km,kind,cell,read_bearing_deg,read_distance_km\n";
    EXPECT_EQ(truth.rfind(header, 0), 0u);
    EXPECT_NE(truth.find(",ground,"), std::string::npos);
    EXPECT_NE(truth.find(",cloud,"), std::string::npos);
    EXPECT_FALSE(ReadFileBytes("truth-cells.csv").empty());
}

} // namespace
