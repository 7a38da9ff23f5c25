// The tracker over the seeded storms of the tests' table, on seeds given
// on the command line: the share of storm runs meeting every bound, the
// true values within two reported sigmas, and what each miss was. With
// --stream, the tracker's own cost over logs: fed once, and fed with a
// snapshot at every minute (as the warning asks it).
//   tracking-bench FIRST_SEED COUNT [-v]
//   tracking-bench --stream LOG_OR_DIR...
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "report/figures/cells.h"
#include "report/reading/log_tail.h"
#include "report/reading/strikes.h"
#include "report/stream/tracker.h"
#include "seeded_storms.h"

namespace {

// Runs the tracker in two ways. By default each storm of the table is generated for each seed,
// tracked here and scored against its true cells, and main adds the scores up per storm and
// overall. With --stream, real logs are read and sorted, then tracked twice under a clock. Here
// the clock is moved to the last strike before the cells are collected, and those already lost are
// joined with those still alive, so a cell that ended early is scored too. The strikes must not be
// empty.
std::vector<CellView> Track(const SeededStorm& seeded)
{
    Tracker tracker;
    for (const Strike& s : seeded.strikes) tracker.Add(s);
    const int64_t now = seeded.strikes.back().time;
    tracker.AdvanceTo(now);
    std::vector<CellView> cells = tracker.Lost();
    for (const CellView& c : tracker.Snapshot(now)) cells.push_back(c);
    return cells;
}

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Reading and sorting come before the first clock reading, so only the tracker's work is timed.
// Returns 2, the same status as for wrong usage, when the logs cannot be read.
int Stream(const std::vector<std::string>& inputs)
{
    LogSet logs(inputs, true, true);
    TailRead read;
    std::string error;
    if (!logs.Poll([](int64_t, std::optional<int64_t>) { return true; }, std::nullopt, read, error)) {
        std::fprintf(stderr, "tracking-bench: %s\n", error.c_str());
        return 2;
    }
    std::vector<Strike> strikes = read.strikes.Strikes();
    // The tracker is fed in time order, while several logs may interleave. The stable sort keeps
    // strikes of the same second in the order read, so repeated runs feed the same sequence.
    std::stable_sort(strikes.begin(), strikes.end(), [](const Strike& a, const Strike& b) { return a.time < b.time; });
    auto start = std::chrono::steady_clock::now();
    Tracker once;
    for (const Strike& s : strikes) once.Add(s);
    const int64_t now = strikes.back().time;
    once.AdvanceTo(now);
    // Asked for inside the timed part, so the first figure includes producing the cells, not just
    // feeding.
    const size_t cells = once.CellsUpTo(now).size();
    const double fed = Seconds(start);

    start = std::chrono::steady_clock::now();
    // A fresh tracker, so the second pass gains nothing from the first and the two times compare.
    Tracker minutes;
    size_t next = 0, shown = 0, snapshots = 0;
    // Starts at the first full minute after the first strike: 125 gives 120 + 60 = 180. The step
    // is fixed, so quiet minutes between strikes cost a snapshot as well. The minute that feeds
    // the last strike still gets its snapshot before the loop ends.
    for (int64_t t = strikes.front().time / 60 * 60 + 60; next < strikes.size(); t += 60) {
        while (next < strikes.size() && strikes[next].time <= t) minutes.Add(strikes[next++]);
        minutes.AdvanceTo(t);
        shown += minutes.Snapshot(t).size();
        ++snapshots;
    }
    const double everyMinute = Seconds(start);
    std::printf("%zu strikes: tracked in %.3f s (%zu cells); with a snapshot at each of %zu minutes %.3f s "
                "(%.1f cells a snapshot)\n",
                strikes.size(), fed, cells, snapshots, everyMinute,
                static_cast<double>(shown) / static_cast<double>(snapshots));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Needs at least one path after the option; a bare --stream falls through to the usage text.
    if (argc >= 3 && std::strcmp(argv[1], "--stream") == 0) return Stream({argv + 2, argv + argc});
    if (argc < 3) {
        std::fprintf(stderr, "usage: tracking-bench FIRST_SEED COUNT [-v]\n");
        return 2;
    }
    const uint32_t first = static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10));
    const uint32_t count = static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10));
    const bool verbose = argc > 3 && std::strcmp(argv[3], "-v") == 0;
    // Totals over the whole table. A run is one storm with one seed, while the figures within two
    // sigmas count true cells, so the two kinds of share have different denominators.
    int runs = 0, good = 0, cellsScored = 0, distanceIn = 0, speedIn = 0, closestIn = 0, closestAtIn = 0, switches = 0, pieces = 0,
        unmatched = 0, missed = 0;
    for (const StormCase& storm : StormTable()) {
        // Start again for each storm, because they feed the line printed for it.
        int stormGood = 0, closestMissed = 0, missedCovered = 0;
        for (uint32_t seed = first; seed < first + count; ++seed) {
            const SeededStorm seeded = GenerateStorm(storm, seed);
            const std::vector<CellView> cells = Track(seeded);
            const StormScore score = ScoreStorm(storm, seeded, cells);
            ++runs;
            if (score.AllBoundsHold()) ++good, ++stormGood;
            switches += score.identitySwitches;
            unmatched += score.unmatched;
            for (const CellScore& c : score.cells) {
                ++cellsScored;
                // These flags are added as 0 or 1.
                distanceIn += c.distanceIn2Sigma;
                speedIn += c.speedIn2Sigma;
                closestIn += c.closestIn2Sigma;
                closestAtIn += c.closestAtIn2Sigma;
                pieces += c.pieces;
                // A null cell means that no tracked cell was matched to this true one.
                missed += c.cell == nullptr;
                // Whether the sigmas given at least own up to a closest approach out of bounds.
                if (c.cell != nullptr && !c.closestOk) {
                    ++closestMissed;
                    // Counts only when both the distance of the closest approach and its time lie
                    // within two sigmas; one of them alone does not cover the miss.
                    missedCovered += c.closestIn2Sigma && c.closestAtIn2Sigma;
                }
                // Cells are numbered from 1 in the output, from 0 in the score.
                if (verbose && !c.failure.empty())
                    std::printf("  %s seed %u cell %d: %s\n", storm.name, seed, c.truth + 1, c.failure.c_str());
            }
            if (verbose && score.unmatched > 0) std::printf("  %s seed %u: %d cells with no true cell\n", storm.name, seed, score.unmatched);
            if (verbose && score.identitySwitches > 0) std::printf("  %s seed %u: %d identity switches\n", storm.name, seed, score.identitySwitches);
        }
        // The line is left open here, so the note on closest approaches can follow on it when
        // there is something to tell.
        std::printf("%-32s %u of %u", storm.name, stormGood, count);
        if (closestMissed > 0)
            std::printf("  (closest approach out of bounds in %d, within two sigmas in %d)", closestMissed, missedCovered);
        std::printf("\n");
    }
    std::printf("storm runs meeting every bound: %d of %d (%.1f %%)\n", good, runs, 100.0 * good / runs);
    std::printf("true cells scored %d: missed %d, extra pieces %d; cells with no true cell %d; identity switches %d\n",
                cellsScored, missed, pieces, unmatched, switches);
    // Missed cells stay in cellsScored, so these are shares of all true cells and not only of
    // those found.
    std::printf("within two sigmas: distance now %.1f %%, speed %.1f %%, closest approach %.1f %%, its time %.1f %%\n",
                100.0 * distanceIn / cellsScored, 100.0 * speedIn / cellsScored, 100.0 * closestIn / cellsScored,
                100.0 * closestAtIn / cellsScored);
    return 0;
}
