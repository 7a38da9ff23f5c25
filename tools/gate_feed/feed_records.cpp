/*
 * Builds gate records from logged events or from a seeded random storm, and prints a record as one
 * comma-separated line. ReadReplayLog parses a whole file, then passes its events through
 * ReplayRecord, which reverses the log's units. A Storm draws its cells once, at construction;
 * strikes and gaps then draw from the same generator, so the order of those calls decides the
 * values. Strikes and heartbeats share one sequence counter.
 */
#include "tools/gate_feed/feed_records.h"

#include <cmath>
#include <cstdio>

#include "log/csv_reader.h"

std::string GateText(const GateRecord& r)
{
    char text[256];
    std::snprintf(text, sizeof text, "%u,%u,%u,%u,%u,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d", r.sequence,
                  r.year, r.month, r.day, r.timeOfDay, r.direction10, r.distanceKm, r.aux8, r.aux9,
                  r.aux10, r.aux11, r.aux12, r.aux13, r.kind, r.polarity);
    return text;
}

namespace {

int32_t PolarityOf(const char* label)
{
    return label[1] == '-' ? 1 : 0;
}

} // namespace

LoggedEvent ReplayRecord(const StrikeEvent& event, bool miles)
{
    GateRecord r{};
    r.year = event.year;
    r.month = event.month;
    r.day = event.day;
    r.timeOfDay = event.hours * 3600 + event.minutes * 60 + event.seconds;
    switch (event.kind) {
    case StrikeKind::CloudToGround: r.kind = 0; break;
    case StrikeKind::IntraCloud: r.kind = 1; break;
    default: r.kind = -1; break;
    }
    // Noise keeps the zeros of r{} for polarity, direction and distance.
    if (r.kind != -1) {
        r.polarity = PolarityOf(event.label);
        r.direction10 = static_cast<int32_t>(std::lround(static_cast<double>(event.direction) * 10));
        const double distance = event.distance;
        // A logged 10 miles becomes 16.09, stored as 16 km.
        r.distanceKm = static_cast<int32_t>(std::lround(miles ? distance * 1.609 : distance));
    }
    return {r, LogTimeSeconds(event)};
}

bool ReadReplayLog(const std::string& fileName, std::vector<LoggedEvent>& events, std::string& error)
{
    std::vector<StrikeEvent> logged;
    if (!ReadCsvLog(fileName, logged, error)) return false;
    const bool miles = IsMileLogName(fileName);
    for (const StrikeEvent& event : logged) events.push_back(ReplayRecord(event, miles));
    return true;
}

// The seed also sets the first sequence number: seed 1 starts at 1001, seed 1234 at 234001.
Storm::Storm(uint32_t seed, double strikesPerMinute)
    : random_(seed), meanGapMs_(60000.0 / strikesPerMinute), sequence_(seed % 1000 * 1000 + 1)
{
    std::uniform_real_distribution<double> bearing(0, 360), closest(2, 25), offset(40, 120),
        speed(0.01, 0.04);
    for (int i = 0; i < 3; ++i)
        cells_.push_back({bearing(random_), closest(random_), offset(random_), speed(random_)});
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

GateRecord Storm::NextStrike(const ClockTime& now, double elapsedSeconds)
{
    GateRecord r = Stamped(now);
    std::uniform_real_distribution<double> unit(0, 1);
    std::normal_distribution<double> jitter(0, 1);
    const Cell& cell = cells_[std::uniform_int_distribution<size_t>(0, cells_.size() - 1)(random_)];

    // A cell starting 120 km out at 0.04 km/s reaches 0 after 3000 seconds; after that the value
    // is negative and the distance grows again.
    const double along = cell.startOffset - cell.speed * elapsedSeconds; // passes through 0
    const double distance = std::hypot(along, cell.closest) + jitter(random_) * 1.5;
    // fmod keeps the sign of its dividend, so 720 is added to lift a bearing pushed below 0 by the
    // track angle or the jitter.
    const double bearing = std::fmod(cell.bearing + std::atan2(along, cell.closest) * 57.29578 +
                                         jitter(random_) * 3 + 720,
                                     360);
    const double kind = unit(random_);
    // One draw splits the kinds: 5 percent noise, 25 percent kind 0 and the remaining 70 percent
    // kind 1.
    if (kind < 0.05) {
        r.kind = -1;
        r.polarity = 0;
    } else if (kind < 0.30) {
        r.kind = 0;
        r.polarity = unit(random_) < 0.9 ? 1 : 0; // most ground strokes are negative
    } else {
        r.kind = 1;
        r.polarity = unit(random_) < 0.4 ? 1 : 0;
    }
    r.direction10 = static_cast<int32_t>(std::lround(bearing * 10) % 3600);
    r.distanceKm = static_cast<int32_t>(std::lround(std::fmax(1, distance)));
    r.aux8 = static_cast<int32_t>(unit(random_) * 1000); // signal strength, say
    return r;
}

GateRecord Storm::Heartbeat(const ClockTime& now)
{
    GateRecord r = Stamped(now);
    r.kind = -9;
    return r;
}

int Storm::NextGapMs()
{
    // The distribution takes a rate, hence the inverse of the mean: 60 strikes a minute give a
    // mean gap of 1000 ms. The cast can yield 0.
    std::exponential_distribution<double> gap(1.0 / meanGapMs_);
    return static_cast<int>(gap(random_));
}
