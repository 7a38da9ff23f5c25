/*
 * Makes gate records for a running storm one at a time, at times the caller supplies. NextStrike
 * picks a kind, then a live cell or a lone strike, and Place adds the cell spread and the
 * detector's error. It also stores the time and the cell, which NextGapMs and LastCell read
 * afterwards, so ask those after the strike they concern. Random draws share one generator, so
 * repeating a storm takes the same calls in the same order as well as the same seed.
 */
#include "tools/gate_feed/storm.h"

#include <cmath>
#include <cstdio>

#include "report/base/plane.h"
#include "tools/gate_feed/detector.h"

namespace {

constexpr double NOISE_SHARE = 0.05;
constexpr double GROUND_SHARE = 0.25;
constexpr double LONE_RANGE_KM = 150;
constexpr double NEVER = 1e12;

// "HH:MM:SS" of the storm's start date; hours run on past 24, as in the log.
std::string ClockText(const ClockTime& start, double seconds)
{
    if (seconds >= NEVER) return "";
    // A start of 23:30:00 and 3600 seconds give 24:30:00, so the start's date still fits the line.
    const long long t = start.timeOfDay + std::llround(seconds);
    char text[64];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", t / 3600, t / 60 % 60, t % 60);
    return text;
}

} // namespace

// Sequence numbers start at a block taken from the seed's last three digits: seed 42 starts at
// 42001. The lone rate is zero, so the three cells share the whole strike rate.
Storm::Storm(uint32_t seed, double strikesPerMinute, DetectorScatter scatter)
    : random_(seed), loneStrikesPerMinute_(0), scatter_(scatter), sequence_(seed % 1000 * 1000 + 1)
{
    std::uniform_real_distribution<double> bearing(0, 360), closest(2, 25), offset(40, 120),
        speed(10, 80);
    for (int i = 0; i < 3; ++i) {
        // The track passes its nearest point, at that bearing, after a while.
        const double b = bearing(random_) * PI / 180, c = closest(random_), o = offset(random_),
                     v = speed(random_);
        // A unit vector at right angles to the nearest point's bearing. The cell starts the offset
        // away along it and moves back against it, so 80 km at 40 km/h brings it nearest after two
        // hours.
        const double alongEast = std::cos(b), alongNorth = -std::sin(b);
        cells_.push_back({0, NEVER, c * std::sin(b) + o * alongEast, c * std::cos(b) + o * alongNorth,
                          -v * alongEast, -v * alongNorth, strikesPerMinute / 3});
    }
}

Storm::Storm(uint32_t seed, std::vector<CellTruth> cells, double loneStrikesPerMinute,
             DetectorScatter scatter)
    : random_(seed), cells_(std::move(cells)), loneStrikesPerMinute_(loneStrikesPerMinute),
      scatter_(scatter), sequence_(seed % 1000 * 1000 + 1)
{
}

GateRecord Storm::Stamped(const ClockTime& now)
{
    GateRecord r{};
    r.sequence = sequence_++;
    if (r.sequence == 0) r.sequence = sequence_++; // 0 would read as "no record yet"
    r.year = now.year;
    r.month = now.month;
    r.day = now.day;
    r.timeOfDay = now.timeOfDay;
    return r;
}

// A cell counts from its birth up to but not including its death. NextStrike skips cells by the
// same test; if the two differed, its pick would be drawn from the wrong total.
double Storm::RateAt(double elapsed) const
{
    double rate = loneStrikesPerMinute_;
    for (const CellTruth& cell : cells_)
        if (elapsed >= cell.bornSeconds && elapsed < cell.diesSeconds) rate += cell.strikesPerMinute;
    return rate;
}

// Where the detector puts a strike that fell at that point.
void Storm::Place(double eastKm, double northKm, GateRecord& r)
{
    std::normal_distribution<double> normal(0, 1);
    // The cell's spread moves the strike itself, and the detector's error is then applied to the
    // moved point. Lone strikes pass through here too and get the same spread.
    eastKm += normal(random_) * scatter_.cellSpreadKm;
    northKm += normal(random_) * scatter_.cellSpreadKm;
    const DetectorReading read = ReadStrike({eastKm, northKm}, {scatter_.distanceFraction, scatter_.bearingDegrees},
                                            [&] { return normal(random_); });
    r.direction10 = read.direction10;
    r.distanceKm = read.distanceKm;
}

