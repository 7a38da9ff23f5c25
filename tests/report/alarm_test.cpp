// The alarm under --watch: a line in its log at each change of the
// warning's state, the first report a change only from clear.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "report/program/alarm.h"
#include "work_dir.h"

namespace {

constexpr int64_t NOON = 1780660800; // 2026-06-05 12:00:00

// Builds the figures of one report. Caution gets a strike at 25 km, the other states but Clear one
// at 7 km; for Clear the strike is left out, so reason and threat keep their defaults.
WarningFigures At(int64_t now, WarningState state)
{
    WarningFigures w;
    w.shown = true;
    w.now = now;
    w.state.state = state;
    w.state.since = now;
    const ThreatReason strike{ThreatSource::Strike, now, 225, state == WarningState::Caution ? 25.0 : 7.0, 0};
    if (state != WarningState::Clear) {
        w.state.reason = w.state.latest = strike;
        w.threat.caution = strike;
        w.threat.nearestKm = strike.distanceKm;
    }
    // The comma joins both assignments into one statement, so the condition governs both.
    if (w.state.InForce()) w.state.warnedSince = now, w.state.lastStrike = strike;
    return w;
}

// Each line's state and previous state, after the header.
std::vector<std::string> Changes(const std::string& log)
{
    std::vector<std::string> changes;
    std::istringstream lines(log);
    std::string line;
    std::getline(lines, line);
    // getline drops the newline that the header constant ends with, so it is put back to compare.
    EXPECT_EQ(line + "\n", ALARM_LOG_HEADER);
    while (std::getline(lines, line)) {
        // Both positions point just past a comma: in "x,caution,clear,y" state is 2 and previous
        // 10, the next comma is at 15, and the 13 characters from 2 give "caution,clear".
        const size_t state = line.find(',') + 1, previous = line.find(',', state) + 1;
        changes.push_back(line.substr(state, line.find(',', previous) - state));
    }
    return changes;
}

TEST(Alarm, LogsEachChangeOfStateTheFirstReportOnlyWhenNotClear)
{
    using S = WarningState;
    const struct {
        std::vector<S> reports;
        std::vector<std::string> changes; // "state,previous"
    } cases[] = {
        {{S::Clear, S::Clear}, {}},
        {{S::Clear, S::Caution, S::Caution, S::Warning, S::Countdown, S::Clear},
         {"caution,clear", "warning,caution", "countdown,warning", "clear,countdown"}},
        {{S::Warning, S::Warning, S::Countdown}, {"warning,clear", "countdown,warning"}},
    };
    for (const auto& c : cases) {
        // A new directory for each case, as all write to the same relative file name and expect
        // only their own lines.
        TempWorkDir dir;
        {
            // The inner block destroys the alarm before its log is read back.
            Alarm alarm("", "alarms.csv", Units{});
            for (size_t i = 0; i < c.reports.size(); ++i) alarm.Report(At(NOON + 60 * static_cast<int64_t>(i), c.reports[i]));
        }
        const std::string log = ReadFileBytes("alarms.csv");
        if (c.changes.empty()) {
            EXPECT_EQ(log, "") << "no change, no line, not even the header";
            // Changes expects a header, so an empty log must not reach it.
            continue;
        }
        EXPECT_EQ(Changes(log), c.changes);
    }
}

} // namespace
