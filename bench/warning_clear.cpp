// Where the minutes from the last true ground strike in the area to the all
// clear go: warning-clear [--days N] SEED... Each warning of ours with a true
// area ground strike, by how it ended (early; else by the cell that made its
// last area strike: moving away, moving but dying near, standing, forming
// overhead, a burst or stray strike; or held by another storm), against the
// 10 km alert's all clear from the same strike; what held the warnings back
// past the hold (GoneBlocker bits, minute by minute); and the ceiling: every
// warning whose maker truly moved away ended at the earliest moment the truth
// allows, the others at their full clear time.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench/warning_score.h"
#include "report/stream/cell_threat.h"
#include "report/stream/stream.h"


namespace {

enum Ending { EARLY, MOVING, DIED_NEAR, STANDING, OVERHEAD, MERGED, STRAY, ENDINGS };
const char* const ENDING_NAMES[ENDINGS] = {"early (gone)",     "full: moving away",    "full: moving, died near",
                                           "full: standing",   "full: forming overhead", "full: merged, later storm",
                                           "full: burst or stray"};
constexpr int BLOCKERS = 8;
const char* const BLOCKER_NAMES[BLOCKERS] = {"no maker", "maker not moving away", "maker within reach",
                                             "maker only quiet", "another cell within reach",
                                             "discharge near, not scatter", "discharge unexplained", "not yet steady"};

struct OurSpan {
    int64_t start = 0, end = 0;
    bool early = false;
    ThreatReason latest; // at the all clear
    std::vector<std::pair<int64_t, unsigned>> blocked; // each whole minute past the hold, in force
};

struct Row {
    Ending ending;
    double ours, tenKm, full; // minutes from the last area strike to each all clear (full: latest + clear time)
    double truthGone;         // minutes to the maker's centre beyond reach moving away; negative: never
    double holderGone;        // merged: minutes to the holding cell's centre beyond reach moving away; negative: never
    double hold;              // minutes from the last area strike to the latest threat
    ThreatSource latestSource;
    bool latestTrulyFar;      // the latest threat a strike that fell beyond the warning distance
    std::vector<unsigned> blocked;
};

// The season's cell centre at t, as season.cpp moves it.
Vec2 CentreAt(const SeasonCell& c, double t)
{
    const double straight = (std::min<double>(t, c.turnsAt) - c.born) / 3600;
    const double turned = std::max(0.0, t - c.turnsAt) / 3600;
    return {c.eastKm + c.eastKmh * straight + c.turnedEastKmh * turned,
            c.northKm + c.northKmh * straight + c.turnedNorthKmh * turned};
}

bool InArea(const SeasonStrike& s, double km)
{
    return !s.noise && s.ground && std::hypot(s.trueEastKm, s.trueNorthKm) <= km;
}

std::vector<OurSpan> RunOurs(const std::vector<Strike>& strikes, const WarningSettings& settings)
{
    Stream stream(settings);
    std::vector<OurSpan> spans;
    OurSpan open;
    bool inForce = false;
    auto observe = [&](int64_t t, bool minute) {
        const Warning& w = stream.Now();
        if (w.InForce()) {
            if (!inForce) open = {}, open.start = w.warnedSince;
            inForce = true;
            open.latest = w.latest;
            if (minute && t >= w.latest.at + WARNING_HOLD_SECONDS) open.blocked.push_back({t, stream.GoneBlockers()});
        } else if (inForce) {
            inForce = false;
            open.end = w.clearedAt;
            open.early = w.clearedBy.source == ThreatSource::Gone;
            spans.push_back(open);
        }
    };
    int64_t minute = (strikes.front().time / 60) * 60;
    for (const Strike& s : strikes) {
        for (; minute < s.time; minute += 60) stream.Tick(minute), observe(minute, true);
        stream.Feed(s);
        observe(s.time, false);
    }
    for (const int64_t last = strikes.back().time + settings.clearSeconds + 60; minute <= last; minute += 60)
        stream.Tick(minute), observe(minute, true);
    return spans;
}

// The season's strike that a threat's strike was read from; nullptr: none.
const SeasonStrike* TruthOf(const ThreatReason& latest, const std::vector<Strike>& read, const Season& season)
{
    if (latest.source != ThreatSource::Strike) return nullptr;
    auto it = std::lower_bound(read.begin(), read.end(), latest.at, [](const Strike& s, int64_t t) { return s.time < t; });
    for (; it != read.end() && it->time == latest.at; ++it)
        if (it->bearingDeg == static_cast<float>(latest.bearingDeg) &&
            it->distanceKm == static_cast<float>(latest.distanceKm))
            return &season.strikes[static_cast<size_t>(it - read.begin())];
    return nullptr;
}

// The true cell a threat came from: the strike's own, or the live cell nearest a cell's place; -1: none.
int HolderOf(const ThreatReason& latest, const std::vector<Strike>& read, const Season& season)
{
    if (latest.source == ThreatSource::Strike) {
        const SeasonStrike* truth = TruthOf(latest, read, season);
        return truth != nullptr ? truth->cell : -1;
    }
    const Vec2 place = PlaneOf(latest.bearingDeg, latest.distanceKm);
    int best = -1;
    double nearest = 15;
    for (size_t i = 0; i < season.cells.size(); ++i) {
        const SeasonCell& c = season.cells[i];
        if (c.born > latest.at || c.dies < latest.at) continue;
        const double d = DistanceOf(CentreAt(c, static_cast<double>(latest.at)) - place);
        if (d < nearest) nearest = d, best = static_cast<int>(i);
    }
    return best;
}

// Seconds from `from` to the maker's centre beyond reach of the distance and moving away, while alive; -1: never.
double TruthGoneAfter(const SeasonCell& c, int64_t from, const WarningSettings& settings)
{
    if (std::hypot(c.eastKmh, c.northKmh) < STATIONARY_KMH && std::hypot(c.turnedEastKmh, c.turnedNorthKmh) < STATIONARY_KMH)
        return -1;
    for (int64_t t = from; t <= c.dies; t += 30) {
        const double d = DistanceOf(CentreAt(c, static_cast<double>(t)));
        const double later = DistanceOf(CentreAt(c, static_cast<double>(t + 60)));
        if (d >= settings.warningKm + CELL_REACH_KM && later > d) return static_cast<double>(t - from);
    }
    return -1;
}

Ending EndingOf(const OurSpan& span, int maker, int holder, const Season& season, double truthGone)
{
    if (span.early) return EARLY;
    if (holder >= 0 && holder != maker) return MERGED;
    if (maker < 0) return STRAY;
    switch (season.cells[static_cast<size_t>(maker)].kind) {
    case SeasonCellKind::Passing:
    case SeasonCellKind::NearMiss:
    case SeasonCellKind::FormingNear: return truthGone < 0 ? DIED_NEAR : MOVING;
    case SeasonCellKind::Stationary:
    case SeasonCellKind::StandingFar: return STANDING;
    case SeasonCellKind::FormingOverhead: return OVERHEAD;
    default: return STRAY;
    }
}

void AddSeason(const Season& season, const std::vector<Strike>& read, const WarningSettings& settings,
               std::vector<Row>& rows)
{
    const std::vector<OurSpan> spans = RunOurs(read, settings);
    const std::vector<WarningSpan> tenKm = ProximityAlert(read, settings.warningKm, settings.clearSeconds);
    const std::vector<WarningSpan> history = HistoryWarnings(read, settings);
    bool same = history.size() == spans.size();
    for (size_t i = 0; same && i < spans.size(); ++i)
        same = history[i].start == spans[i].start && history[i].end == spans[i].end;
    if (!same) std::fprintf(stderr, "warning-clear: the spans differ from the report's history\n"), std::exit(2);
    size_t next = 0;
    for (const OurSpan& span : spans) {
        const SeasonStrike* last = nullptr;
        while (next < season.strikes.size() && season.strikes[next].time < span.start) ++next;
        for (size_t i = next; i < season.strikes.size() && season.strikes[i].time < span.end; ++i)
            if (InArea(season.strikes[i], settings.warningKm)) last = &season.strikes[i];
        if (last == nullptr) continue;
        const int maker = last->cell;
        const int holder = HolderOf(span.latest, read, season);
        const double gone =
            maker >= 0 ? TruthGoneAfter(season.cells[static_cast<size_t>(maker)], last->time, settings) : -1;
        Row row{};
        row.ending = EndingOf(span, maker, holder, season, gone);
        row.ours = (span.end - last->time) / 60.0;
        row.full = (span.latest.at + settings.clearSeconds - last->time) / 60.0;
        row.truthGone = gone < 0 ? -1 : gone / 60;
        const double holderGone =
            holder >= 0 ? TruthGoneAfter(season.cells[static_cast<size_t>(holder)], last->time, settings) : -1;
        row.holderGone = holderGone < 0 ? -1 : holderGone / 60;
        row.hold = (span.latest.at - last->time) / 60.0;
        row.latestSource = span.latest.source;
        if (const SeasonStrike* truth = TruthOf(span.latest, read, season))
            row.latestTrulyFar = std::hypot(truth->trueEastKm, truth->trueNorthKm) > settings.warningKm;
        row.tenKm = -1;
        auto after = std::upper_bound(tenKm.begin(), tenKm.end(), last->time,
                                      [](int64_t t, const WarningSpan& w) { return t < w.end; });
        if (after != tenKm.end() && after->start <= last->time) row.tenKm = (after->end - last->time) / 60.0;
        for (const auto& [t, bits] : span.blocked) row.blocked.push_back(bits);
        rows.push_back(row);
    }
}

double Median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double Mean(const std::vector<double>& v)
{
    double sum = 0;
    for (double x : v) sum += x;
    return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

void PrintBreakdown(const std::vector<Row>& rows)
{
    std::printf("| how it ended | warnings | ours, median / mean min | 10 km alert from the same strike, median / mean "
                "| full clear time, median / mean | to the latest threat, median min |\n|---|---|---|---|---|---|\n");
    for (int e = 0; e <= ENDINGS; ++e) {
        std::vector<double> ours, ten, full, hold;
        for (const Row& r : rows) {
            if (e < ENDINGS && r.ending != e) continue;
            ours.push_back(r.ours), full.push_back(r.full), hold.push_back(r.hold);
            if (r.tenKm >= 0) ten.push_back(r.tenKm);
        }
        std::printf("| %s | %zu | %.1f / %.1f | %.1f / %.1f (%zu) | %.1f / %.1f | %.1f |\n",
                    e < ENDINGS ? ENDING_NAMES[e] : "all", ours.size(), Median(ours), Mean(ours), Median(ten),
                    Mean(ten), ten.size(), Median(full), Mean(full), Median(hold));
    }
}

void PrintBlockers(const std::vector<Row>& rows, Ending ending)
{
    long minutes = 0, present[BLOCKERS] = {}, sole[BLOCKERS] = {};
    int spans = 0, cell = 0, strike = 0, far = 0;
    std::vector<double> truth, behind;
    for (const Row& r : rows) {
        if (r.ending != ending) continue;
        ++spans;
        if (r.truthGone >= 0) truth.push_back(r.truthGone), behind.push_back(r.ours - r.truthGone);
        cell += r.latestSource == ThreatSource::Cell;
        strike += r.latestSource == ThreatSource::Strike;
        far += r.latestSource == ThreatSource::Strike && r.latestTrulyFar;
        for (unsigned bits : r.blocked) {
            ++minutes;
            for (int b = 0; b < BLOCKERS; ++b) {
                present[b] += (bits >> b) & 1;
                sole[b] += bits == (1u << b);
            }
        }
    }
    std::printf("\n%s: %d warnings; the latest threat a cell's forecast in %d, a strike in %d (%d of them fell "
                "beyond the distance); %ld minutes past the hold, each blocker present / alone:\n",
                ENDING_NAMES[ending], spans, cell, strike, far, minutes);
    for (int b = 0; b < BLOCKERS; ++b) std::printf("  %-30s %6ld / %6ld\n", BLOCKER_NAMES[b], present[b], sole[b]);
    std::printf("  the maker beyond reach, moving away, by the truth: %zu, at a median %.1f min after the last area "
                "strike; the all clear %.1f min after that (median), %.1f (mean)\n",
                truth.size(), Median(truth), Median(behind), Mean(behind));
}

// Every moving-away warning (early or full) ended `at` minutes after its last area strike, the others at their full
// clear time.
// With merged: also those held by a later storm whose cell moved away, from when it was beyond reach.
void PrintCeiling(const std::vector<Row>& rows, const char* name, double (*at)(const Row&), bool merged = false)
{
    std::vector<double> minutes;
    int eligible = 0;
    for (const Row& r : rows) {
        const bool moving = (r.ending == EARLY || r.ending == MOVING) && r.truthGone >= 0;
        const bool held = merged && r.ending == MERGED && r.holderGone >= 0;
        eligible += moving || held;
        Row asMaker = r;
        if (held) asMaker.truthGone = r.holderGone;
        minutes.push_back(moving || held ? std::min(at(asMaker), r.full) : r.ending == EARLY ? r.full : r.ours);
    }
    std::printf("| %s | %d of %zu | %.1f | %.1f |\n", name, eligible, rows.size(), Median(minutes), Mean(minutes));
}

} // namespace

int main(int argc, char** argv)
{
    int days = 80;
    WarningSettings settings;
    std::vector<uint32_t> seeds;
    if (!TakeSeasonArgs(argc, argv, days, seeds))
        return std::fprintf(stderr, "usage: warning-clear [--days N] SEED...\n"), 2;
    std::vector<Row> rows;
    for (size_t k = 0; k < seeds.size(); ++k) {
        SeasonOptions options;
        options.seed = seeds[k];
        options.days = days;
        options.year = 2026 + static_cast<uint32_t>(k);
        const Season season = MakeSeason(options);
        std::string error;
        std::vector<Strike> read;
        if (!SeasonThroughOwnLogs(season, "warning-clear", seeds[k], read, error))
            return std::fprintf(stderr, "warning-clear: %s\n", error.c_str()), 2;
        AddSeason(season, read, settings, rows);
    }
    PrintBreakdown(rows);
    for (int e = 0; e < ENDINGS; ++e) PrintBlockers(rows, static_cast<Ending>(e));
    std::printf("\nThe ceiling, against the 10 km alert's own median and mean (warning-eval):\n\n"
                "| moving-away warnings end | of | median | mean |\n|---|---|---|---|\n");
    PrintCeiling(rows, "as now", [](const Row& r) { return r.ours; });
    PrintCeiling(rows, "at the last area strike", [](const Row&) { return 0.0; });
    PrintCeiling(rows, "when the truth has the maker beyond reach, moving away", [](const Row& r) { return r.truthGone; });
    PrintCeiling(rows, "10 min after that", [](const Row& r) { return r.truthGone + 10; });
    PrintCeiling(rows, "the hold after the latest threat", [](const Row& r) { return std::max(0.0, r.hold) + 10; });
    PrintCeiling(rows, "and merged ones: at the last area strike", [](const Row&) { return 0.0; }, true);
    PrintCeiling(rows, "and merged ones: beyond reach, moving away", [](const Row& r) { return r.truthGone; }, true);
    PrintCeiling(rows, "and merged ones: 10 min after that", [](const Row& r) { return r.truthGone + 10; }, true);
    return 0;
}
