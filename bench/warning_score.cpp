/*
 * Turns strikes read from logs into spans of time under warning and grades those spans against the
 * season's ground truth. SeasonThroughLogs supplies the strikes in time order; ScoreMethods runs
 * them through the stream's own warning and through a plain distance alert for each radius, and
 * Score grades each result by the same rules. The tables and MissedBounds then compare the scores.
 * Spans must be in time order and must not overlap, since they are searched by bisection. The
 * order of the scores matters too: ours first, then the proximity alerts, because later steps pick
 * them by position.
 */
#include "bench/warning_score.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "report/reading/log_tail.h"
#include "report/stream/stream.h"

namespace {

// Judged by the type as read from the logs. Cloud discharges count as well as ground strikes, so
// either can set off the proximity alert.
bool IsDischarge(const Strike& s)
{
    return s.type != StrikeType::Noise;
}

// Judged by the truth alone: a real ground strike whose true position is within the radius, edge
// included. A misread distance therefore can't change which strikes the methods are scored on.
bool InArea(const SeasonStrike& s, double warningKm)
{
    return !s.noise && s.ground && std::hypot(s.trueEastKm, s.trueNorthKm) <= warningKm;
}

// The span in force at t, or nullptr.
const WarningSpan* InForceAt(const std::vector<WarningSpan>& spans, int64_t t)
{
    // Finds the first span starting after t; the one before it is the sole candidate, as spans are
    // ordered and don't overlap. With spans 0 to 10 and 20 to 30, t = 10 picks the first but fails
    // the end test, and t = 20 picks the second.
    auto after = std::upper_bound(spans.begin(), spans.end(), t,
                                  [](int64_t time, const WarningSpan& s) { return time < s.start; });
    if (after == spans.begin()) return nullptr;
    --after;
    return t < after->end ? &*after : nullptr;
}

// Takes its values by copy because it sorts them. An even count gives the mean of the middle two,
// so 1, 3, 5, 9 gives 4; no values give 0, which in a table looks the same as a true 0.
double Median(std::vector<double> values)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Gives 0 for no values, like Median, instead of dividing by zero.
double Mean(const std::vector<double>& values)
{
    double sum = 0;
    for (double v : values) sum += v;
    return values.empty() ? 0 : sum / static_cast<double>(values.size());
}

// Goes by where the cell was born, not by where the strike fell. A strike without a cell counts as
// formed in the area, since no approaching cell could have announced it. The cell number indexes
// season.cells, so joined seasons must have their numbers shifted first, as warning-eval does.
bool FormsInArea(const Season& season, int cell, double warningKm)
{
    if (cell < 0) return true;
    const SeasonCell& c = season.cells[static_cast<size_t>(cell)];
    return std::hypot(c.eastKm, c.northKm) <= warningKm;
}

} // namespace

// Each discharge read within distanceKm holds the alert until clearSeconds after itself. With 1800
// s, strikes at 0 and 1000 s give one span from 0 to 2800; a further strike at exactly 2800 s
// opens a new span, because the end is not part of the span. Strikes must come in time order.
std::vector<WarningSpan> ProximityAlert(const std::vector<Strike>& strikes, double distanceKm, int64_t clearSeconds)
{
    std::vector<WarningSpan> spans;
    for (const Strike& s : strikes) {
        if (!IsDischarge(s) || s.distanceKm > distanceKm) continue;
        if (!spans.empty() && s.time < spans.back().end)
            spans.back().end = s.time + clearSeconds;
        else
            spans.push_back({s.time, s.time + clearSeconds});
    }
    return spans;
}

// Feeds the whole record through a Stream and joins its periods into spans. A countdown still
// counts as under warning, so Warning, Countdown, Warning in a row become one span, closed by the
// first period in any other state.
std::vector<WarningSpan> HistoryWarnings(const std::vector<Strike>& strikes, const WarningSettings& settings)
{
    Stream history(settings);
    for (const Strike& s : strikes) history.Feed(s);
    // Moves the clock past the last strike by the clear delay and a minute, so the history doesn't
    // stop at that strike. An empty record has no last time to count from.
    if (!strikes.empty()) history.Tick(strikes.back().time + settings.clearSeconds + 60);
    std::vector<WarningSpan> spans;
    bool open = false;
    for (const WarningPeriod& p : history.Periods()) {
        const bool inForce = p.state == WarningState::Warning || p.state == WarningState::Countdown;
        // A new span is pushed just when the previous period was not in force; otherwise the next
        // line stretches the last span to this period's end.
        if (inForce && !open) spans.push_back({p.start, p.end});
        if (inForce) spans.back().end = p.end;
        open = inForce;
    }
    return spans;
}

