#include "seeded_storms.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include "gate/gate_record.h"
#include "log/csv_log.h"
#include "log/csv_reader.h"
#include "tools/gate_feed/detector.h"

namespace {

constexpr uint32_t NOON = 12 * 3600;
constexpr double NOISE_SHARE = 0.05, GROUND_SHARE = 0.25;
// The scatter the storms are drawn with: a quarter of the distance, 5 degrees, a cell 2 km across.
constexpr double DISTANCE_FRACTION = 0.25, BEARING_DEGREES = 5, CELL_SPREAD = 2;

struct Drawn {
    double seconds;
    Vec2 at;
    int cell; // -1 lone
    bool noise;
};

// The times of a Poisson process of rate a minute over [from, to) minutes, as seconds.
void DrawTimes(std::mt19937& random, double rate, double from, double to, std::vector<double>& out)
{
    if (rate <= 0) return;
    std::exponential_distribution<double> gap(rate);
    for (double t = from + gap(random); t < to; t += gap(random)) out.push_back(t * 60);
}

Strike ThroughTheLog(std::mt19937& random, const Drawn& d)
{
    std::normal_distribution<double> normal(0, 1);
    std::uniform_real_distribution<double> unit(0, 1);
    GateRecord r{};
    r.sequence = 1;
    r.year = 2026, r.month = 6, r.day = 5;
    r.timeOfDay = NOON + static_cast<uint32_t>(d.seconds);
    if (d.noise) {
        r.kind = -1;
    } else {
        r.kind = unit(random) < GROUND_SHARE ? 0 : 1;
        r.polarity = unit(random) < 0.5 ? 1 : 0;
        const Vec2 p = d.at + Vec2{normal(random) * CELL_SPREAD, normal(random) * CELL_SPREAD};
        const DetectorReading read =
            ReadStrike(p, {DISTANCE_FRACTION, BEARING_DEGREES}, [&] { return normal(random); });
        r.direction10 = read.direction10;
        r.distanceKm = read.distanceKm;
    }
    char line[CSV_LINE_SIZE];
    FormatCsvLine(DecodeRecord(r, 0), line);
    StrikeEvent event{};
    ParseCsvLine(std::string(line, std::strlen(line) - 1), event);
    return StrikeFromEvent(event, false);
}

double AngleBetween(double a, double b)
{
    const double d = std::fmod(std::fabs(a - b), 360);
    return d > 180 ? 360 - d : d;
}

double AllowedKm(Vec2 place)
{
    return std::max(8.0, 0.2 * DistanceOf(place));
}

// The true cell nearest the reported place at t, among those alive then (a few
// minutes' grace); none when another lies nearly as near, or near enough to be
// matched too (where two cells meet, closer than the strikes' scatter tells
// them apart, a place belongs to neither).
int NearestTruth(const StormCase& storm, const SeededStorm& seeded, const TimedPlace& place)
{
    int best = -1;
    double bestKm = 0, secondKm = 1e9;
    for (size_t k = 0; k < storm.cells.size(); ++k) {
        const TrueCell& truth = storm.cells[k];
        const double minutes = static_cast<double>(place.at - seeded.start) / 60;
        if (minutes < truth.bornMinutes - 5 || minutes > truth.diesMinutes + 10) continue;
        const double km = DistanceOf(place.position - TruePlace(truth, seeded.start, place.at));
        if (best < 0 || km < bestKm) {
            if (best >= 0) secondKm = bestKm;
            best = static_cast<int>(k), bestKm = km;
        } else {
            secondKm = std::min(secondKm, km);
        }
    }
    constexpr double CLEARLY_NEARER = 1.5;
    const double allowed = AllowedKm(place.position);
    if (best < 0 || bestKm > allowed || secondKm <= allowed || secondKm < CLEARLY_NEARER * bestKm) return -1;
    return best;
}

} // namespace

Vec2 TruePlace(const TrueCell& cell, int64_t start, int64_t t)
{
    const double minutes = std::clamp(static_cast<double>(t - start) / 60, cell.bornMinutes, cell.diesMinutes);
    return cell.start + ((minutes - cell.bornMinutes) / 60) * cell.velocity;
}

