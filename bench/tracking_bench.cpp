// The tracker over the seeded storms of the tests' table, on seeds given
// on the command line: the share of storm runs meeting every bound, the
// true values within two reported sigmas, and what each miss was.
//   tracking-bench FIRST_SEED COUNT [-v]
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "report/tracker.h"
#include "seeded_storms.h"

namespace {

std::vector<CellView> Track(const SeededStorm& seeded)
{
    Tracker tracker;
    for (const Strike& s : seeded.strikes) tracker.Add(s);
    const int64_t now = seeded.strikes.back().time;
    tracker.AdvanceTo(now);
    std::vector<CellView> cells = tracker.Finished();
    for (const CellView& c : tracker.Snapshot(now)) cells.push_back(c);
    return cells;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: tracking-bench FIRST_SEED COUNT [-v]\n");
        return 2;
    }
    const uint32_t first = static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10));
    const uint32_t count = static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10));
    const bool verbose = argc > 3 && std::strcmp(argv[3], "-v") == 0;
    int runs = 0, good = 0, cellsScored = 0, distanceIn = 0, speedIn = 0, closestIn = 0, switches = 0, pieces = 0,
        unmatched = 0, missed = 0;
    for (const StormCase& storm : StormTable()) {
        int stormGood = 0;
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
                distanceIn += c.distanceIn2Sigma;
                speedIn += c.speedIn2Sigma;
                closestIn += c.closestIn2Sigma;
                pieces += c.pieces;
                missed += c.cell == nullptr;
                if (verbose && !c.failure.empty())
                    std::printf("  %s seed %u cell %d: %s\n", storm.name, seed, c.truth + 1, c.failure.c_str());
            }
            if (verbose && score.unmatched > 0) std::printf("  %s seed %u: %d cells with no true cell\n", storm.name, seed, score.unmatched);
            if (verbose && score.identitySwitches > 0) std::printf("  %s seed %u: %d identity switches\n", storm.name, seed, score.identitySwitches);
        }
        std::printf("%-32s %u of %u\n", storm.name, stormGood, count);
    }
    std::printf("storm runs meeting every bound: %d of %d (%.1f %%)\n", good, runs, 100.0 * good / runs);
    std::printf("true cells scored %d: missed %d, extra pieces %d; cells with no true cell %d; identity switches %d\n",
                cellsScored, missed, pieces, unmatched, switches);
    std::printf("within two sigmas: distance now %.1f %%, speed %.1f %%, closest approach %.1f %%\n",
                100.0 * distanceIn / cellsScored, 100.0 * speedIn / cellsScored, 100.0 * closestIn / cellsScored);
    return 0;
}