// Goes through the season twice: first for detection, episodes and leads, then for what happened
// around each all clear. Both the season's strikes and the spans must be in time order.
WarningScore Score(const std::string& method, const std::vector<WarningSpan>& spans, const Season& season,
                   const WarningSettings& settings)
{
    WarningScore score;
    score.method = method;
    std::vector<double> leads, formingLeads;
    std::vector<bool> spanHit(spans.size(), false);
    int64_t episodeLast = INT64_MIN;
    for (const SeasonStrike& s : season.strikes) {
        if (!InArea(s, settings.warningKm)) continue;
        ++score.areaStrikes;
        const WarningSpan* span = InForceAt(spans, s.time);
        // InForceAt returns a pointer into spans itself, so subtracting spans.data() gives the
        // span's index. The comma makes both steps depend on the test.
        if (span != nullptr) ++score.warnedStrikes, spanHit[static_cast<size_t>(span - spans.data())] = true;
        // An episode ends after clearSeconds without an area strike, counted from the latest one,
        // so episodeLast is updated for each area strike and not just for the first. The INT64_MIN
        // test comes first to keep the subtraction from overflowing.
        const bool newEpisode = episodeLast == INT64_MIN || s.time - episodeLast >= settings.clearSeconds;
        episodeLast = s.time;
        if (!newEpisode) continue;
        ++score.episodes;
        // An episode without a warning enters the median with a lead of 0 instead of being
        // dropped, so a method can't improve its lead by missing hard cases. A span begun 600 s
        // before the strike gives 10 min.
        const double lead = span != nullptr ? (s.time - span->start) / 60.0 : 0;
        if (span == nullptr) ++score.failuresToWarn;
        const bool forming = FormsInArea(season, s.cell, settings.warningKm);
        (forming ? formingLeads : leads).push_back(lead);
        score.formingEpisodes += forming;
    }
    // Each area strike counted once, after the latest all clear before it.
    std::vector<int64_t> lastInSpan(spans.size(), INT64_MIN);
    for (const SeasonStrike& s : season.strikes) {
        if (!InArea(s, settings.warningKm)) continue;
        // Strikes come in time order, so the last write for a span leaves its latest area strike.
        if (const WarningSpan* span = InForceAt(spans, s.time)) lastInSpan[static_cast<size_t>(span - spans.data())] = s.time;
        // Searching by end finds the first span still to end after the strike; the one before it
        // gave the latest all clear. The strike counts even if a new warning is already in force,
        // and a strike at the very end of a span is 0 s after the clear.
        auto after = std::upper_bound(spans.begin(), spans.end(), s.time,
                                      [](int64_t time, const WarningSpan& w) { return time < w.end; });
        if (after == spans.begin()) continue;
        const int64_t sinceClear = s.time - std::prev(after)->end;
        // The two counts overlap: a strike 20 min after the clear adds to both, one 40 min after
        // adds to the 60 min count alone.
        score.strikesWithin30AfterAllClear += sinceClear < 30 * 60;
        score.strikesWithin60AfterAllClear += sinceClear < 60 * 60;
    }
    // Spans without an area strike have no last strike to measure from and are left out, so false
    // alarms don't affect the clear times.
    std::vector<double> clearMinutes;
    for (size_t i = 0; i < spans.size(); ++i)
        if (lastInSpan[i] != INT64_MIN) clearMinutes.push_back((spans[i].end - lastInSpan[i]) / 60.0);
    score.medianClearMinutes = Median(clearMinutes);
    score.meanClearMinutes = Mean(clearMinutes);
    for (size_t i = 0; i < spans.size(); ++i) {
        score.minutesUnderWarning += (spans[i].end - spans[i].start) / 60.0;
        // A false alarm is a span during which no true area strike fell, even if strikes just
        // outside the radius did.
        score.falseAlarms += !spanHit[i];
    }
    score.warnings = static_cast<int>(spans.size());
    // Detection is counted by strike, failures to warn by episode, so a warning that starts late
    // can still reach a high share here. Both ratios fall to 0 when there is nothing to divide by.
    score.probabilityOfDetection = score.areaStrikes ? static_cast<double>(score.warnedStrikes) / score.areaStrikes : 0;
    score.falseAlarmRatio = score.warnings ? static_cast<double>(score.falseAlarms) / score.warnings : 0;
    score.medianLeadMinutes = Median(leads);
    score.medianFormingLeadMinutes = Median(formingLeads);
    return score;
}