SeededStorm GenerateStorm(const StormCase& storm, uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<Drawn> drawn;
    for (size_t k = 0; k < storm.cells.size(); ++k) {
        const TrueCell& cell = storm.cells[k];
        std::vector<double> times;
        const double dies = std::min(cell.diesMinutes, storm.minutes);
        if (cell.pauseToMinutes > cell.pauseFromMinutes) {
            DrawTimes(random, cell.strikesPerMinute, cell.bornMinutes, cell.pauseFromMinutes, times);
            DrawTimes(random, cell.strikesPerMinute, cell.pauseToMinutes, dies, times);
        } else {
            DrawTimes(random, cell.strikesPerMinute, cell.bornMinutes, dies, times);
        }
        for (double t : times) {
            const double hours = (t / 60 - cell.bornMinutes) / 60;
            drawn.push_back({t, cell.start + hours * cell.velocity, static_cast<int>(k), false});
        }
    }
    std::vector<double> lone;
    DrawTimes(random, storm.loneStrikesPerMinute, 0, storm.minutes, lone);
    std::uniform_real_distribution<double> unit(0, 1);
    for (double t : lone) {
        const double radius = storm.loneRangeKm * std::sqrt(unit(random)), angle = unit(random) * 2 * PI;
        drawn.push_back({t, {radius * std::sin(angle), radius * std::cos(angle)}, -1, false});
    }
    const size_t strikes = drawn.size();
    for (size_t i = 0; i < strikes; ++i)
        if (unit(random) < NOISE_SHARE) drawn.push_back({unit(random) * storm.minutes * 60, {}, -1, true});
    std::stable_sort(drawn.begin(), drawn.end(), [](const Drawn& a, const Drawn& b) {
        return std::floor(a.seconds) < std::floor(b.seconds);
    });
    SeededStorm out;
    out.strikesOfCell.assign(storm.cells.size(), 0);
    for (const Drawn& d : drawn) {
        out.strikes.push_back(ThroughTheLog(random, d));
        if (d.cell >= 0) ++out.strikesOfCell[static_cast<size_t>(d.cell)];
    }
    StrikeEvent noon{};
    noon.year = 2026, noon.month = 6, noon.day = 5, noon.hours = 12;
    out.start = LogTimeSeconds(noon);
    return out;
}

bool StormScore::AllBoundsHold() const
{
    if (unmatched > 0 || identitySwitches > 0) return false;
    for (const CellScore& c : cells)
        if (!c.failure.empty()) return false;
    return true;
}

