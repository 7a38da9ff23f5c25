// The lightning warning against the proximity alert, on seasons of storms
// with ground truth: warning-eval [--days N] [--full-clear] [--keep DIR]
// SEED... (--full-clear: ours with the report's --full-clear). Each
// season is written as Corvane's logs (into DIR, kept, for one seed),
// read back as the report reads them, and every method is scored from
// those same logs.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/warning_score.h"
#include "report/reading/strikes.h"

namespace fs = std::filesystem;

namespace {

const char* const USAGE = "usage: warning-eval [--days N] [--full-clear] [--keep DIR] SEED... (--keep: one SEED)";

int Fail(const std::string& message)
{
    std::fprintf(stderr, "warning-eval: %s\n", message.c_str());
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    int days = 100;
    std::string keep;
    WarningSettings settings;
    std::vector<uint32_t> seeds;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--full-clear")
            settings.earlyClear = false;
        else if (arg == "--keep" && i + 1 < argc)
            keep = argv[++i];
        else if (!TakeSeasonArg(argc, argv, i, days, seeds))
            return Fail(USAGE);
    }
    if (seeds.empty() || days < 1 || (!keep.empty() && seeds.size() > 1)) return Fail(USAGE);

    Season season;
    std::vector<Strike> strikes;
    std::vector<SeasonScores> seasons;
    // The seasons one after another, a year apart, as one long record; each
    // written into a folder of this run's own, so that runs side by side keep apart.
    for (size_t k = 0; k < seeds.size(); ++k) {
        SeasonOptions options;
        options.seed = seeds[k];
        options.days = days;
        options.year = 2026 + static_cast<uint32_t>(k);
        Season one = MakeSeason(options);
        const std::string folder = "warning-eval-" + std::to_string(getpid()) + "-" + std::to_string(seeds[k]);
        const fs::path dir = keep.empty() ? fs::temp_directory_path() / folder : fs::path(keep);
        fs::create_directories(dir);
        std::string error;
        std::vector<Strike> read;
        if (!SeasonThroughLogs(one, dir.string(), read, error)) return Fail(error);
        if (keep.empty()) fs::remove_all(dir);
        const std::vector<WarningScore> own = ScoreMethods(read, one, settings);
        seasons.push_back({std::to_string(seeds[k]), own[0], TenKm(own)});
        const int offset = static_cast<int>(season.cells.size());
        for (SeasonStrike& s : one.strikes)
            if (s.cell >= 0) s.cell += offset;
        season.cells.insert(season.cells.end(), one.cells.begin(), one.cells.end());
        season.strikes.insert(season.strikes.end(), one.strikes.begin(), one.strikes.end());
        strikes.insert(strikes.end(), read.begin(), read.end());
    }

    const std::vector<WarningScore> all = ScoreMethods(strikes, season, settings);
    const std::vector<WarningScore> proximity(all.begin() + 1, all.end());
    std::printf("%zu seasons of %d days, seeds", seeds.size(), days);
    for (uint32_t seed : seeds) std::printf(" %u", seed);
    std::printf("\n\n%s\n", ScoreTable(all).c_str());
    const WarningScore& ours = all.front();
    std::printf("proximity alerts' median lead at our %.0f hours under warning: %.1f min (ours %.1f min)\n",
                ours.minutesUnderWarning / 60, ProximityLeadAt(proximity, ours.minutesUnderWarning),
                ours.medianLeadMinutes);
    std::printf("\nEach season, ours / the 10 km alert's:\n\n%s\n", SeasonTable(seasons).c_str());
    const std::vector<std::string> missed = MissedBounds(all, seasons);
    if (missed.empty()) std::printf("every bound holds\n");
    for (const std::string& bound : missed) std::printf("bound missed: %s\n", bound.c_str());
    return 0;
}
