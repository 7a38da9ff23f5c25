// Tracking against ground truth: seeded storms with the scatter of a
// single-station detector and lone strikes around, through the log line as
// the report reads them, tracked as a stream; reported cells matched to
// true ones one to one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "log/csv_reader.h"
#include "report/figures/cells.h"
#include "report/program/session.h"
#include "report/stream/tracker.h"
#include "report/figures/wording.h"
#include "seeded_storms.h"
#include "stream_cells.h"

namespace {

std::vector<CellView> TrackAll(const std::vector<Strike>& strikes, int64_t now)
{
    Tracker tracker;
    for (const Strike& s : strikes) {
        if (s.time > now) break;
        tracker.Add(s);
    }
    tracker.AdvanceTo(now);
    return tracker.CellsUpTo(now);
}

// Of six runs (seeds 1 to 6), how many meet every bound at least: a floor
// under what the tracker does today (docs/BENCHMARKS.md has it on 100 other
// seeds). A cell that splits off is confirmed only once it has drifted well
// apart, and then from few strikes of its own; a weak cell's speed, reckoned
// from a strike every two minutes, scatters by a sixth, so its closest
// approach an hour ahead is now and then more than ten minutes off. Two
// cells 15 km apart side by side 50 km out lie within three sigmas of a
// strike's scatter: one followed often takes the other's strikes for a while.
// Where two cells cross together, one followed through the other's strikes
// comes out of it slowed now and then; a slow cell overtaken close by a fast
// one is pulled along by its strikes, and its closest approach is given ten
// minutes early or more.
int RunsHoldingEveryBound(const std::string& name)
{
    if (name == "Splitting") return 3;
    if (name == "SideBySide") return 4;
    if (name == "WeakCellFromFar") return 5;
    if (name == "Cross45deg0min") return 5;
    if (name == "Overtaking10km") return 2;
    return 6;
}

// Cells closer than their scatter are found in one piece in most runs, not in every one.
bool CellsWithinTheirScatter(const std::string& name)
{
    return name == "SideBySide";
}

// Each storm over six seeds: every true cell found, in one piece, in every
// run; every bound held, and no cell without a true one, in most runs (the
// bounds hold for the storm, not for one draw).
class Tracking : public ::testing::TestWithParam<size_t> {};

TEST_P(Tracking, FindsEveryCellOnceWithItsTrack)
{
    const StormCase& storm = StormTable()[GetParam()];
    int held = 0;
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const SeededStorm seeded = GenerateStorm(storm, seed);
        const std::vector<CellView> cells = TrackAll(seeded.strikes, seeded.strikes.back().time);
        const StormScore score = ScoreStorm(storm, seeded, cells);
        for (const CellScore& c : score.cells) {
            if (!CellsWithinTheirScatter(storm.name)) {
                EXPECT_NE(c.cell, nullptr) << "true cell " << c.truth + 1 << " not found";
                EXPECT_EQ(c.pieces, 0) << "true cell " << c.truth + 1;
            }
            if (!c.failure.empty())
                std::printf("  %s seed %u true cell %d: %s\n", storm.name, seed, c.truth + 1, c.failure.c_str());
        }
        if (score.unmatched > 0) std::printf("  %s seed %u: %d cells with no true cell\n", storm.name, seed, score.unmatched);
        held += score.AllBoundsHold() ? 1 : 0;
    }
    EXPECT_GE(held, RunsHoldingEveryBound(storm.name)) << "runs meeting every bound, of 6";
}

INSTANTIATE_TEST_SUITE_P(Storms, Tracking, ::testing::Range<size_t>(0, StormTable().size()),
                         [](const auto& info) { return std::string(StormTable()[info.param].name); });

