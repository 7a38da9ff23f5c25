/*
 * Builds short simulated seasons from fixed seeds and checks their properties: repeatability, the
 * mix of cell kinds, strike timing, cell tracks, detector scatter and the written logs. Each test
 * makes its own season through one helper and then recomputes what it needs from the season's
 * cells and strikes, which are linked by a strike's cell index. Only the last test goes through
 * files, writing a season out and reading one day back to compare it with its truth file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "log/csv_reader.h"
#include "tools/gate_feed/season.h"
#include "work_dir.h"

namespace {

constexpr double PI = 3.14159265358979323846;

// Only the seed varies between callers, so any difference between two of these seasons comes from
// it.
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
    int kinds[SEASON_CELL_KINDS] = {};
    for (const SeasonCell& c : season.cells) ++kinds[static_cast<int>(c.kind)];
    for (int n : kinds) EXPECT_GT(n, 2);
    // INT64_MAX stands for "no strike seen yet", so the first real time always wins the min.
    std::vector<int64_t> firstGround(season.cells.size(), INT64_MAX), firstAny(season.cells.size(), INT64_MAX);
    for (const SeasonStrike& s : season.strikes) {
        // A negative index means the strike belongs to no cell; cast to size_t it would run far
        // past the vectors.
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
        // Adds 1 only when an earlier strike exists; a cell that opens with a ground stroke has
        // equal times and adds 0.
        led += firstAny[i] < firstGround[i];
        if (c.kind == SeasonCellKind::FormingOverhead) {
            EXPECT_LE(std::hypot(c.eastKm, c.northKm), 6);
            ++overhead;
        }
    }
    // Cells skipped for having no ground stroke still count in the total. The division truncates:
    // with 10 cells the bound is 7, so 8 must lead.
    EXPECT_GT(led, static_cast<int>(season.cells.size()) * 3 / 4);
    EXPECT_GT(overhead, 0);
    for (size_t i = 1; i < season.strikes.size(); ++i) ASSERT_LE(season.strikes[i - 1].time, season.strikes[i].time);
}

// The kinds a warning is tried on: near misses come no nearer than 10 km,
// far standing cells stay 12 to 30 km off, and each season mixes them its own way.
TEST(Season, NearMissesPassTenToTwentyKilometresOffFarStandingCellsStayAndTheMixIsTheSeasons)
{
    const Season season = Small(8);
    int nearMisses = 0, standing = 0, bursts = 0;
    for (const SeasonCell& c : season.cells) {
        double nearest = INFINITY, farthest = 0;
        for (int64_t t = c.born; t <= c.dies; t += 60) {
            // Times are in seconds and speeds in km/h, so hours are split at the turn. Born at 0,
            // turning at 3600, a cell at 5400 has 1 h on the first heading and 0.5 h on the
            // second.
            const double straight = static_cast<double>(std::min(t, c.turnsAt) - c.born) / 3600;
            const double turned = static_cast<double>(std::max<int64_t>(0, t - c.turnsAt)) / 3600;
            const double km = std::hypot(c.eastKm + c.eastKmh * straight + c.turnedEastKmh * turned,
                                         c.northKm + c.northKmh * straight + c.turnedNorthKmh * turned);
            nearest = std::min(nearest, km), farthest = std::max(farthest, km);
        }
        if (c.kind == SeasonCellKind::NearMiss) {
            EXPECT_GE(nearest, 10 - 0.5) << "a straight track's nearest falls between minutes";
            EXPECT_LE(nearest, 20 + 0.5);
            ++nearMisses;
        }
        if (c.kind == SeasonCellKind::StandingFar) {
            EXPECT_GE(nearest, 12 - 12 * 0.05);
            EXPECT_LE(farthest, 30 + 12);
            ++standing;
        }
        bursts += c.kind == SeasonCellKind::Burst;
    }
    EXPECT_GT(nearMisses, 0);
    EXPECT_GT(standing, 0);
    EXPECT_GT(bursts, 0);
    const Season other = Small(9);
    double moved = 0;
    // Absolute differences keep one kind's gain from cancelling another's loss: moving 0.06 from
    // one kind to another adds 0.12.
    for (int k = 0; k < SEASON_CELL_KINDS; ++k) moved += std::fabs(season.mix.kindShare[k] - other.mix.kindShare[k]);
    EXPECT_GT(moved, 0.1);
}

TEST(Season, TheDetectorReadsWithAQuarterOfDistanceAndFiveDegreesOfBearingScatter)
{
    const Season season = Small(6);
    double distance2 = 0, bearing2 = 0;
    int n = 0;
    for (const SeasonStrike& s : season.strikes) {
        const double trueKm = std::hypot(s.trueEastKm, s.trueNorthKm);
        if (s.noise || trueKm < 40) continue; // the log's whole kilometres and its floor of 1 km aside
        // Relative error: 50 km read for a true 40 gives 0.25.
        const double off = s.record.distanceKm / trueKm - 1;
        // East goes first in atan2 so the angle runs clockwise from north: due east gives 90. The
        // reading is in tenths of a degree.
        double turn = s.record.direction10 / 10.0 - std::atan2(s.trueEastKm, s.trueNorthKm) * 180 / PI;
        // Folds the difference into -180 to 180, so a reading of 359 against a true 2 counts as
        // -3, not 357.
        turn = std::remainder(turn, 360);
        distance2 += off * off, bearing2 += turn * turn, ++n;
    }
    // Stops here on too few strikes, before the divisions by n.
    ASSERT_GT(n, 1000);
    // The root mean square is taken about zero, so a steady bias would raise it as well as
    // scatter.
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
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(truth.rfind(header, 0), 0u);
    EXPECT_NE(truth.find(",ground,"), std::string::npos);
    EXPECT_NE(truth.find(",cloud,"), std::string::npos);
    EXPECT_FALSE(ReadFileBytes("truth-cells.csv").empty());
}

} // namespace
