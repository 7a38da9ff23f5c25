// The warning held against the proximity alert on a season of storms with
// ground truth, on seeds never used in tuning it.
#include <gtest/gtest.h>

#include "bench/warning_score.h"
#include "work_dir.h"

namespace {

TEST(WarningSeason, WarnsEarlierForTheTimeIndoorsAndNoWorseThanTheTenKilometreAlert)
{
    TempWorkDir dir;
    const WarningSettings settings;
    Season season;
    std::vector<Strike> strikes;
    for (uint32_t seed : {201u, 202u, 203u}) {
        SeasonOptions options;
        options.seed = seed;
        options.days = 60;
        options.year = 2026 + seed - 201;
        Season one = MakeSeason(options);
        const std::string logs = (dir.path() / std::to_string(seed)).string();
        std::filesystem::create_directories(logs);
        std::vector<Strike> read;
        std::string error;
        ASSERT_TRUE(SeasonThroughLogs(one, logs, read, error)) << error;
        for (SeasonStrike& s : one.strikes)
            if (s.cell >= 0) s.cell += static_cast<int>(season.cells.size());
        season.cells.insert(season.cells.end(), one.cells.begin(), one.cells.end());
        season.strikes.insert(season.strikes.end(), one.strikes.begin(), one.strikes.end());
        strikes.insert(strikes.end(), read.begin(), read.end());
    }
    const std::vector<WarningScore> scores = ScoreMethods(strikes, season, settings);
    const std::vector<WarningScore> proximity(scores.begin() + 1, scores.end());
    const WarningScore& ours = scores[0];
    const WarningScore& tenKm = scores[2];
    ASSERT_EQ(tenKm.method, "proximity 10 km");
    SCOPED_TRACE(ScoreTable(scores));
    EXPECT_GE(ours.episodes, 200);

    // A larger distance warns earlier and longer.
    for (size_t i = 1; i < proximity.size(); ++i) {
        EXPECT_GT(proximity[i].minutesUnderWarning, proximity[i - 1].minutesUnderWarning);
        EXPECT_GE(proximity[i].medianLeadMinutes, proximity[i - 1].medianLeadMinutes);
    }
    EXPECT_GE(ours.medianLeadMinutes, ProximityLeadAt(proximity, ours.minutesUnderWarning) + 5);
    EXPECT_GE(ours.probabilityOfDetection, 0.95);
    EXPECT_GE(ours.probabilityOfDetection, tenKm.probabilityOfDetection);
    EXPECT_LE(ours.falseAlarmRatio, tenKm.falseAlarmRatio);
    EXPECT_LE(ours.failuresToWarn, tenKm.failuresToWarn);
    EXPECT_LE(ours.strikesWithin30AfterAllClear, tenKm.strikesWithin30AfterAllClear);
}

} // namespace