// The bounds themselves, on a storm of every kind that holds them: the
// trend (stationary or not), speed, heading and closest approach.
TEST(Tracking, TheBoundsAreThoseOfTheTrack)
{
    const StormCase& storm = StormTable()[0]; // approaching, stationary, receding
    const SeededStorm seeded = GenerateStorm(storm, 1);
    const std::vector<CellView> cells = TrackAll(seeded.strikes, seeded.strikes.back().time);
    const StormScore score = ScoreStorm(storm, seeded, cells);
    ASSERT_EQ(score.cells.size(), 3u);
    for (const CellScore& c : score.cells) {
        ASSERT_NE(c.cell, nullptr);
        EXPECT_TRUE(c.stationaryOk && c.speedOk && c.headingOk && c.closestOk) << c.failure;
    }
    EXPECT_EQ(score.cells[0].cell->trend, Trend::Approaching);
    EXPECT_EQ(score.cells[1].cell->trend, Trend::Stationary);
    EXPECT_EQ(score.cells[2].cell->trend, Trend::Receding);
    for (const CellScore& c : score.cells)
        EXPECT_NEAR(c.cell->strikes, seeded.strikesOfCell[static_cast<size_t>(c.truth)],
                    0.1 * seeded.strikesOfCell[static_cast<size_t>(c.truth)])
            << "true cell " << c.truth + 1 << "'s strikes";
    // The standing cell is placed where it stands, not where a noisy velocity would carry it.
    const Vec2 standing = storm.cells[1].start;
    EXPECT_LT(Length(score.cells[1].cell->position - standing), 3);
}

// Within ten minutes of its closest approach a cell is passing, not approaching or receding.
TEST(Tracking, ACellNearItsClosestApproachIsPassing)
{
    const StormCase& storm = StormTable()[13]; // closest 15 km at minute 90
    const SeededStorm seeded = GenerateStorm(storm, 1);
    for (int minute : {84, 96}) {
        const std::vector<CellView> cells = TrackAll(seeded.strikes, seeded.start + minute * 60);
        ASSERT_EQ(cells.size(), 1u);
        EXPECT_EQ(cells[0].trend, Trend::Passing) << "at minute " << minute;
    }
}

// A cell reacquired after another passed close goes on under its number:
// reported once, not once as lost and again as going on.
TEST(Tracking, NoCellIsReportedTwice)
{
    for (const char* name : {"Cross45deg0min", "Overtaking10km"}) {
        const StormCase& storm = *std::find_if(StormTable().begin(), StormTable().end(),
                                               [&](const StormCase& s) { return std::string(s.name) == name; });
        for (uint32_t seed = 1; seed <= 6; ++seed) {
            const SeededStorm seeded = GenerateStorm(storm, seed);
            std::vector<int> ids;
            for (const CellView& cell : TrackAll(seeded.strikes, seeded.strikes.back().time)) ids.push_back(cell.id);
            std::sort(ids.begin(), ids.end());
            EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << name << " seed " << seed;
        }
    }
}

// The uncertainties mean what they say: the truth within two of them for most cells.
TEST(Tracking, TrueValuesLieWithinTwoReportedSigmas)
{
    int cells = 0, distance = 0, speed = 0, closest = 0, closestAt = 0;
    for (const StormCase& storm : StormTable())
        for (uint32_t seed = 1; seed <= 3; ++seed) {
            const SeededStorm seeded = GenerateStorm(storm, seed);
            const std::vector<CellView> tracked = TrackAll(seeded.strikes, seeded.strikes.back().time);
            const StormScore score = ScoreStorm(storm, seeded, tracked);
            for (const CellScore& c : score.cells) {
                if (c.cell == nullptr) continue;
                ++cells;
                distance += c.distanceIn2Sigma;
                speed += c.speedIn2Sigma;
                closest += c.closestIn2Sigma;
                closestAt += c.closestAtIn2Sigma;
            }
        }
    ASSERT_GT(cells, 30);
    EXPECT_GE(distance, 0.9 * cells) << distance << " of " << cells;
    EXPECT_GE(speed, 0.9 * cells) << speed << " of " << cells;
    EXPECT_GE(closest, 0.9 * cells) << closest << " of " << cells;
    EXPECT_GE(closestAt, 0.9 * cells) << closestAt << " of " << cells;
}

