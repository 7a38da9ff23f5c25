// The episodes one method warned of and the other did not: warning-misses
// [--days N] SEED... Ours against the 10 km alert, a line an episode whose
// first true area ground strike one of them warned and the other did not:
// the cell it came from (its kind, where it was born, how long before),
// what ours showed then (its state, the all clear before and whether it
// came early), when each warned; then our periods about it, the cells the
// warning knew at an early all clear in the half hour before, and the
// discharges read within 20 km in the ten minutes before it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/warning_score.h"
#include "report/stream/stream.h"
#include "report/stream/tracker.h"

namespace {

// Indexed by the cell's kind cast to int in Describe, so the names must stand in the order of that
// enum. A kind added without a name here would leave a null pointer for printf.
const char* const KIND_NAMES[SEASON_CELL_KINDS] = {"passing", "forming overhead", "forming near", "standing",
                                                   "near miss", "standing far", "burst"};
// Indexed by WarningState cast to int, in the enum's order. The array takes its size from the
// list, so the compiler won't notice a state that lacks a name.
const char* const STATE_NAMES[] = {"clear", "caution", "warning", "countdown"};

// Spans are half open: a strike at the very second a span ends is not covered by it, while one at
// its start is.
const WarningSpan* InForceAt(const std::vector<WarningSpan>& spans, int64_t t)
{
    for (const WarningSpan& s : spans)
        if (s.start <= t && t < s.end) return &s;
    return nullptr;
}

// The first match is the nearest later span because the spans are in time order. A span starting
// exactly at t is skipped, as InForceAt already finds it.
const WarningSpan* NextAfter(const std::vector<WarningSpan>& spans, int64_t t)
{
    for (const WarningSpan& s : spans)
        if (s.start > t) return &s;
    return nullptr;
}

// Uses the same half-open rule as InForceAt, so at the second where one period gives way to the
// next, the new one is found.
const WarningPeriod* PeriodAt(const std::vector<WarningPeriod>& periods, int64_t t)
{
    for (const WarningPeriod& p : periods)
        if (p.start <= t && t < p.end) return &p;
    return nullptr;
}

// Anything that is neither noise nor a cloud discharge falls through to 'g', so a new strike type
// would print as ground until it is handled here.
char TypeLetter(StrikeType t)
{
    return t == StrikeType::Noise ? 'n' : (t == StrikeType::PositiveIC || t == StrikeType::NegativeIC) ? 'c' : 'g';
}

// Prints one episode as a headline and then its details, with times relative to the strike s:
// negative minutes are before it, positive after. The lists read and season.strikes are matched by
// index, so they must hold the same strikes in the same order.
void Describe(const char* which, const SeasonStrike& s, const Season& season, const std::vector<Strike>& read,
              const std::vector<WarningSpan>& ours, const std::vector<WarningSpan>& ten,
              const std::vector<WarningPeriod>& periods, uint32_t seed)
{
    // The distance comes from the season's ground truth, with the station at the origin, and can
    // differ from the distance the logs gave for the same strike.
    const double trueKm = std::hypot(s.trueEastKm, s.trueNorthKm);
    std::printf("%u %s t=%lld true %.1f km", seed, which, static_cast<long long>(s.time), trueKm);
    // A negative cell number marks a strike that belongs to no cell, so it must be tested before
    // season.cells is indexed.
    if (s.cell >= 0) {
        const SeasonCell& c = season.cells[static_cast<size_t>(s.cell)];
        std::printf(" cell %d %s born %.1f km %.0f min before, %.0f km/h", s.cell,
                    KIND_NAMES[static_cast<int>(c.kind)], std::hypot(c.eastKm, c.northKm), (s.time - c.born) / 60.0,
                    std::hypot(c.eastKmh, c.northKmh));
    } else {
        std::printf(" lone");
    }
    if (const WarningPeriod* p = PeriodAt(periods, s.time)) {
        std::printf("; ours %s since %.0f min (reason %d)", STATE_NAMES[static_cast<int>(p->state)],
                    (s.time - p->start) / 60.0, static_cast<int>(p->reason.source));
    }
    // Going backwards, the first span that ended at or before the strike is the latest all clear,
    // so the loop stops there.
    for (auto it = ours.rbegin(); it != ours.rend(); ++it)
        if (it->end <= s.time) {
            // The period found at the span's end is the one that replaced the warning, and its
            // reason tells whether the all clear came early, through ThreatSource::Gone, or
            // otherwise.
            const WarningPeriod* after = PeriodAt(periods, it->end);
            std::printf("; our last all clear %.0f min before%s", (s.time - it->end) / 60.0,
                        after && after->reason.source == ThreatSource::Gone ? " (early)" : "");
            break;
        }
    const WarningSpan* o = InForceAt(ours, s.time);
    const WarningSpan* k = InForceAt(ten, s.time);
    // Where no span covers the strike, the next one shows how late the warning came: a start 300 s
    // after the strike prints +5.0, one 600 s before it -10.0. With no later span either, 999.0 is
    // printed.
    const WarningSpan* on = o ? o : NextAfter(ours, s.time);
    const WarningSpan* kn = k ? k : NextAfter(ten, s.time);
    std::printf("; ours from %+.1f, 10 km from %+.1f min\n", on ? (on->start - s.time) / 60.0 : 999.0,
                kn ? (kn->start - s.time) / 60.0 : 999.0);
    // Looks at periods opened by an early clear in the 1800 s up to the strike, and rebuilds for
    // each what the warning knew at that moment.
    for (const WarningPeriod& p : periods)
        if (p.reason.source == ThreatSource::Gone && p.start >= s.time - 1800 && p.start <= s.time) {
            // The stream from main has already run past this moment, so a fresh one is fed from
            // the first strike. It takes default settings, as main does; if main's settings ever
            // change, this replay needs the same ones to end in the same state.
            Stream again(WarningSettings{});
            for (const Strike& r : read) {
                // Breaking off here relies on read being sorted by time. Strikes at the very
                // second of the clear are left out too.
                if (r.time >= p.start) break;
                again.Feed(r);
            }
            again.Tick(p.start);
            std::printf("    cleared early by cell %d; cells then:\n", p.reason.cell);
            for (const CellView& c : again.Places(p.start))
                std::printf("      cell %d at %.1f km %s %.0f km/h, last %.1f min before, %d strikes%s\n",
                            CellNumber(c.id), DistanceOf(PlaceAt(c, p.start)), c.moving ? "moving" : "standing",
                            Length(c.velocity), (p.start - c.last) / 60.0, c.strikes, c.ended ? " ended" : "");
        }
    // Keeps each period that overlaps the window from 15 min before the strike to 5 min after it,
    // even if it began long before.
    for (const WarningPeriod& p : periods)
        if (p.end >= s.time - 900 && p.start <= s.time + 300)
            std::printf("    ours %+5.1f to %+5.1f min %s, by %d at %+.1f, %.1f km\n", (p.start - s.time) / 60.0,
                        (p.end - s.time) / 60.0, STATE_NAMES[static_cast<int>(p.state)],
                        static_cast<int>(p.reason.source), (p.reason.at - s.time) / 60.0, p.reason.distanceKm);
    // Shows readings from 10 min before to 1 min after, chosen by the distance read, so a strike
    // truly near but read beyond 20 km is absent. The loop goes by index because the truth for
    // read[i] is season.strikes[i]; SeasonThroughOwnLogs has checked that the counts agree.
    for (size_t i = 0; i < read.size(); ++i) {
        const Strike& r = read[i];
        if (r.time < s.time - 600 || r.time > s.time + 60 || r.type == StrikeType::Noise || r.distanceKm > 20) continue;
        const SeasonStrike& truth = season.strikes[i];
        std::printf("    %+5.1f min read %5.1f km %c true %5.1f km cell %d\n", (r.time - s.time) / 60.0, r.distanceKm,
                    TypeLetter(r.type), std::hypot(truth.trueEastKm, truth.trueNorthKm), truth.cell);
    }
}

} // namespace

