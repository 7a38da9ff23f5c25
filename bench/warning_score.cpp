#include "bench/warning_score.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "report/reading/log_tail.h"
#include "report/stream/stream.h"

namespace {

bool IsDischarge(const Strike& s)
{
    return s.type != StrikeType::Noise;
}

bool InArea(const SeasonStrike& s, double warningKm)
{
    return !s.noise && s.ground && std::hypot(s.trueEastKm, s.trueNorthKm) <= warningKm;
}

// The span in force at t, or nullptr.
const WarningSpan* InForceAt(const std::vector<WarningSpan>& spans, int64_t t)
{
    auto after = std::upper_bound(spans.begin(), spans.end(), t,
                                  [](int64_t time, const WarningSpan& s) { return time < s.start; });
    if (after == spans.begin()) return nullptr;
    --after;
    return t < after->end ? &*after : nullptr;
}

double Median(std::vector<double> values)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

bool FormsInArea(const Season& season, int cell, double warningKm)
{
    if (cell < 0) return true;
    const SeasonCell& c = season.cells[static_cast<size_t>(cell)];
    return std::hypot(c.eastKm, c.northKm) <= warningKm;
}

} // namespace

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

std::vector<WarningSpan> HistoryWarnings(const std::vector<Strike>& strikes, const WarningSettings& settings)
{
    Stream history(settings);
    for (const Strike& s : strikes) history.Feed(s);
    if (!strikes.empty()) history.Tick(strikes.back().time + settings.clearSeconds + 60);
    std::vector<WarningSpan> spans;
    bool open = false;
    for (const WarningPeriod& p : history.Periods()) {
        const bool inForce = p.state == WarningState::Warning || p.state == WarningState::Countdown;
        if (inForce && !open) spans.push_back({p.start, p.end});
        if (inForce) spans.back().end = p.end;
        open = inForce;
    }
    return spans;
}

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
        if (span != nullptr) ++score.warnedStrikes, spanHit[static_cast<size_t>(span - spans.data())] = true;
        const bool newEpisode = episodeLast == INT64_MIN || s.time - episodeLast >= settings.clearSeconds;
        episodeLast = s.time;
        if (!newEpisode) continue;
        ++score.episodes;
        const double lead = span != nullptr ? (s.time - span->start) / 60.0 : 0;
        if (span == nullptr) ++score.failuresToWarn;
        const bool forming = FormsInArea(season, s.cell, settings.warningKm);
        (forming ? formingLeads : leads).push_back(lead);
        score.formingEpisodes += forming;
    }
    // Each area strike counted once, after the latest all clear before it.
    for (const SeasonStrike& s : season.strikes) {
        if (!InArea(s, settings.warningKm)) continue;
        auto after = std::upper_bound(spans.begin(), spans.end(), s.time,
                                      [](int64_t time, const WarningSpan& w) { return time < w.end; });
        if (after == spans.begin()) continue;
        const int64_t clearedAt = std::prev(after)->end;
        if (s.time - clearedAt < settings.clearSeconds) ++score.strikesAfterAllClear;
    }
    for (size_t i = 0; i < spans.size(); ++i) {
        score.minutesUnderWarning += (spans[i].end - spans[i].start) / 60.0;
        score.falseAlarms += !spanHit[i];
    }
    score.warnings = static_cast<int>(spans.size());
    score.probabilityOfDetection = score.areaStrikes ? static_cast<double>(score.warnedStrikes) / score.areaStrikes : 0;
    score.falseAlarmRatio = score.warnings ? static_cast<double>(score.falseAlarms) / score.warnings : 0;
    score.medianLeadMinutes = Median(leads);
    score.medianFormingLeadMinutes = Median(formingLeads);
    return score;
}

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
        const double share = (minutes - a.minutesUnderWarning) / (b.minutesUnderWarning - a.minutesUnderWarning);
        return a.medianLeadMinutes + share * (b.medianLeadMinutes - a.medianLeadMinutes);
    }
    return sorted.back().medianLeadMinutes;
}

std::string ScoreTable(const std::vector<WarningScore>& scores)
{
    std::string table = "| method | POD | median lead, min | lead, formed in area | failures to warn | warnings | FAR "
                        "| hours under warning | strikes after all clear |\n"
                        "|---|---|---|---|---|---|---|---|---|\n";
    for (const WarningScore& s : scores) {
        char line[320];
        std::snprintf(line, sizeof line, "| %s | %.4f | %.1f | %.1f (%d) | %d of %d | %d | %.3f | %.0f | %lld |\n",
                      s.method.c_str(), s.probabilityOfDetection, s.medianLeadMinutes, s.medianFormingLeadMinutes,
                      s.formingEpisodes, s.failuresToWarn, s.episodes, s.warnings, s.falseAlarmRatio,
                      s.minutesUnderWarning / 60, static_cast<long long>(s.strikesAfterAllClear));
        table += line;
    }
    return table;
}

bool SeasonThroughLogs(const Season& season, const std::string& dir, std::vector<Strike>& strikes, std::string& error)
{
    LogSet logs({dir}, true, true);
    TailRead read;
    if (!WriteSeasonLogs(season, dir, error) ||
        !logs.Poll([](int64_t, std::optional<int64_t>) { return true; }, std::nullopt, read, error))
        return false;
    strikes = read.strikes.Strikes();
    std::stable_sort(strikes.begin(), strikes.end(), [](const Strike& a, const Strike& b) { return a.time < b.time; });
    return true;
}

std::vector<WarningScore> ScoreMethods(const std::vector<Strike>& strikes, const Season& season,
                                       const WarningSettings& settings)
{
    std::vector<WarningScore> scores = {Score("ours", HistoryWarnings(strikes, settings), season, settings)};
    for (double km : PROXIMITY_KM) {
        char name[48];
        std::snprintf(name, sizeof name, "proximity %g km", km);
        scores.push_back(Score(name, ProximityAlert(strikes, km, settings.clearSeconds), season, settings));
    }
    return scores;
}
