// How well a lightning warning did on a season with ground truth, for the
// area within the warning distance: the measures of forecast verification
// that lightning-safety studies use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "report/reading/strikes.h"
#include "report/stream/warning.h"
#include "tools/gate_feed/season.h"

// A warning in force from start until its all clear at end.
struct WarningSpan {
    int64_t start, end;
};

struct WarningScore {
    std::string method;
    int64_t areaStrikes = 0, warnedStrikes = 0;
    double probabilityOfDetection = 0;
    int episodes = 0, formingEpisodes = 0; // forming: its first strike's cell was born within the area, or none
    double medianLeadMinutes = 0;          // of the other episodes, a failure counting as no lead
    double medianFormingLeadMinutes = 0;
    int failuresToWarn = 0;
    int warnings = 0, falseAlarms = 0;
    double falseAlarmRatio = 0;
    double minutesUnderWarning = 0;
    // From the last true ground strike in the area to the all clear, over the warnings that had one.
    double medianClearMinutes = 0, meanClearMinutes = 0;
    // True ground strikes in the area so soon after the latest all clear before them.
    int64_t strikesWithin30AfterAllClear = 0, strikesWithin60AfterAllClear = 0;
};

// The proximity alert: a discharge read within distanceKm warns, none for
// the clear time gives the all clear.
std::vector<WarningSpan> ProximityAlert(const std::vector<Strike>& strikes, double distanceKm, int64_t clearSeconds);
// Ours, as the report's history gives it.
std::vector<WarningSpan> HistoryWarnings(const std::vector<Strike>& strikes, const WarningSettings& settings);

WarningScore Score(const std::string& method, const std::vector<WarningSpan>& spans, const Season& season,
                   const WarningSettings& settings);

// The proximity alert's distances that the evaluation compares with.
constexpr double PROXIMITY_KM[] = {8, 10, 12, 14, 16, 20, 25};
// Writes the season into dir as Corvane's logs and reads them back as the
// report reads them; false with error when that fails.
bool SeasonThroughLogs(const Season& season, const std::string& dir, std::vector<Strike>& strikes, std::string& error);
// The same through a folder of this run's own under the temporary folder
// (TOOL-PID-SEED), removed after, so that runs side by side keep apart; also
// false when a strike was lost on the way.
bool SeasonThroughOwnLogs(const Season& season, const std::string& tool, uint32_t seed, std::vector<Strike>& strikes,
                          std::string& error);
// Ours, then the proximity alert at each distance, all from the same strikes.
std::vector<WarningScore> ScoreMethods(const std::vector<Strike>& strikes, const Season& season,
                                       const WarningSettings& settings);

// Ours against the proximity alerts of the same season: the lead time the
// proximity alerts' curve gives at our minutes under warning (drawn between
// their points, held flat beyond them).
double ProximityLeadAt(const std::vector<WarningScore>& proximity, double minutesUnderWarning);

// Takes argv[i] when it is "--days N" (and N) or a seed, as the evaluation
// tools take their seasons; false for anything else.
bool TakeSeasonArg(int argc, char** argv, int& i, int& days, std::vector<uint32_t>& seeds);
// Every argument one of those; false where one is not, or no seed is given, or days is under 1.
bool TakeSeasonArgs(int argc, char** argv, int& days, std::vector<uint32_t>& seeds);

// The table of scores as Markdown, a line a method.
std::string ScoreTable(const std::vector<WarningScore>& scores);
// Ours against the 10 km alert, a line a season: its name, then ours and the alert's scores.
struct SeasonScores {
    std::string name;
    WarningScore ours, tenKm;
};
std::string SeasonTable(const std::vector<SeasonScores>& seasons);
// The 10 km alert's row of ScoreMethods' answer.
const WarningScore& TenKm(const std::vector<WarningScore>& scores);

// What the warning must show against the 10 km alert, on all the seasons
// together (ScoreMethods' answer) and on each: the bounds it misses, in words.
constexpr double LEAD_ABOVE_CURVE_MINUTES = 10;
constexpr double FAR_BELOW_OVER_ALL = 0.03;
constexpr double LEAST_POD = 0.99;
constexpr double CLEAR_SOONER_MINUTES = 10;
std::vector<std::string> MissedBounds(const std::vector<WarningScore>& all, const std::vector<SeasonScores>& seasons);