// Reads the median lead off the curve the proximity alerts draw over their time under warning, so
// that ours is compared at an equal cost. Between 100 min with a lead of 10 and 200 min with a
// lead of 20, 150 min gives 15. Outside the curve the nearest end's lead is used, and the list
// must not be empty.
double ProximityLeadAt(const std::vector<WarningScore>& proximity, double minutes)
{
    std::vector<WarningScore> sorted = proximity;
    std::sort(sorted.begin(), sorted.end(),
              [](const WarningScore& a, const WarningScore& b) {
                  return a.minutesUnderWarning < b.minutesUnderWarning;
              });
    if (minutes <= sorted.front().minutesUnderWarning) return sorted.front().medianLeadMinutes;
    for (size_t i = 1; i < sorted.size(); ++i) {
        const WarningScore &a = sorted[i - 1], &b = sorted[i];
        if (minutes > b.minutesUnderWarning) continue;
        // The divisor can't be 0: to get here, minutes must lie above a's time and at or below
        // b's.
        const double share = (minutes - a.minutesUnderWarning) / (b.minutesUnderWarning - a.minutesUnderWarning);
        return a.medianLeadMinutes + share * (b.medianLeadMinutes - a.medianLeadMinutes);
    }
    return sorted.back().medianLeadMinutes;
}

// The header, the row format and the arguments are three lists in the same order, so a new column
// has to go into each of them. Hours are converted here; the score itself holds minutes.
std::string ScoreTable(const std::vector<WarningScore>& scores)
{
    std::string table = "| method | POD | median lead, min | lead, formed in area | failures to warn | warnings | FAR "
                        "| hours under warning | last area strike to all clear, min (median, mean) "
                        "| area strikes after all clear (30, 60 min) |\n"
                        "|---|---|---|---|---|---|---|---|---|---|\n";
    for (const WarningScore& s : scores) {
        char line[400];
        std::snprintf(line, sizeof line,
                      "| %s | %.4f | %.1f | %.1f (%d) | %d of %d | %d | %.3f | %.0f | %.1f, %.1f | %lld, %lld |\n",
                      s.method.c_str(), s.probabilityOfDetection, s.medianLeadMinutes, s.medianFormingLeadMinutes,
                      s.formingEpisodes, s.failuresToWarn, s.episodes, s.warnings, s.falseAlarmRatio,
                      s.minutesUnderWarning / 60, s.medianClearMinutes, s.meanClearMinutes,
                      static_cast<long long>(s.strikesWithin30AfterAllClear),
                      static_cast<long long>(s.strikesWithin60AfterAllClear));
        table += line;
    }
    return table;
}

// Each pair in a row is ours first, then the 10 km alert's. The episode count is given once
// because it depends on the season's truth and the settings, not on the method.
std::string SeasonTable(const std::vector<SeasonScores>& seasons)
{
    std::string table = "| season | episodes | FAR, ours / 10 km | POD | failures to warn | all clear, median min "
                        "| all clear, mean min | after all clear, 30 min | after all clear, 60 min |\n"
                        "|---|---|---|---|---|---|---|---|---|\n";
    for (const SeasonScores& s : seasons) {
        const WarningScore &a = s.ours, &b = s.tenKm;
        char line[400];
        std::snprintf(line, sizeof line,
                      "| %s | %d | %.3f / %.3f | %.4f / %.4f | %d / %d | %.1f / %.1f | %.1f / %.1f | %lld / %lld "
                      "| %lld / %lld |\n",
                      s.name.c_str(), a.episodes, a.falseAlarmRatio, b.falseAlarmRatio, a.probabilityOfDetection,
                      b.probabilityOfDetection, a.failuresToWarn, b.failuresToWarn, a.medianClearMinutes,
                      b.medianClearMinutes, a.meanClearMinutes, b.meanClearMinutes,
                      static_cast<long long>(a.strikesWithin30AfterAllClear),
                      static_cast<long long>(b.strikesWithin30AfterAllClear),
                      static_cast<long long>(a.strikesWithin60AfterAllClear),
                      static_cast<long long>(b.strikesWithin60AfterAllClear));
        table += line;
    }
    return table;
}

// Writes the season as logs and reads them back, so that methods are scored on what the logs hold
// and not on the truth. On failure strikes is left as it was.
bool SeasonThroughLogs(const Season& season, const std::string& dir, std::vector<Strike>& strikes, std::string& error)
{
    LogSet logs({dir}, true, true);
    TailRead read;
    // The order of the two calls matters: the logs are written first, and a failed write skips the
    // reading. The callback accepts whatever it is asked about.
    if (!WriteSeasonLogs(season, dir, error) ||
        !logs.Poll([](int64_t, std::optional<int64_t>) { return true; }, std::nullopt, read, error))
        return false;
    strikes = read.strikes.Strikes();
    // The scoring needs time order. The sort is stable so that strikes of the same second keep the
    // order they were read in, which matters where they are matched with the truth by index.
    std::stable_sort(strikes.begin(), strikes.end(), [](const Strike& a, const Strike& b) { return a.time < b.time; });
    return true;
}