GateRecord Storm::NextStrike(const ClockTime& now, double elapsed)
{
    GateRecord r = Stamped(now);
    lastElapsed_ = elapsed;
    std::uniform_real_distribution<double> unit(0, 1);
    // One draw splits three ways: below 0.05 is noise, below 0.30 ground, the rest cloud. Noise
    // returns at once, with lastCell_ already reset to -1.
    const double kind = unit(random_);
    lastCell_ = -1;
    if (kind < NOISE_SHARE) {
        r.kind = KIND_NOISE;
        r.polarity = 0;
        return r;
    }
    if (kind < NOISE_SHARE + GROUND_SHARE) {
        r.kind = KIND_CLOUD_TO_GROUND;
        r.polarity = unit(random_) < 0.9 ? 1 : 0; // most ground strokes are negative
    } else {
        r.kind = KIND_INTRA_CLOUD;
        r.polarity = unit(random_) < 0.4 ? 1 : 0;
    }
    r.aux8 = static_cast<int32_t>(unit(random_) * 1000); // signal strength, say

    // A live cell in proportion to its rate, or a lone strike.
    double pick = unit(random_) * RateAt(elapsed);
    // Each live cell takes its rate off the pick, and the one that brings it below zero owns the
    // strike. With cells at 2 and 3 a minute and lone strikes at 1, a pick of 4.2 goes to the
    // second cell, while 5.5 leaves 0.5 and becomes a lone strike. With no live cell the strike is
    // a lone one, even at a lone rate of zero.
    for (size_t i = 0; i < cells_.size(); ++i) {
        const CellTruth& cell = cells_[i];
        if (elapsed < cell.bornSeconds || elapsed >= cell.diesSeconds) continue;
        pick -= cell.strikesPerMinute;
        if (pick >= 0) continue;
        const double hours = (elapsed - cell.bornSeconds) / 3600;
        Place(cell.eastKm + cell.eastKmh * hours, cell.northKm + cell.northKmh * hours, r);
        lastCell_ = static_cast<int>(i);
        return r;
    }
    const double radius = LONE_RANGE_KM * std::sqrt(unit(random_)), angle = unit(random_) * 2 * PI;
    Place(radius * std::sin(angle), radius * std::cos(angle), r);
    return r;
}

// Takes a sequence number like a strike, but makes no random draw and leaves the last strike's
// time and cell alone.
GateRecord Storm::Heartbeat(const ClockTime& now)
{
    GateRecord r = Stamped(now);
    r.kind = KIND_HEARTBEAT;
    return r;
}

// Treats a rate below 1 a minute as 1, so a storm with nothing alive still gets a finite wait, 57
// seconds on average. At 19 strikes a minute there are 20 records, a mean gap of 3000 ms. Before
// the first strike the rate is that of time 0.
int Storm::NextGapMs()
{
    // Noise comes on top of the strikes, at its share of all records.
    const double perMinute = std::fmax(RateAt(lastElapsed_), 1) / (1 - NOISE_SHARE);
    std::exponential_distribution<double> gap(perMinute / 60000.0);
    return static_cast<int>(gap(random_));
}

std::string TruthCsv(const Storm& storm, const ClockTime& start)
{
    std::string csv = "cell,date,born,dies,east_km,north_km,east_kmh,north_kmh,strikes_per_minute\n";
    // Counts from 1, while LastCell counts from 0.
    int number = 1;
    for (const CellTruth& c : storm.Cells()) {
        char line[256];
        std::snprintf(line, sizeof line, "%d,%04u-%02u-%02u,%s,%s,%.3f,%.3f,%.3f,%.3f,%.3f\n", number++,
                      start.year, start.month, start.day, ClockText(start, c.bornSeconds).c_str(), ClockText(start, c.diesSeconds).c_str(),
                      c.eastKm, c.northKm, c.eastKmh, c.northKmh, c.strikesPerMinute);
        csv += line;
    }
    return csv;
}