StormScore ScoreStorm(const StormCase& storm, const SeededStorm& seeded, const std::vector<CellView>& cells)
{
    // Which true cell each reported cell followed, place by place along its trail.
    std::vector<std::vector<int>> followed(cells.size());
    StormScore score;
    for (size_t c = 0; c < cells.size(); ++c) {
        // A switch is a true cell followed for two places on end after another was: one
        // place nearer the other, as two cells meet, is not.
        int held = -1, current = -1, run = 0;
        for (const TimedPlace& place : cells[c].trail) {
            const int truth = NearestTruth(storm, seeded, place);
            if (truth < 0) continue;
            followed[c].push_back(truth);
            run = truth == current ? run + 1 : 1;
            current = truth;
            if (run < 2) continue;
            if (held >= 0 && held != truth) {
                ++score.identitySwitches;
                break;
            }
            held = truth;
        }
    }
    // One to one: each true cell takes the reported cell that followed it the most.
    std::vector<int> owner(cells.size(), -1);
    for (size_t c = 0; c < cells.size(); ++c) {
        if (followed[c].empty()) {
            ++score.unmatched;
            continue;
        }
        std::vector<int> counts(storm.cells.size(), 0);
        for (int t : followed[c]) ++counts[static_cast<size_t>(t)];
        owner[c] = static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
    }
    for (size_t k = 0; k < storm.cells.size(); ++k) {
        if (seeded.strikesOfCell[k] < 30) continue;
        CellScore s{static_cast<int>(k), nullptr, 0, false, false, false, false, false, false, false, false, ""};
        for (size_t c = 0; c < cells.size(); ++c) {
            if (owner[c] != static_cast<int>(k)) continue;
            if (s.cell == nullptr || cells[c].strikes > s.cell->strikes)
                s.cell = &cells[c];
        }
        for (size_t c = 0; c < cells.size(); ++c)
            if (owner[c] == static_cast<int>(k) && &cells[c] != s.cell && cells[c].strikes >= 30) ++s.pieces;
        const TrueCell& truth = storm.cells[k];
        char text[256];
        if (s.cell == nullptr) {
            s.failure = "not found";
            score.cells.push_back(s);
            continue;
        }
        const CellView& cell = *s.cell;
        const double speed = Length(truth.velocity);
        const Vec2 trueNow = TruePlace(truth, seeded.start, cell.positionAt);
        const Vec2 radial = (1 / std::max(1e-9, DistanceOf(cell.position))) * cell.position;
        s.distanceIn2Sigma = std::fabs(DistanceOf(trueNow) - DistanceOf(cell.position)) <=
                             2 * std::sqrt(VarianceAlong(cell.positionCov, radial));
        if (speed == 0) {
            s.stationaryOk = !cell.moving;
            s.speedOk = s.headingOk = s.closestOk = s.speedIn2Sigma = s.closestIn2Sigma = s.closestAtIn2Sigma = true;
            if (!s.stationaryOk) std::snprintf(text, sizeof text, "stationary read as moving at %.1f km/h", cell.speedKmh);
        } else {
            s.stationaryOk = cell.moving;
            s.speedOk = std::fabs(cell.speedKmh - speed) <= std::max(0.2 * speed, 5.0);
            const double heading = BearingOf(truth.velocity);
            s.headingOk = AngleBetween(cell.headingDeg, heading) <= 20;
            // The true closest approach over its life (on past the storm's end when it lives on).
            const double lives = truth.diesMinutes >= storm.minutes ? 1e9 : (truth.diesMinutes - truth.bornMinutes) / 60;
            const double hours = std::clamp(-Dot(truth.start, truth.velocity) / (speed * speed), 0.0, lives);
            const double closest = Length(truth.start + hours * truth.velocity);
            const double closestAt = static_cast<double>(seeded.start) + truth.bornMinutes * 60 + hours * 3600;
            s.closestOk = std::fabs(cell.closestKm - closest) <= 5 &&
                          std::fabs(static_cast<double>(cell.closestAt) - closestAt) <= 600;
            s.speedIn2Sigma = std::fabs(cell.speedKmh - speed) <= 2 * cell.speedSigmaKmh;
            s.closestIn2Sigma = std::fabs(cell.closestKm - closest) <= 2 * cell.closestSigmaKm;
            // Nearest at its first or last strike, the time is that strike's, no estimate.
            const bool atAnEnd = hours <= 0 || hours >= lives;
            s.closestAtIn2Sigma =
                atAnEnd || std::fabs(static_cast<double>(cell.closestAt) - closestAt) <= 2 * cell.closestSigmaSeconds;
            std::snprintf(text, sizeof text,
                          "%s%.1f km/h against %.1f, heading %.0f against %.0f, closest %.1f km %+.0f min against %.1f km",
                          cell.moving ? "" : "stationary, ", cell.speedKmh, speed, cell.headingDeg, heading,
                          cell.closestKm, (static_cast<double>(cell.closestAt) - closestAt) / 60, closest);
        }
        if (!(s.stationaryOk && s.speedOk && s.headingOk && s.closestOk)) s.failure = text;
        if (s.pieces > 0) s.failure += " in " + std::to_string(s.pieces + 1) + " pieces";
        score.cells.push_back(s);
    }
    return score;
}

