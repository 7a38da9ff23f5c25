// The warning held against the proximity alert on a season of storms with
// ground truth: three of the seeds it was tuned on, so that a change that
// undoes the tuning fails here (its figures on seeds never tuned on are in
// docs/BENCHMARKS.md).
#include <gtest/gtest.h>

#include <algorithm>

#include "bench/warning_score.h"
#include "work_dir.h"

namespace {

// Of the bounds the warning is held to (MissedBounds), those it does not
// meet on these seasons, as docs/BENCHMARKS.md tells: its all clear comes
// sooner than the 10 km alert's only where a cell is seen moving away, not
// by 10 minutes over all. Any other bound missed fails.
const char* const KNOWN_MISSED[] = {
    "median all clear not 10 min sooner",
    "mean all clear not 10 min sooner",
};

TEST(WarningSeason, WarnsEarlierForTheTimeIndoorsWithFewerFalseAlarmsAndNoMoreStrikesAfterTheAllClear)
{
    TempWorkDir dir;
    const WarningSettings settings;
    Season season;
    std::vector<Strike> strikes;
    std::vector<SeasonScores> seasons;
    const uint32_t seeds[] = {11, 12, 13};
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
    for (const std::string& bound : MissedBounds(scores, seasons))
        EXPECT_NE(std::find(std::begin(KNOWN_MISSED), std::end(KNOWN_MISSED), bound), std::end(KNOWN_MISSED))
            << "bound missed: " << bound;

    // The all clear sooner than the 10 km alert's and than the whole clear
    // time's, with no more true ground strikes in the area after it (here
    // 4 and 6 minutes sooner than the alert's, median and mean; 6 and 7 than
    // the whole clear time's).
    EXPECT_LT(ours.medianClearMinutes, tenKm.medianClearMinutes - 3);
    EXPECT_LT(ours.meanClearMinutes, tenKm.meanClearMinutes - 5);
    WarningSettings fullClear = settings;
    fullClear.earlyClear = false;
    const WarningScore full = ScoreMethods(strikes, season, fullClear)[0];
    EXPECT_LT(ours.medianClearMinutes, full.medianClearMinutes - 5);
    EXPECT_LT(ours.meanClearMinutes, full.meanClearMinutes - 5);
}

} // namespace