std::vector<WarningScore> ScoreMethods(const std::vector<Strike>& strikes, const Season& season,
                                       const WarningSettings& settings)
{
    // Ours must stay first: TenKm and MissedBounds, and warning-eval's main, find the scores by
    // position.
    std::vector<WarningScore> scores = {Score("ours", HistoryWarnings(strikes, settings), season, settings)};
    for (double km : PROXIMITY_KM) {
        char name[48];
        std::snprintf(name, sizeof name, "proximity %g km", km);
        scores.push_back(Score(name, ProximityAlert(strikes, km, settings.clearSeconds), season, settings));
    }
    return scores;
}

const WarningScore& TenKm(const std::vector<WarningScore>& scores)
{
    // ScoreMethods: ours, then PROXIMITY_KM in order, 10 km the second.
    return scores.at(2);
}

// Returns the text of each bound that fails, so an empty list means that all hold. Scores must
// come from ScoreMethods, with ours in front.
std::vector<std::string> MissedBounds(const std::vector<WarningScore>& all, const std::vector<SeasonScores>& seasons)
{
    std::vector<std::string> missed;
    // Notes a failed bound and carries on, so one run reports all the misses together.
    auto need = [&](bool holds, const std::string& bound) {
        if (!holds) missed.push_back(bound);
    };
    const WarningScore& ours = all.front();
    const WarningScore& tenKm = TenKm(all);
    const std::vector<WarningScore> proximity(all.begin() + 1, all.end());
    for (const SeasonScores& s : seasons)
        need(s.ours.falseAlarmRatio <= s.tenKm.falseAlarmRatio, "FAR above the 10 km alert's on season " + s.name);
    // The texts here spell out their numbers by hand, so changing one of the constants means
    // changing its text too.
    need(ours.falseAlarmRatio <= tenKm.falseAlarmRatio - FAR_BELOW_OVER_ALL, "FAR not 0.03 below over all");
    need(ours.medianLeadMinutes >= ProximityLeadAt(proximity, ours.minutesUnderWarning) + LEAD_ABOVE_CURVE_MINUTES,
         "median lead not 10 min above the proximity curve");
    // The stricter of the two limits applies: if the 10 km alert reaches more than LEAST_POD, ours
    // must at least equal it.
    need(ours.probabilityOfDetection >= std::max(LEAST_POD, tenKm.probabilityOfDetection),
         "POD below 0.99 or the 10 km alert's");
    need(ours.failuresToWarn <= tenKm.failuresToWarn, "more failures to warn");
    need(ours.medianClearMinutes <= tenKm.medianClearMinutes - CLEAR_SOONER_MINUTES, "median all clear not 10 min sooner");
    need(ours.meanClearMinutes <= tenKm.meanClearMinutes - CLEAR_SOONER_MINUTES, "mean all clear not 10 min sooner");
    need(ours.strikesWithin30AfterAllClear <= tenKm.strikesWithin30AfterAllClear,
         "more area strikes within 30 min after an all clear");
    need(ours.strikesWithin60AfterAllClear <= tenKm.strikesWithin60AfterAllClear,
         "more area strikes within 60 min after an all clear");
    return missed;
}

// Takes one argument, moving i on past the value of --days so that the caller's loop doesn't read
// it as a seed. An unknown option, an empty argument or --days without a value returns false. Text
// that isn't a number gives 0 days, which the callers' check for at least 1 turns down.
bool TakeSeasonArg(int argc, char** argv, int& i, int& days, std::vector<uint32_t>& seeds)
{
    const std::string arg = argv[i];
    if (arg == "--days" && i + 1 < argc) {
        days = std::atoi(argv[++i]);
        return true;
    }
    if (arg.empty() || arg[0] == '-') return false;
    seeds.push_back(static_cast<uint32_t>(std::strtoul(arg.c_str(), nullptr, 10)));
    return true;
}

bool TakeSeasonArgs(int argc, char** argv, int& days, std::vector<uint32_t>& seeds)
{
    for (int i = 1; i < argc; ++i)
        if (!TakeSeasonArg(argc, argv, i, days, seeds)) return false;
    return !seeds.empty() && days >= 1;
}

// Besides reading the season back, requires as many strikes as were written, because
// warning-misses pairs the two lists by index.
bool SeasonThroughOwnLogs(const Season& season, const std::string& tool, uint32_t seed, std::vector<Strike>& strikes,
                          std::string& error)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / (tool + "-" + std::to_string(getpid()) + "-" + std::to_string(seed));
    fs::create_directories(dir);
    const bool ok = SeasonThroughLogs(season, dir.string(), strikes, error);
    // Removed before the result is looked at, so the folder is cleared after a failed read as
    // well.
    fs::remove_all(dir);
    if (!ok) return false;
    if (strikes.size() == season.strikes.size()) return true;
    error = std::to_string(strikes.size()) + " strikes read of " + std::to_string(season.strikes.size());
    return false;
}