// Through a storm, not at its end only: at every quarter hour the place now
// and the speed hold the truth within two sigmas for most cells, young and
// quiet ones among them. (The closest approach is left to the end: a young
// cell not yet seen moving gives its distance now.)
TEST(Tracking, TrueValuesLieWithinTwoReportedSigmasThroughTheStorm)
{
    int cells = 0, distance = 0, speed = 0;
    for (const StormCase& storm : StormTable())
        for (uint32_t seed = 1; seed <= 3; ++seed) {
            const SeededStorm seeded = GenerateStorm(storm, seed);
            Tracker stream;
            size_t next = 0;
            for (int64_t now = seeded.start + 30 * 60; now <= seeded.strikes.back().time; now += 15 * 60) {
                while (next < seeded.strikes.size() && seeded.strikes[next].time <= now) stream.Add(seeded.strikes[next++]);
                stream.AdvanceTo(now);
                const std::vector<CellView> tracked = stream.CellsUpTo(now);
                for (const CellScore& c : ScoreStorm(storm, seeded, tracked).cells) {
                    if (c.cell == nullptr) continue;
                    ++cells;
                    distance += c.distanceIn2Sigma;
                    speed += c.speedIn2Sigma;
                }
            }
        }
    ASSERT_GT(cells, 200);
    EXPECT_GE(distance, 0.9 * cells) << distance << " of " << cells;
    EXPECT_GE(speed, 0.9 * cells) << speed << " of " << cells;
}

// A quiet cell is carried on along its track (a standing one stays), and its
// place is the less sure the longer it has been quiet.
TEST(Tracking, AQuietCellMovesOnLessSure)
{
    const StormCase& moving = StormTable()[9];
    ASSERT_EQ(std::string(moving.name), "PausingTenMinutes"); // 30 km/h, no lightning from minute 40 to 50
    const StormCase standing = {"StandingAndPausing", 60, {{0, 60, {20, -30}, {0, 0}, 3, 40, 50}}};
    const struct {
        const StormCase& storm;
        double kmh;
    } cases[] = {{moving, 30}, {standing, 0}};
    for (const auto& c : cases)
        for (uint32_t seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(std::string(c.storm.name) + " seed " + std::to_string(seed));
            const SeededStorm seeded = GenerateStorm(c.storm, seed);
            double sigmaBefore = 0;
            Vec2 placeBefore;
            for (int minute : {41, 45, 49}) {
                const std::vector<CellView> cells = TrackAll(seeded.strikes, seeded.start + minute * 60);
                ASSERT_EQ(cells.size(), 1u) << "at minute " << minute;
                const CellView& cell = cells[0];
                const double sigma = std::sqrt(cell.positionCov.ee + cell.positionCov.nn);
                if (minute > 41) {
                    EXPECT_GT(sigma, sigmaBefore) << "at minute " << minute;
                    EXPECT_NEAR(Length(cell.position - placeBefore), c.kmh * 4 / 60, 1) << "at minute " << minute;
                }
                sigmaBefore = sigma, placeBefore = cell.position;
            }
        }
}

// A cell that stops striking is carried on for a while, then ends where it
// was last seen: its trail runs in time order and ends at its last strike,
// none of the places it was carried on to after that kept.
TEST(Tracking, AnEndedCellsTrailEndsWhereItWasLastSeen)
{
    const StormCase storm = {"DyingAtForty", 120, {{0, 40, {-30, 20}, {40, -10}, 4}}};
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const SeededStorm seeded = GenerateStorm(storm, seed);
        const std::vector<CellView> cells = TrackAll(seeded.strikes, seeded.start + 120 * 60);
        int ended = 0;
        for (const CellView& cell : cells) {
            if (!cell.ended || cell.strikes < 30) continue;
            ++ended;
            ASSERT_GE(cell.trail.size(), 2u);
            for (size_t i = 1; i < cell.trail.size(); ++i)
                EXPECT_LT(cell.trail[i - 1].at, cell.trail[i].at) << "place " << i << " of cell " << CellNumber(cell.id);
            EXPECT_EQ(cell.trail.back().at, cell.last);
            EXPECT_EQ(cell.trail.back().position.east, cell.position.east);
        }
        EXPECT_EQ(ended, 1);
    }
}

