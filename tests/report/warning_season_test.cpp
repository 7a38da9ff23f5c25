// The warning held against the proximity alert on a season of storms with
// ground truth: three of the seeds it was tuned on, on which it meets every
// bound, so that a change that undoes the tuning fails here (seasons differ:
// its all clear comes 3 to 18 minutes sooner than the 10 km alert's on the
// tuning seeds, 10 over all; its figures on seeds never tuned on are in
// docs/BENCHMARKS.md).
#include <gtest/gtest.h>


#include "bench/warning_score.h"
#include "work_dir.h"

namespace {

TEST(WarningSeason, WarnsEarlierForTheTimeIndoorsWithFewerFalseAlarmsAndNoMoreStrikesAfterTheAllClear)
{
    TempWorkDir dir;
    const WarningSettings settings;
    Season season;
    std::vector<Strike> strikes;
    std::vector<SeasonScores> seasons;
    const uint32_t seeds[] = {22, 23, 32};
    for (uint32_t seed : seeds) {
        SeasonOptions options;
        options.seed = seed;
        options.days = 80;
        options.year = 2026 + static_cast<uint32_t>(seasons.size());
        Season one = MakeSeason(options);
        const std::string logs = (dir.path() / std::to_string(seed)).string();
        std::filesystem::create_directories(logs);
        std::vector<Strike> read;
        std::string error;
        ASSERT_TRUE(SeasonThroughLogs(one, logs, read, error)) << error;
        const std::vector<WarningScore> own = ScoreMethods(read, one, settings);
        seasons.push_back({std::to_string(seed), own[0], TenKm(own)});
        for (SeasonStrike& s : one.strikes)
            if (s.cell >= 0) s.cell += static_cast<int>(season.cells.size());
        season.cells.insert(season.cells.end(), one.cells.begin(), one.cells.end());
        season.strikes.insert(season.strikes.end(), one.strikes.begin(), one.strikes.end());
        strikes.insert(strikes.end(), read.begin(), read.end());
    }
    const std::vector<WarningScore> scores = ScoreMethods(strikes, season, settings);
    const std::vector<WarningScore> proximity(scores.begin() + 1, scores.end());
    const WarningScore& ours = scores[0];
    const WarningScore& tenKm = TenKm(scores);
    ASSERT_EQ(tenKm.method, "proximity 10 km");
    SCOPED_TRACE(ScoreTable(scores) + SeasonTable(seasons));
    EXPECT_GE(ours.episodes, 200);

    // A larger distance warns earlier and longer.
    for (size_t i = 1; i < proximity.size(); ++i) {
        EXPECT_GT(proximity[i].minutesUnderWarning, proximity[i - 1].minutesUnderWarning);
        EXPECT_GE(proximity[i].medianLeadMinutes, proximity[i - 1].medianLeadMinutes);
    }
    for (const std::string& bound : MissedBounds(scores, seasons)) ADD_FAILURE() << "bound missed: " << bound;

    // The all clear, 10 minutes sooner than the 10 km alert's (a bound
    // above), sooner than the whole clear time's too (here 12 and 13
    // minutes, median and mean).
    WarningSettings fullClear = settings;
    fullClear.earlyClear = false;
    const WarningScore full = ScoreMethods(strikes, season, fullClear)[0];
    EXPECT_LT(ours.medianClearMinutes, full.medianClearMinutes - 8);
    EXPECT_LT(ours.meanClearMinutes, full.meanClearMinutes - 8);
}

} // namespace