// Returns 2 on bad arguments or when a season can't be read back, which ends the run at that seed,
// and 0 otherwise, however many episodes differ.
int main(int argc, char** argv)
{
    int days = 80;
    WarningSettings settings;
    std::vector<uint32_t> seeds;
    if (!TakeSeasonArgs(argc, argv, days, seeds))
        return std::fprintf(stderr, "usage: warning-misses [--days N] SEED...\n"), 2;
    int oursOnly = 0, tenOnly = 0;
    for (uint32_t seed : seeds) {
        SeasonOptions options;
        options.seed = seed;
        options.days = days;
        const Season season = MakeSeason(options);
        std::string error;
        std::vector<Strike> read;
        if (!SeasonThroughOwnLogs(season, "warning-misses", seed, read, error))
            return std::fprintf(stderr, "warning-misses: %s\n", error.c_str()), 2;
        // HistoryWarnings below returns just the joined spans, while Describe also needs the
        // separate periods and their reasons, so the same strikes are run through a stream here as
        // well.
        Stream stream(settings);
        for (const Strike& s : read) stream.Feed(s);
        stream.Tick(read.back().time + settings.clearSeconds + 60);
        const std::vector<WarningSpan> ours = HistoryWarnings(read, settings);
        const std::vector<WarningSpan> ten = ProximityAlert(read, settings.warningKm, settings.clearSeconds);
        // INT64_MIN stands for no area strike yet. It is tested before the subtraction below,
        // which would overflow with it.
        int64_t episodeLast = INT64_MIN;
        for (const SeasonStrike& s : season.strikes) {
            if (s.noise || !s.ground || std::hypot(s.trueEastKm, s.trueNorthKm) > settings.warningKm) continue;
            // The gap is measured from the previous area strike, not from the episode's first.
            // With clearSeconds at 1800, strikes at 0, 1000 and 2500 s are one episode, and one at
            // 4300 s starts the next.
            const bool fresh = episodeLast == INT64_MIN || s.time - episodeLast >= settings.clearSeconds;
            episodeLast = s.time;
            if (!fresh) continue;
            const bool o = InForceAt(ours, s.time) != nullptr, k = InForceAt(ten, s.time) != nullptr;
            // Episodes that both methods warned of, or both missed, say nothing about the
            // difference and are passed over.
            if (o == k) continue;
            (o ? oursOnly : tenOnly) += 1;
            Describe(o ? "OURS-ONLY" : "10KM-ONLY", s, season, read, ours, ten, stream.Periods(), seed);
        }
    }
    std::printf("\nwarned by the 10 km alert only: %d; by ours only: %d\n", tenOnly, oursOnly);
    return 0;
}
