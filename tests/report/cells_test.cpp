// Tracking against ground truth: seeded storms from gate-feed's generator,
// with the scatter of a single-station detector and lone strikes around,
// through the same decoding and log reading as Corvane's own strikes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "log/csv_log.h"
#include "log/csv_reader.h"
#include "report/cells.h"
#include "report/strikes.h"
#include "tools/gate_feed/feed_records.h"

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double NOON = 12 * 3600;

struct StormCase {
    const char* name;
    double minutes;
    std::vector<CellTruth> cells;
};

struct Generated {
    std::vector<Strike> strikes;
    std::vector<int> strikesOfCell;
    int64_t start;
};

// Every record goes through the CSV line and back, as the report reads it.
Generated Generate(const StormCase& storm, uint32_t seed)
{
    Storm generator(seed, storm.cells, 1.0, {0.25, 5, 2});
    Generated out;
    out.strikesOfCell.assign(storm.cells.size(), 0);
    for (double elapsed = 0; elapsed < storm.minutes * 60; elapsed += generator.NextGapMs() / 1000.0) {
        const ClockTime now = {2026, 6, 5, static_cast<uint32_t>(NOON + elapsed)};
        const GateRecord record = generator.NextStrike(now, elapsed);
        char line[CSV_LINE_SIZE];
        FormatCsvLine(DecodeRecord(record, 0), line);
        StrikeEvent event{};
        EXPECT_TRUE(ParseCsvLine(std::string(line, std::strlen(line) - 1), event)) << line;
        out.strikes.push_back(StrikeFromEvent(event, false));
        if (generator.LastCell() >= 0) ++out.strikesOfCell[static_cast<size_t>(generator.LastCell())];
    }
    StrikeEvent midnight{};
    midnight.year = 2026, midnight.month = 6, midnight.day = 5, midnight.hours = 12;
    out.start = LogTimeSeconds(midnight);
    return out;
}

// Where the true cell is at a log time, held within its life.
struct TruePlace {
    double east, north;
};
TruePlace TrueAt(const CellTruth& cell, int64_t start, int64_t time)
{
    const double seconds = std::clamp(static_cast<double>(time - start), cell.bornSeconds, cell.diesSeconds);
    const double hours = (seconds - cell.bornSeconds) / 3600;
    return {cell.eastKm + cell.eastKmh * hours, cell.northKm + cell.northKmh * hours};
}

double AngleBetween(double a, double b)
{
    const double d = std::fmod(std::fabs(a - b), 360);
    return d > 180 ? 360 - d : d;
}

// The reported cell nearest to where the true cell is at the reported
// cell's last strike, if within the scatter of a few strikes; a stray strike
// may join a cell for a while after it ends.
const CellTrack* Match(const std::vector<CellTrack>& cells, const CellTruth& truth, int64_t start)
{
    const CellTrack* best = nullptr;
    double bestKm = 0;
    for (const CellTrack& cell : cells) {
        const double first = static_cast<double>(cell.first - start), last = static_cast<double>(cell.last - start);
        if (last < truth.bornSeconds || first > truth.diesSeconds + NEIGHBOUR_SECONDS) continue;
        const TruePlace place = TrueAt(truth, start, cell.last);
        const double km = std::hypot(cell.eastKm - place.east, cell.northKm - place.north);
        const double allowed = std::max(8.0, 0.2 * std::hypot(place.east, place.north));
        if (km <= allowed && (best == nullptr || km < bestKm)) best = &cell, bestKm = km;
    }
    return best;
}

// Each storm with a few seeds: the bounds hold for the storm, not for one draw.
class Tracking : public ::testing::TestWithParam<std::tuple<StormCase, uint32_t>> {};

TEST_P(Tracking, FindsEveryCellAndItsTrack)
{
    const StormCase& storm = std::get<0>(GetParam());
    const Generated generated = Generate(storm, std::get<1>(GetParam()));
    const int64_t now = generated.strikes.back().time;
    const std::vector<CellTrack> cells = FindCells(generated.strikes, now);

    for (size_t i = 0; i < storm.cells.size(); ++i) {
        const CellTruth& truth = storm.cells[i];
        if (generated.strikesOfCell[i] < 30) continue;
        SCOPED_TRACE("true cell " + std::to_string(i + 1));
        const CellTrack* cell = Match(cells, truth, generated.start);
        ASSERT_NE(cell, nullptr) << "not found";
        const double speed = std::hypot(truth.eastKmh, truth.northKmh);
        if (speed == 0) {
            EXPECT_EQ(cell->trend, Trend::Stationary) << cell->speedKmh << " km/h";
            continue;
        }
        EXPECT_NE(cell->trend, Trend::Stationary);
        EXPECT_NEAR(cell->speedKmh, speed, std::max(0.2 * speed, 5.0));
        const double heading = std::atan2(truth.eastKmh, truth.northKmh) * 180 / PI;
        EXPECT_LE(AngleBetween(cell->headingDeg, heading), 20) << cell->headingDeg << " against " << heading;

        // The true closest approach, from the cell's birth on, as reported.
        const double e = truth.eastKm, n = truth.northKm, ve = truth.eastKmh, vn = truth.northKmh;
        const double hours = std::max(0.0, -(e * ve + n * vn) / (speed * speed));
        const double closest = std::hypot(e + ve * hours, n + vn * hours);
        const double closestAt = static_cast<double>(generated.start) + truth.bornSeconds + hours * 3600;
        EXPECT_NEAR(cell->closestKm, closest, 5);
        EXPECT_NEAR(static_cast<double>(cell->closestAt), closestAt, 600);
    }
    for (const CellTrack& cell : cells) {
        bool behind = false;
        for (const CellTruth& truth : storm.cells) behind |= Match({cell}, truth, generated.start) != nullptr;
        EXPECT_TRUE(behind) << "cell " << cell.number << " at " << cell.distanceKm << " km "
                            << cell.bearingDeg << " deg has no true cell behind it";
    }
}

// {born s, dies s, east km, north km, east km/h, north km/h, strikes a minute}
const StormCase STORMS[] = {
    {"ApproachingStationaryReceding", 120,
     {{0, 7200, -110, 15, 40, 0, 4}, {0, 7200, 30, -40, 0, 0, 3}, {0, 7200, 10, 15, 21, 21, 4}}},
    {"OverheadAndFast", 90,
     {{0, 5400, 0, -60, 0, 40, 5}, {0, 5400, -80, 60, 80, 0, 4}}},
    {"PassingNowAndALateCell", 60,
     {{0, 3600, -40, 20, 40, 0, 5}, {1200, 3600, 20, -25, 0, 25, 6}}},
    {"ASmallShowerBesideACell", 60,
     {{1800, 2700, 25, 25, 0, 0, 3}, {0, 3600, -40, -30, 30, 0, 5}}},
    {"FastHeadOnAndMovingOff", 75,
     {{0, 4500, -70, -70, 56.6, 56.6, 4}, {0, 4500, 30, 20, 20, 15, 5}}},
};

INSTANTIATE_TEST_SUITE_P(Storms, Tracking, ::testing::Combine(::testing::ValuesIn(STORMS), ::testing::Values(1u, 2u, 3u)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_seed" +
                                    std::to_string(std::get<1>(info.param));
                         });

TEST(Tracking, LoneStrikesMakeNoCell)
{
    const Generated generated = Generate({"lone", 120, {}}, 9);
    ASSERT_GT(generated.strikes.size(), 100u);
    EXPECT_TRUE(FindCells(generated.strikes, generated.strikes.back().time).empty());
}

} // namespace
