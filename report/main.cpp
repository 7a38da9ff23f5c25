// corvane-report: Corvane's logs as a storm report. main only wires the
// stages (read, figures, render, write) and turns failures into a message
// and an exit code.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "report/alarm.h"
#include "report/cells.h"
#include "report/clock.h"
#include "report/launch.h"
#include "report/live_warning.h"
#include "report/options.h"
#include "report/render_html.h"
#include "report/render_json.h"
#include "report/report_file.h"
#include "report/strikes.h"
#include "report/summary.h"
#include "report/watch.h"

#ifndef CORVANE_VERSION
#define CORVANE_VERSION "unknown"
#endif

namespace {

constexpr int BAD_INPUT = 2;
constexpr int CANNOT_WRITE = 1;

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Built {
    std::string text;
    std::vector<std::string> files;
    WarningFigures warning;
};

// Reads the logs and renders the report as of the clock's time; false with
// error on bad input.
bool Build(const ReportOptions& options, int64_t clock, Built& built, std::string& error)
{
    const Clock::time_point start = Clock::now();
    LoadedLogs logs;
    if (!LoadLogs(options.inputs, logs, error)) return false;
    int64_t from = 0, to = 0;
    ResolveSpan(options, logs.strikes, from, to);
    std::vector<Strike> strikes = from <= to ? StrikesBetween(logs.strikes, from, to) : std::vector<Strike>{};
    if (strikes.empty()) return error = "no strikes from " + DateTimeText(from) + " to " + DateTimeText(to), false;
    const double read = SecondsSince(start);

    ReportFigures figures = Summarise(std::move(strikes), from, to);
    // The warning's history runs on past the newest strike to now, where the state is.
    TrackAndWarn(logs.strikes, ReportNow(options, logs.strikes, clock), WarningSettingsOf(options), figures);
    built.warning = figures.warning;
    const double grouped = SecondsSince(start) - read;

    built.files = logs.files;
    const Units units{options.miles && !options.json};
    const RadarFigures radar = RadarOf(figures, units);
    built.text = options.json ? ReportJson(figures, radar, logs.files)
                              : ReportHtml(figures, radar, units, logs.files, options.watchSeconds);
    if (options.timings)
        std::fprintf(stderr, "corvane-report: %zu strikes; read %.3f s, grouped and warned %.3f s, rendered %.3f s\n",
                     logs.strikes.size(), read, grouped, SecondsSince(start) - read - grouped);
    return true;
}

int Fail(int code, const std::string& message)
{
    std::fprintf(stderr, "corvane-report: %s\n", message.c_str());
    return code;
}

int WriteOnce(const ReportOptions& options)
{
    Built built;
    std::string error;
    if (!Build(options, ClockSeconds(), built, error)) return Fail(BAD_INPUT, error);
    if (options.json) {
        std::fputs(built.text.c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : CANNOT_WRITE;
    }
    const Clock::time_point start = Clock::now();
    if (!ReplaceFileWith(options.out, built.text, error)) return Fail(CANNOT_WRITE, error);
    if (options.timings) std::fprintf(stderr, "corvane-report: written %.3f s\n", SecondsSince(start));
    std::printf("corvane-report: wrote %s\n", options.out.c_str());
    return 0;
}

// Keeps the report up to date, and at least once a minute of the clock
// (from --now on, when given) so that the warning's countdown moves; a
// failed look keeps the old report whole.
int Watch(const ReportOptions& options, bool fromExplorer)
{
    bool opened = false;
    const Units units{options.miles};
    Alarm alarm(options.alarmCommand, options.alarmLog, units);
    bool warned = false;
    const Clock::time_point started = Clock::now();
    auto clock = [&] {
        const int64_t elapsed = static_cast<int64_t>(SecondsSince(started));
        return options.now.given ? options.now.seconds + elapsed : ClockSeconds();
    };
    int64_t builtMinute = 0, allClearAt = INT64_MAX;
    auto rebuild = [&] {
        ReportOptions current = options;
        current.now.seconds = clock();
        builtMinute = current.now.seconds / 60;
        allClearAt = INT64_MAX;
        Built built;
        std::string error;
        if (!Build(current, ClockSeconds(), built, error) || !ReplaceFileWith(options.out, built.text, error)) {
            std::fprintf(stderr, "corvane-report: %s; trying again when a log changes\n", error.c_str());
            return;
        }
        std::printf("corvane-report: wrote %s\n", options.out.c_str());
        std::fflush(stdout);
        alarm.Report(built.warning);
        // The all clear comes by the clock only to a report that follows it (not to an old log's).
        const bool followsClock = options.now.given || built.warning.now >= ClockSeconds() - 1;
        if (built.warning.state.InForce() && followsClock)
            allClearAt = built.warning.state.AllClearAt(built.warning.settings);
        if (fromExplorer) {
            const bool inForce = built.warning.state.InForce();
            ShowOnConsole(built.warning, inForce && !warned, units);
            warned = inForce;
        }
        if (fromExplorer && !opened) OpenInBrowser(options.out), opened = true;
    };
    WatchLogs(options.inputs, options.watchSeconds, rebuild, [] { return true; },
              [&] { return clock() / 60 != builtMinute || clock() >= allClearAt; });
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    // From Explorer: no arguments is today's log here, a dropped log that log;
    // either is watched and opened in the browser.
    const bool fromExplorer = StartedFromExplorer() && args.size() <= 1;
    if (fromExplorer && args.empty()) args.push_back(TodaysLogName());

    ReportOptions options;
    std::string error;
    if (!ParseReportOptions(args, options, error)) return Fail(BAD_INPUT, error);
    if (options.help) return std::fputs(REPORT_USAGE, stdout), 0;
    if (options.version) return std::printf("corvane-report %s\n", CORVANE_VERSION), 0;
    if (fromExplorer) {
        options.watchSeconds = 1;
        return Watch(options, true);
    }
    return options.watchSeconds > 0 ? Watch(options, false) : WriteOnce(options);
}