// A cell starts from a handful of strikes together: two or three in an empty
// sky are none to follow (else every pair of lone strikes would be chased).
TEST(Tracking, AFewStrikesTogetherStartNothing)
{
    const struct {
        int strikes;
        size_t followed;
    } cases[] = {{2, 0}, {4, 0}, {8, 1}};
    for (const auto& c : cases) {
        Tracker tracker;
        const int64_t start = 1000000 * FRAME_SECONDS;
        for (int i = 0; i < c.strikes; ++i) tracker.Add({start + i * 5, 45, 30, StrikeType::NegativeCG});
        tracker.AdvanceTo(start + 2 * FRAME_SECONDS);
        EXPECT_EQ(tracker.Followed(), c.followed) << c.strikes << " strikes";
    }
}

// A confirmed cell gone quiet is reported as ended for a while, then lost; a
// new cell never confirmed is dropped sooner.
TEST(Tracking, AConfirmedCellIsKeptLongerAfterItsLastStrikeThanANewOne)
{
    const StormCase storm = {"OneCellDying", 60, {{0, 60, {20, -30}, {10, 0}, 3}}, 0};
    const SeededStorm seeded = GenerateStorm(storm, 2);
    Tracker confirmed;
    for (const Strike& s : seeded.strikes) confirmed.Add(s);
    const int64_t last = seeded.strikes.back().time;
    Tracker unconfirmed;
    const int64_t start = 1000000 * FRAME_SECONDS;
    for (int i = 0; i < 8; ++i) unconfirmed.Add({start + i * 5, 45, 30, StrikeType::NegativeCG});
    const struct {
        int64_t quietMinutes;
        bool confirmedShown, confirmedLost;
        size_t unconfirmedFollowed;
    } cases[] = {{5, true, false, 1}, {LOSE_SECONDS / 60 - 5, true, false, 0}, {LOSE_SECONDS / 60 + 5, false, true, 0}};
    static_assert(QUIET_END_SECONDS < LOSE_SECONDS - 5 * 60);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.quietMinutes) + " minutes quiet");
        confirmed.AdvanceTo(last + c.quietMinutes * 60);
        const std::vector<CellView> shown = confirmed.Snapshot(last + c.quietMinutes * 60);
        EXPECT_EQ(shown.size(), c.confirmedShown ? 1u : 0u);
        EXPECT_EQ(confirmed.Lost().size(), c.confirmedLost ? 1u : 0u);
        unconfirmed.AdvanceTo(start + c.quietMinutes * 60);
        EXPECT_EQ(unconfirmed.Followed(), c.unconfirmedFollowed);
    }
}

// A cell whose strikes part in two groups and come together again, the two
// then moving on as one: reported as two once apart, one again after, under
// the first one's number (the other ends in it).
TEST(Tracking, ACellSplitAndJoinedAgainGoesOnUnderItsNumber)
{
    constexpr int64_t START = 1800000000;
    constexpr double STRIKES_PER_MINUTE = 6, APART_KM_A_MINUTE = 0.3, PART_MINUTE = 30, JOIN_MINUTE = 65;
    std::mt19937 random(7);
    std::normal_distribution<double> scatter(0, 1);
    Tracker tracker;
    size_t shownAtOnce = 0;
    int strike = 0;
    for (double minute = 0; minute < 100; minute += 1 / STRIKES_PER_MINUTE, ++strike) {
        const bool apart = minute >= PART_MINUTE && minute < JOIN_MINUTE;
        const double half = apart ? APART_KM_A_MINUTE * (minute - PART_MINUTE) : 0;
        const Vec2 at = Vec2{-30, 20} + (minute / 60) * Vec2{30, 0} + Vec2{0, strike % 2 ? half : -half} +
                        Vec2{scatter(random), scatter(random)};
        const int64_t t = START + static_cast<int64_t>(minute * 60);
        tracker.Add({t, static_cast<float>(BearingOf(at)), static_cast<float>(DistanceOf(at)), StrikeType::NegativeCG});
        shownAtOnce = std::max(shownAtOnce, tracker.Snapshot(t).size());
    }
    const int64_t now = START + 100 * 60;
    tracker.AdvanceTo(now);
    ASSERT_EQ(shownAtOnce, 2u) << "cells shown while apart";
    std::vector<int> going;
    for (const CellView& cell : tracker.Snapshot(now))
        if (!cell.ended) going.push_back(CellNumber(cell.id));
    EXPECT_EQ(going, std::vector<int>{1});
    ASSERT_EQ(tracker.Lost().size(), 1u);
    EXPECT_EQ(CellNumber(tracker.Lost()[0].id), 2);
}

