/*
 * Reduces a span's strikes, sorted by time, to counts, bins, a rate and the closest strike in a
 * single pass. The bins run up to now, while the rate covers only the time between first and last
 * strike, so a quiet stretch after the last strike adds empty bins but does not lower the rate.
 */
#include "report/figures/summary.h"

#include <algorithm>

#include "log/calendar.h"

int64_t TypeCounts::Discharges() const
{
    int64_t total = 0;
    for (int64_t n : discharges) total += n;
    return total;
}

namespace {

void Count(const Strike& strike, TypeCounts& counts)
{
    if (strike.type == StrikeType::Noise)
        ++counts.noise;
    else
        ++counts.discharges[static_cast<int>(strike.type)];
}

} // namespace

// Up to 12 hours each step keeps the chart to about 24 bins: 2 hours of 5 minutes, 4 hours of 10.
int64_t BinSecondsFor(int64_t span)
{
    const int64_t hour = HOUR_SECONDS;
    if (span <= 2 * hour) return 5 * 60;
    if (span <= 4 * hour) return 10 * 60;
    if (span <= 6 * hour) return 15 * 60;
    if (span <= 12 * hour) return 30 * 60;
    return 60 * 60;
}

StrikeView StrikesBetween(const PackedStrikes& strikes, int64_t from, int64_t to)
{
    const size_t first = strikes.FirstAtOrAfter(from);
    // When to lies before from, the max makes the view empty instead of reversed.
    return {strikes, first, std::max(first, strikes.FirstAfter(to))};
}

ReportFigures Summarise(std::vector<Strike> strikes, int64_t from, int64_t to)
{
    auto kept = std::make_shared<const PackedStrikes>(strikes);
    return Summarise(kept, StrikeView(*kept), from, to);
}

ReportFigures Summarise(std::shared_ptr<const PackedStrikes> kept, StrikeView strikes, int64_t from, int64_t to,
                        int64_t chartsTo)
{
    ReportFigures f;
    f.from = from;
    f.to = to;
    const int64_t newest = strikes.empty() ? chartsTo : strikes.back().time;
    f.now = std::max(newest, chartsTo);
    // Rates over the time the strikes cover, the bins from the first strike on, not the span asked for.
    const int64_t first = strikes.empty() ? f.now : strikes.front().time, covered = newest - first;
    f.binSeconds = BinSecondsFor(f.now - first);

    const int64_t firstBin = FloorTo(first, f.binSeconds);
    // The one added is the bin that holds now: with 5 minute bins from 14:05 and now at 14:22, 17
    // / 5 + 1 = 4 bins.
    const size_t binCount = static_cast<size_t>((f.now - firstBin) / f.binSeconds + 1);
    f.bins.resize(binCount);
    for (size_t i = 0; i < binCount; ++i) f.bins[i] = {firstBin + static_cast<int64_t>(i) * f.binSeconds, {}, -1};

    for (const Strike& s : strikes) {
        Count(s, f.counts);
        TimeBin& bin = f.bins[static_cast<size_t>((s.time - firstBin) / f.binSeconds)];
        Count(s, bin.counts);
        if (s.type == StrikeType::Noise) continue;
        if (bin.nearestKm < 0 || s.distanceKm < bin.nearestKm) bin.nearestKm = s.distanceKm;
        // Of equally close strikes the latest wins.
        if (!f.hasClosest || s.distanceKm <= f.closest.distanceKm) f.closest = s, f.hasClosest = true;
    }
    // Both end seconds count, so strikes 599 s apart cover 10 minutes; a lone strike is rated over
    // one minute.
    const double minutes = std::max(1.0, static_cast<double>(covered + 1) / 60);
    f.dischargesPerMinute = static_cast<double>(f.counts.Discharges()) / minutes;
    f.strikes = strikes;
    // The view points into these strikes, so the figures hold a share of them.
    f.strikesKept = std::move(kept);
    return f;
}
