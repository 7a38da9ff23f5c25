// Tracking against ground truth: seeded storms with the scatter of a
// single-station detector and lone strikes around, through the log line as
// the report reads them, tracked as a stream; reported cells matched to
// true ones one to one.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "report/cells.h"
#include "report/tracker.h"
#include "seeded_storms.h"

namespace {

std::vector<CellView> TrackAll(const std::vector<Strike>& strikes, int64_t now)
{
    Tracker tracker;
    for (const Strike& s : strikes) {
        if (s.time > now) break;
        tracker.Add(s);
    }
    tracker.AdvanceTo(now);
    return CellsUpTo(tracker, now);
}

// Storms whose cells come within the scatter of each other: the tracker
// finds each cell but does not yet keep their tracks apart (crossing paths,
// a merge, a split); their bounds are measured in docs/BENCHMARKS.md.
bool KnownMiss(const std::string& name)
{
    return name == "CrossingPaths" || name == "Merging" || name == "Splitting";
}

// Each storm over a few seeds: every true cell found, in one piece, in every
// run; every bound held in most runs (the bounds hold for the storm, not for one draw).
class Tracking : public ::testing::TestWithParam<size_t> {};

TEST_P(Tracking, FindsEveryCellOnceWithItsTrack)
{
    const StormCase& storm = StormTable()[GetParam()];
    int held = 0;
    const uint32_t seeds[] = {1, 2, 3};
    for (uint32_t seed : seeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const SeededStorm seeded = GenerateStorm(storm, seed);
        const StormScore score = ScoreStorm(storm, seeded, TrackAll(seeded.strikes, seeded.strikes.back().time));
        for (const CellScore& c : score.cells) {
            EXPECT_NE(c.cell, nullptr) << "true cell " << c.truth + 1 << " not found";
            EXPECT_EQ(c.pieces, 0) << "true cell " << c.truth + 1;
            if (!KnownMiss(storm.name) && !c.failure.empty())
                std::printf("  %s seed %u true cell %d: %s\n", storm.name, seed, c.truth + 1, c.failure.c_str());
        }
        if (!KnownMiss(storm.name)) EXPECT_EQ(score.unmatched, 0) << "cells with no true cell behind them";
        held += score.AllBoundsHold() ? 1 : 0;
    }
    if (!KnownMiss(storm.name)) EXPECT_GE(held, 2) << "runs meeting every bound, of 3";
}

INSTANTIATE_TEST_SUITE_P(Storms, Tracking, ::testing::Range<size_t>(0, StormTable().size()),
                         [](const auto& info) { return std::string(StormTable()[info.param].name); });

// The bounds themselves, on a storm of every kind that holds them: the
// trend (stationary or not), speed, heading and closest approach.
TEST(Tracking, TheBoundsAreThoseOfTheTrack)
{
    const StormCase& storm = StormTable()[0]; // approaching, stationary, receding
    const SeededStorm seeded = GenerateStorm(storm, 1);
    const StormScore score = ScoreStorm(storm, seeded, TrackAll(seeded.strikes, seeded.strikes.back().time));
    ASSERT_EQ(score.cells.size(), 3u);
    for (const CellScore& c : score.cells) {
        ASSERT_NE(c.cell, nullptr);
        EXPECT_TRUE(c.stationaryOk && c.speedOk && c.headingOk && c.closestOk) << c.failure;
    }
    EXPECT_EQ(score.cells[0].cell->trend, Trend::Approaching);
    EXPECT_EQ(score.cells[1].cell->trend, Trend::Stationary);
    EXPECT_EQ(score.cells[2].cell->trend, Trend::Receding);
}

// The uncertainties mean what they say: the truth within two of them for most cells.
TEST(Tracking, TrueValuesLieWithinTwoReportedSigmas)
{
    int cells = 0, distance = 0, speed = 0, closest = 0;
    for (const StormCase& storm : StormTable())
        if (!KnownMiss(storm.name))
            for (uint32_t seed = 1; seed <= 3; ++seed) {
            const SeededStorm seeded = GenerateStorm(storm, seed);
            const StormScore score = ScoreStorm(storm, seeded, TrackAll(seeded.strikes, seeded.strikes.back().time));
            for (const CellScore& c : score.cells) {
                if (c.cell == nullptr) continue;
                ++cells;
                distance += c.distanceIn2Sigma;
                speed += c.speedIn2Sigma;
                closest += c.closestIn2Sigma;
            }
        }
    ASSERT_GT(cells, 30);
    EXPECT_GE(distance, 0.9 * cells) << distance << " of " << cells;
    EXPECT_GE(speed, 0.9 * cells) << speed << " of " << cells;
    EXPECT_GE(closest, 0.9 * cells) << closest << " of " << cells;
}

TEST(Tracking, LoneStrikesMakeNoCell)
{
    for (double range : {150.0, 250.0}) {
        const SeededStorm seeded = GenerateStorm({"lone", 180, {}, 3, range}, 9);
        ASSERT_GT(seeded.strikes.size(), 300u);
        EXPECT_TRUE(TrackAll(seeded.strikes, seeded.strikes.back().time).empty()) << range << " km";
    }
}

bool SameCells(const std::vector<CellView>& a, const std::vector<CellView>& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].id != b[i].id || a[i].strikes != b[i].strikes || a[i].position.east != b[i].position.east ||
            a[i].position.north != b[i].position.north || a[i].closestAt != b[i].closestAt || a[i].ended != b[i].ended)
            return false;
    return true;
}

// The stream at a moment knows only what came before: its answer at T is
// that of the log cut at T, at every few minutes of a storm.
TEST(Tracking, TheStreamAtAMomentIsTheLogCutThere)
{
    const SeededStorm seeded = GenerateStorm(StormTable()[11], 4); // a split, and lone strikes
    Tracker stream;
    size_t next = 0;
    int compared = 0;
    for (int64_t t = seeded.start; t <= seeded.strikes.back().time; t += 7 * 60 + 13) {
        while (next < seeded.strikes.size() && seeded.strikes[next].time <= t) stream.Add(seeded.strikes[next++]);
        stream.AdvanceTo(t);
        const std::vector<CellView> streamed = CellsUpTo(stream, t);
        EXPECT_TRUE(SameCells(streamed, TrackAll(seeded.strikes, t))) << "at minute " << (t - seeded.start) / 60;
        compared += streamed.empty() ? 0 : 1;
    }
    EXPECT_GT(compared, 5);
}

// A cell's number is the stream's: the same whatever span the report shows.
TEST(Tracking, ACellKeepsItsNumberOverAnySpan)
{
    const SeededStorm seeded = GenerateStorm(StormTable()[2], 1); // a late cell beside a passing one
    const int64_t now = seeded.strikes.back().time;
    std::vector<int> numbers;
    for (int64_t span : {10 * 60, 30 * 60, 90 * 60}) {
        ReportFigures f;
        f.from = now - span, f.to = now, f.now = now;
        FindCells(seeded.strikes, f);
        ASSERT_FALSE(f.cells.empty()) << span;
        for (const CellTrack& cell : f.cells) {
            // The late cell, born 20 minutes in, north-moving.
            if (cell.first - seeded.start < 15 * 60) continue;
            numbers.push_back(cell.number);
        }
    }
    ASSERT_EQ(numbers.size(), 3u);
    EXPECT_EQ(numbers[0], numbers[1]);
    EXPECT_EQ(numbers[1], numbers[2]);
}

} // namespace