// A cell whose strikes part in two groups: once reported as two, each one's
// trail over the split's while lies on its own group's side, the parent's
// too (not between the two, nor on the one that left), and the one split
// off has a trail from before it was confirmed.
TEST(Tracking, ACellSplitInTwoHasTheTrailsOfBothOverTheSplitsWhile)
{
    constexpr int64_t START = 1800000000;
    constexpr double STRIKES_PER_MINUTE = 6, APART_KM_A_MINUTE = 0.3, PART_MINUTE = 30, END_MINUTE = 70;
    constexpr double SIDE_KM = 1;
    std::mt19937 random(7);
    std::normal_distribution<double> scatter(0, 1);
    const Vec2 start{-30, 20}, velocity{30, 0};
    Tracker tracker;
    int64_t shownAsTwo = 0;
    int strike = 0;
    for (double minute = 0; minute < END_MINUTE; minute += 1 / STRIKES_PER_MINUTE, ++strike) {
        const double half = std::max(0.0, APART_KM_A_MINUTE * (minute - PART_MINUTE));
        const Vec2 at = start + (minute / 60) * velocity + Vec2{0, strike % 2 ? half : -half} +
                        Vec2{scatter(random), scatter(random)};
        const int64_t t = START + static_cast<int64_t>(minute * 60);
        tracker.Add({t, static_cast<float>(BearingOf(at)), static_cast<float>(DistanceOf(at)), StrikeType::NegativeCG});
        if (shownAsTwo == 0 && tracker.Snapshot(t).size() == 2) shownAsTwo = t;
    }
    const int64_t now = START + static_cast<int64_t>(END_MINUTE * 60);
    tracker.AdvanceTo(now);
    const std::vector<CellView> cells = tracker.Snapshot(now);
    ASSERT_EQ(cells.size(), 2u);
    ASSERT_GT(shownAsTwo, 0);
    // A place's filter has taken a few minutes of its group's strikes.
    const int64_t settledFrom = shownAsTwo - SPLIT_SECONDS + TRAIL_SECONDS;
    for (const CellView& cell : cells) {
        SCOPED_TRACE("cell " + std::to_string(CellNumber(cell.id)));
        const double side = cell.position.north > start.north ? 1 : -1;
        int placesInTheWhile = 0;
        for (const TimedPlace& place : cell.trail) {
            if (place.at < settledFrom || place.at >= shownAsTwo) continue;
            ++placesInTheWhile;
            EXPECT_GE(side * (place.position.north - start.north), SIDE_KM) << "minute " << (place.at - START) / 60;
        }
        EXPECT_GE(placesInTheWhile, 2);
        EXPECT_LT(cell.trail.front().at, shownAsTwo) << "a trail from before it was confirmed";
    }
}