const std::vector<StormCase>& StormTable()
{
    // {born min, dies min, start km, velocity km/h, strikes a minute[, pause from, to]}
    static const std::vector<StormCase> storms = {
        {"ApproachingStationaryReceding", 120,
         {{0, 120, {-110, 15}, {40, 0}, 4}, {0, 120, {30, -40}, {0, 0}, 3}, {0, 120, {10, 15}, {21, 21}, 4}}},
        {"OverheadAndFast", 90, {{0, 90, {0, -60}, {0, 40}, 5}, {0, 90, {-80, 60}, {80, 0}, 4}}},
        {"PassingNowAndALateCell", 60, {{0, 60, {-40, 20}, {40, 0}, 5}, {20, 60, {20, -25}, {0, 25}, 6}}},
        {"ASmallShowerBesideACell", 60, {{30, 45, {25, 25}, {0, 0}, 3}, {0, 60, {-40, -30}, {30, 0}, 5}}},
        {"FastHeadOnAndMovingOff", 75, {{0, 75, {-70, -70}, {56.6, 56.6}, 4}, {0, 75, {30, 20}, {20, 15}, 5}}},
        {"WeakCellAmongFarStrays", 120, {{0, 120, {-10, 70}, {0, -30}, 0.5}}, 3, 250},
        {"WeakCellFromFar", 150, {{0, 150, {60, -80}, {-18, 24}, 0.5}}},
        // Their paths cross 25 km out, the second 20 minutes after the first.
        {"CrossingPaths", 120, {{0, 120, {-15, 20}, {30, 0}, 4}, {0, 120, {15, 60}, {0, -30}, 4}}},
        {"RecedingFromItsFirstStrike", 90, {{0, 90, {10, 10}, {20, 20}, 4}}},
        {"PausingTenMinutes", 100, {{0, 100, {-50, 30}, {30, 0}, 3, 40, 50}}},
        {"Merging", 100, {{0, 100, {-60, 20}, {40, 0}, 4}, {0, 60, {-20, -10}, {0, 30}, 3}}},
        {"Splitting", 100, {{0, 100, {-50, -40}, {30, 20}, 4}, {40, 100, {-30, -40 + 40.0 / 3}, {30, -10}, 3}}},
        {"FormingNearTheStation", 60, {{10, 60, {3, 4}, {15, 10}, 4}}},
        {"PassingFifteenKmOff", 120, {{0, 120, {-45, 15}, {30, 0}, 3}}},
        {"FastFarBesideSlowNear", 120, {{0, 120, {-150, 80}, {90, 0}, 4}, {0, 120, {25, -20}, {-7.2, 9.6}, 3}}},
        // Moving together, 25 km apart across their track.
        {"ThreeInALine", 100,
         {{0, 100, {-70, -25}, {35, 0}, 3}, {0, 100, {-70, 0}, {35, 0}, 3}, {0, 100, {-70, 25}, {35, 0}, 3}}},
        {"SlowCell", 120, {{0, 120, {-20, 15}, {8, -6}, 3}}},
        // Opposite ways, 10 km apart, level with each other at minute 45.
        {"PassingEachOther", 90, {{0, 90, {-5, 0}, {0, 40}, 4}, {0, 90, {5, 60}, {0, -40}, 4}}},
        // The first dies 7 km short of the station, an hour before the storm ends.
        {"EndingShortOfTheStation", 110, {{0, 50, {-30, -30}, {30, 30}, 4}, {0, 110, {40, -40}, {0, 0}, 3}}},
        // Moving together, 15 km apart across their track, 50 km out.
        {"SideBySide", 100, {{0, 100, {-50, -7.5}, {30, 0}, 3}, {0, 100, {-50, 7.5}, {30, 0}, 3}}},
        // Their paths cross at 45 degrees 25 km out, both there at minute 30.
        {"Cross45deg0min", 120, {{0, 120, {-15, 20}, {30, 0}, 4}, {0, 120, {15 - 21.2, 20 + 21.2}, {21.2, -21.2}, 4}}},
        // A cell at 50 km/h overtakes one at 20 km/h, their tracks 10 km apart, among lone strikes.
        {"Overtaking10km", 180, {{0, 180, {-80, 20}, {50, 0}, 3}, {0, 180, {-50, 30}, {20, 0}, 3}}, 1, 150},
    };
    return storms;
}