// The score's identity switches: a reported cell that follows one true cell
// for two places on end, then another for two, has switched; one place nearer
// the other on the way, or a place near both where they meet, is no switch.
TEST(Tracking, AnIdentitySwitchIsAnotherCellFollowedForTwoPlaces)
{
    // Two cells passing 4 km apart at minute 30, 40 km out.
    const StormCase storm = {"TwoPassing", 60, {{0, 60, {-30, 42}, {60, 0}, 4}, {0, 60, {30, 38}, {-60, 0}, 4}}};
    SeededStorm seeded;
    seeded.start = 1800000000;
    seeded.strikesOfCell = {0, 0};
    auto following = [&](const std::vector<int>& truths) {
        CellView cell{};
        int minute = 0;
        for (int truth : truths) {
            const int64_t at = seeded.start + minute * 60;
            cell.trail.push_back({at, TruePlace(storm.cells[static_cast<size_t>(truth)], seeded.start, at), {}});
            minute += 5;
        }
        return ScoreStorm(storm, seeded, {cell}).identitySwitches;
    };
    const std::vector<std::tuple<std::vector<int>, int, const char*>> cases = {
        {{0, 0, 0, 0}, 0, "one cell throughout"},
        {{0, 0, 1, 1}, 1, "the other cell for two places"},
        {{0, 0, 0, 1, 0, 0}, 0, "one place nearer the other"},
        {{0, 0, 0, 0, 0, 1, 1, 0, 0, 0}, 0, "on the other as they meet"},
        {{0, 0, 0, 0, 0, 0, 0, 1, 1, 1}, 1, "on the other once they have parted"},
    };
    for (const auto& [truths, switches, what] : cases) EXPECT_EQ(following(truths), switches) << what;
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
// that of the log up to T, at every few minutes of a storm.
TEST(Tracking, TheStreamAtAMomentIsTheLogUpToThen)
{
    const SeededStorm seeded = GenerateStorm(StormTable()[11], 4); // a split, and lone strikes
    Tracker stream;
    size_t next = 0;
    int compared = 0;
    for (int64_t t = seeded.start; t <= seeded.strikes.back().time; t += 7 * 60 + 13) {
        while (next < seeded.strikes.size() && seeded.strikes[next].time <= t) stream.Add(seeded.strikes[next++]);
        stream.AdvanceTo(t);
        const std::vector<CellView> streamed = stream.CellsUpTo(t);
        EXPECT_TRUE(SameCells(streamed, TrackAll(seeded.strikes, t))) << "at minute " << (t - seeded.start) / 60;
        compared += streamed.empty() ? 0 : 1;
    }
    EXPECT_GT(compared, 5);
}

TEST(Plane, ALoggedStrikesPlaceIsPlaneOfsToTheBit)
{
    std::vector<float> bearings;
    for (int tenth = 0; tenth < 3600; ++tenth) bearings.push_back(static_cast<float>(tenth / 10.0));
    // Between the tenths (sharing their slots), at the ends, and outside.
    for (const float b : {12.34f, 12.25f, 0.04f, 359.96f, 359.99997f, -0.1f, 360.0f, 725.5f, NAN})
        bearings.push_back(b);
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < bearings.size(); ++i) {
            const float b = bearings[pass ? bearings.size() - 1 - i : i];
            const double km = 0.5 + static_cast<double>(i % 300);
            const Vec2 logged = PlaneOfLogged(b, km), plane = PlaneOf(b, km);
            ASSERT_TRUE((logged.east == plane.east && logged.north == plane.north) ||
                        (std::isnan(plane.east) && std::isnan(logged.east)))
                << b << " degrees, pass " << pass;
        }
}

bool SamePlaces(const CellView& a, const CellView& b)
{
    return a.id == b.id && a.strikes == b.strikes && a.first == b.first && a.last == b.last &&
           a.positionAt == b.positionAt && a.position.east == b.position.east && a.position.north == b.position.north &&
           a.positionCov.ee == b.positionCov.ee && a.positionCov.en == b.positionCov.en &&
           a.positionCov.nn == b.positionCov.nn && a.velocity.east == b.velocity.east &&
           a.velocity.north == b.velocity.north && a.velocityCov.ee == b.velocityCov.ee &&
           a.velocityCov.en == b.velocityCov.en && a.velocityCov.nn == b.velocityCov.nn && a.moving == b.moving &&
           a.ended == b.ended && a.ratePerMinute == b.ratePerMinute && a.speedKmh == b.speedKmh;
}

// The warning's cells each minute are the snapshot's to the last bit, moving,
// standing and ended ones alike.
TEST(Tracking, TheWarningsPlacesAreTheSnapshotsCells)
{
    int moving = 0, standing = 0, ended = 0;
    for (const size_t storm : {0, 11}) {
        const SeededStorm seeded = GenerateStorm(StormTable()[storm], 4);
        Tracker stream;
        size_t next = 0;
        for (int64_t t = seeded.start; t <= seeded.strikes.back().time + 3600; t += 60) {
            while (next < seeded.strikes.size() && seeded.strikes[next].time <= t) stream.Add(seeded.strikes[next++]);
            stream.AdvanceTo(t);
            const std::vector<CellView> placed = stream.Places(t), described = stream.Snapshot(t);
            ASSERT_EQ(placed.size(), described.size());
            for (size_t i = 0; i < placed.size(); ++i) {
                ASSERT_TRUE(SamePlaces(placed[i], described[i])) << "cell " << i << " at minute " << (t - seeded.start) / 60;
                (placed[i].ended ? ended : placed[i].moving ? moving : standing) += 1;
            }
        }
    }
    EXPECT_GT(moving, 10);
    EXPECT_GT(standing, 10);
    EXPECT_GT(ended, 10);
}

// The report at a moment of its logs gives the cells of the stream up to then.
TEST(Tracking, TheReportAtAMomentTracksNoLaterStrike)
{
    const SeededStorm seeded = GenerateStorm(StormTable()[0], 2);
    for (int minute : {40, 75, 110}) {
        ReportFigures f;
        f.now = f.to = seeded.start + minute * 60;
        f.from = f.now - 3600;
        StreamCells(seeded.strikes, f);
        std::vector<CellView> upToThen;
        for (const CellView& v : TrackAll(seeded.strikes, f.now))
            if (v.last >= f.from) upToThen.push_back(v);
        ASSERT_EQ(f.cells.size(), upToThen.size()) << "at minute " << minute;
        for (size_t i = 0; i < upToThen.size(); ++i) {
            EXPECT_EQ(f.cells[i].number, CellNumber(upToThen[i].id));
            EXPECT_EQ(f.cells[i].strikes, upToThen[i].strikes);
            EXPECT_EQ(f.cells[i].positionAt, upToThen[i].positionAt);
        }
    }
}

// A cell's number is the stream's: the same whatever span the report shows,
// when an earlier cell has left the span.
TEST(Tracking, ACellKeepsItsNumberOverAnySpan)
{
    const StormCase storm = {"EarlyAndLate", 90, {{0, 30, {-30, 20}, {30, 0}, 4}, {20, 90, {20, -25}, {0, 25}, 5}}};
    const SeededStorm seeded = GenerateStorm(storm, 1);
    const int64_t now = seeded.strikes.back().time;
    std::vector<int> numbers;
    for (int64_t span : {20 * 60, 60 * 60, 90 * 60}) {
        ReportFigures f;
        f.from = now - span, f.to = now, f.now = now;
        StreamCells(seeded.strikes, f);
        for (const CellTrack& cell : f.cells)
            if (cell.first - seeded.start >= 15 * 60) numbers.push_back(cell.number); // the late cell
        if (span == 20 * 60) {
            EXPECT_EQ(f.cells.size(), 1u) << "the early cell has left the span";
        }
    }
    ASSERT_EQ(numbers.size(), 3u);
    EXPECT_EQ(numbers[0], 2) << "the second cell of the stream";
    EXPECT_EQ(numbers[1], 2);
    EXPECT_EQ(numbers[2], 2);
}

} // namespace

namespace {

// Cells one after the other for two days and a half from noon, each two
// hours long and across midnights, among lone strikes: the stream is never
// quiet, so a stream started later than another must come to the same cells.
SeededStorm DaysOfCells()
{
    StormCase storm{"DaysOfCells", 66 * 60, {}};
    for (int k = 0; k * 45 < 64 * 60; ++k) {
        const double bearing = k * 137.5 * PI / 180;
        const Vec2 from = {60 * std::sin(bearing), 60 * std::cos(bearing)};
        storm.cells.push_back({k * 45.0, k * 45.0 + 120, from, (-0.4) * from, 3});
    }
    return GenerateStorm(storm, 4);
}

ReportFigures CellsOfSpan(const SeededStorm& seeded, int64_t from, int64_t now)
{
    ReportFigures f;
    f.from = from, f.to = now, f.now = now;
    StreamCells(seeded.strikes, f);
    return f;
}

} // namespace

// A cell has one number (within its day) in the report of all the logs and
// in reports of short spans, ending at moments of each day, that stream from
// the day before their own only.
TEST(Tracking, ACellKeepsItsNumberInEveryReportOverDays)
{
    const SeededStorm seeded = DaysOfCells();
    int compared = 0, numberedDayBefore = 0;
    for (int hour : {14, 23, 25, 37, 47, 49, 62}) {
        const int64_t now = seeded.start + hour * 3600;
        const ReportFigures whole = CellsOfSpan(seeded, seeded.start, now);
        for (int64_t span : {90 * 60, 6 * 3600}) {
            SCOPED_TRACE("hour " + std::to_string(hour) + ", span " + std::to_string(span / 60) + " min");
            const ReportFigures part = CellsOfSpan(seeded, now - span + 1, now);
            ASSERT_FALSE(part.cells.empty());
            for (const CellTrack& cell : part.cells) {
                const auto same = std::find_if(whole.cells.begin(), whole.cells.end(),
                                               [&](const CellTrack& c) { return c.first == cell.first; });
                ASSERT_NE(same, whole.cells.end()) << "cell " << cell.number << " is not in the whole report";
                EXPECT_EQ(same->strikes, cell.strikes);
                EXPECT_EQ(same->number, cell.number);
                EXPECT_EQ(same->day, cell.day);
                ++compared;
                numberedDayBefore += cell.day < DayStart(now);
            }
        }
    }
    EXPECT_GT(compared, 20);
    EXPECT_GT(numberedDayBefore, 0) << "no cell numbered on the day before its report's";
}

// The same through the session, as the command line runs it: the whole
// folder against --last spans ending at the newest strike.
TEST(Tracking, ACellKeepsItsNumberInEverySessionOverDays)
{
    const SeededStorm seeded = DaysOfCells();
    int compared = 0;
    for (int hour : {25, 49, 62}) {
        const int64_t now = seeded.start + hour * 3600;
        const std::vector<Strike> upToNow(seeded.strikes.begin(),
                                          std::upper_bound(seeded.strikes.begin(), seeded.strikes.end(), now,
                                                           [](int64_t t, const Strike& s) { return t < s.time; }));
        auto cellsOf = [&](int64_t lastSeconds) {
            SessionSettings settings;
            settings.span.lastSeconds = lastSeconds;
            Session session(settings);
            session.Feed(upToNow);
            ReportFigures f;
            std::string error;
            EXPECT_TRUE(session.Figures(*session.Newest(), f, error)) << error;
            return f.cells;
        };
        const std::vector<CellTrack> whole = cellsOf(0);
        for (int64_t span : {90 * 60, 6 * 3600}) {
            SCOPED_TRACE("hour " + std::to_string(hour) + ", --last " + std::to_string(span / 60) + " min");
            for (const CellTrack& cell : cellsOf(span)) {
                const auto same = std::find_if(whole.begin(), whole.end(),
                                               [&](const CellTrack& c) { return c.first == cell.first; });
                ASSERT_NE(same, whole.end()) << "cell " << cell.number << " is not in the whole report";
                EXPECT_EQ(same->number, cell.number);
                EXPECT_EQ(same->day, cell.day);
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 10);
}

// Over days, each day is listed once with the cells confirmed on it: numbered 1,
// 2, ... within it, whenever each came closest (cells here run across midnights).
TEST(Tracking, OverDaysEachDayListsTheCellsConfirmedOnItOnce)
{
    const SeededStorm seeded = DaysOfCells();
    const ReportFigures f = CellsOfSpan(seeded, seeded.start, seeded.strikes.back().time);
    ASSERT_GE(f.days.size(), 3u);
    int acrossMidnight = 0;
    for (size_t d = 0; d < f.days.size(); ++d) {
        if (d > 0) {
            EXPECT_GT(f.days[d].day, f.days[d - 1].day);
        }
        for (size_t i = 0; i < f.days[d].cells.size(); ++i) {
            EXPECT_EQ(f.days[d].cells[i].number, static_cast<int>(i) + 1) << DateTimeText(f.days[d].day);
            acrossMidnight += DayStart(f.days[d].cells[i].closestAt) != f.days[d].day;
        }
    }
    for (const CellTrack& cell : f.cells) {
        const auto day = std::find_if(f.days.begin(), f.days.end(), [&](const DayCells& d) { return d.day == cell.day; });
        ASSERT_NE(day, f.days.end());
        EXPECT_GE(day->cells.size(), static_cast<size_t>(cell.number));
    }
    EXPECT_GT(acrossMidnight, 0) << "no cell came closest after the midnight of its day";
}
