// corvane-report: Corvane's logs as a storm report. main only wires the
// stages (tail the logs, feed the session, figures, render, write) and turns
// failures into a message and an exit code.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "log/calendar.h"
#include "report/program/alarm.h"
#include "report/program/clock.h"
#include "report/base/file_names.h"
#include "report/program/launch.h"
#include "report/reading/log_tail.h"
#include "report/program/options.h"
#include "report/render/render_html.h"
#include "report/render/render_json.h"
#include "report/render/report_file.h"
#include "report/program/serve.h"
#include "report/program/session.h"
#include "report/program/watch.h"
#include "report/figures/warning_text.h"

#ifndef CORVANE_VERSION
#define CORVANE_VERSION "unknown"
#endif

namespace {

constexpr int BAD_INPUT = 2;
constexpr int CANNOT_WRITE = 1;
// Bad lines named on standard error; the rest are counted.
constexpr size_t NAMED_BAD_LINES = 20;

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

int64_t ComputerNow()
{
    return static_cast<int64_t>(std::time(nullptr));
}

int Fail(int code, const std::string& message)
{
    std::fprintf(stderr, "corvane-report: %s\n", message.c_str());
    return code;
}

void SayLeftOut(const std::vector<BadLine>& lines)
{
    for (size_t i = 0; i < lines.size() && i < NAMED_BAD_LINES; ++i)
        std::fprintf(stderr, "corvane-report: left out %s\n", lines[i].Message().c_str());
    if (lines.size() > NAMED_BAD_LINES)
        std::fprintf(stderr, "corvane-report: left out %zu more bad lines\n", lines.size() - NAMED_BAD_LINES);
}

// Reads what is new in the logs into the session; false with error when a
// log cannot be read (what was read before it is fed all the same).
bool Poll(LogSet& logs, Session& session, bool timings, bool& changed, std::string& error)
{
    const Clock::time_point start = Clock::now();
    TailRead read;
    const bool polled = logs.Poll([&](int64_t day, std::optional<int64_t> newest) { return session.Wanted(day, newest); },
                                  session.Newest(), read, error);
    if (read.restarted) session.Restart();
    SayLeftOut(read.bad);
    session.Skip(read.bad);
    const double parsed = SecondsSince(start);
    const size_t strikes = read.strikes.size();
    session.Feed(std::move(read.strikes));
    if (timings && strikes > 0)
        std::fprintf(stderr, "corvane-report: %zu strikes read %.3f s, streamed %.3f s\n", strikes, parsed,
                     SecondsSince(start) - parsed);
    changed = read.changed || read.restarted;
    return polled;
}

// What a look renders: the file's text, and when served the page and the JSON.
struct Rendered {
    std::string file, page, json;
    WarningFigures warning;
};

// The report's texts from the session's figures, the warning as of the
// clock's time (seconds as LogTimeSeconds); the served ones when
// written.servedVersion is set; false with error.
bool Render(const ReportOptions& options, const Session& session, const LogSet& logs, const Written& written,
            int64_t clock, bool writesFile, Rendered& rendered, std::string& error)
{
    const Clock::time_point start = Clock::now();
    ReportFigures figures;
    const bool watched = options.watchSeconds > 0;
    const int64_t newest = session.Newest().value_or(0);
    const int64_t now = ReportNow(options.span, newest, clock, watched);
    if (!session.Figures(watched ? std::max(newest, now) : newest, now, figures, error)) return false;
    figures.clock = clock;
    figures.warning.today = DayStart(clock);
    rendered.warning = figures.warning;
    const double figured = SecondsSince(start);
    const Units units{options.miles && !options.json};
    const RadarFigures radar = RadarOf(figures, units);
    const std::vector<std::string> files = LogsOfTheSpan(logs.Files(), figures.from, figures.to);
    auto json = [&] { return ReportJson(figures, units.miles ? RadarOf(figures, Units{}) : radar, logs.Files()); };
    // The page rendered once for the file and the server alike (--json is never served).
    if (options.json) {
        rendered.file = json();
    } else {
        const ReportPage page(figures, radar, units, files, options.watchSeconds, written);
        if (writesFile) rendered.file = page.File();
        if (written.servedVersion > 0) rendered.page = page.Served(), rendered.json = json();
    }
    if (options.timings)
        std::fprintf(stderr, "corvane-report: %zu strikes; figures %.3f s, rendered %.3f s\n", figures.strikes.size(),
                     figured, SecondsSince(start) - figured);
    return true;
}

bool Write(const ReportOptions& options, const std::string& text, std::string& error)
{
    if (options.out == STANDARD_OUTPUT) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        if (std::fflush(stdout) != 0) return error = "cannot write to standard output", false;
        return true;
    }
    return ReplaceFileWith(options.out, text, error);
}

// Refuses an --out that would write over a log, before anything is read.
bool GuardLogs(const ReportOptions& options, std::string& error)
{
    if (options.out == STANDARD_OUTPUT || !WritesFile(options)) return true;
    std::vector<std::string> logs = options.inputs;
    std::string unlisted;
    for (const std::string& input : options.inputs) ListLogs(input, logs, unlisted);
    return MayWriteReportTo(options.out, logs, error);
}

int WriteOnce(const ReportOptions& options)
{
    const Clock::time_point start = Clock::now();
    LogSet logs(options.inputs, true, options.strict);
    Session session(SessionSettingsOf(options));
    std::string error;
    bool changed = false;
    if (!Poll(logs, session, options.timings, changed, error)) return Fail(BAD_INPUT, error);
    if (options.timings) std::fprintf(stderr, "corvane-report: read %.3f s\n", SecondsSince(start));
    const ReportClock clock;
    if (clock.Bad(error)) return Fail(BAD_INPUT, error);
    Rendered rendered;
    if (!Render(options, session, logs, {ComputerClockText(ComputerNow()), 0}, clock.Now(), true, rendered, error))
        return Fail(BAD_INPUT, error);
    const Clock::time_point writing = Clock::now();
    if (!Write(options, rendered.file, error)) return Fail(CANNOT_WRITE, error);
    if (options.timings) std::fprintf(stderr, "corvane-report: written %.3f s\n", SecondsSince(writing));
    if (options.out != STANDARD_OUTPUT) std::printf("corvane-report: wrote %s\n", options.out.c_str());
    return 0;
}

// Keeps the report up to date, and written again when its warning is due to
// change by the clock; a failed try keeps the old report whole and is tried
// again at the next look. The alarm hears of each change; served, the
// server gets each report (and the file is written only when named).
int Watch(const ReportOptions& options, bool fromExplorer)
{
    std::unique_ptr<ReportServer> server;
    ServedReports served;
    if (options.serve) {
        try {
            server = std::make_unique<ReportServer>(options.serveAddress, options.servePort);
        } catch (const std::runtime_error& e) {
            return Fail(CANNOT_WRITE, e.what());
        }
        const bool bracketed = options.serveAddress.find(':') != std::string::npos;
        std::printf("corvane-report: serving http://%s%s%s:%u/\n", bracketed ? "[" : "", options.serveAddress.c_str(),
                    bracketed ? "]" : "", static_cast<unsigned>(server->Port()));
        std::fflush(stdout);
    }
    const bool writesFile = WritesFile(options);
    LogSet logs(options.inputs, false, options.strict);
    Session session(SessionSettingsOf(options));
    WatchTiming timing(options.span.now);
    std::string error;
    if (timing.Bad(error)) return Fail(BAD_INPUT, error);
    bool opened = false;
    const Units units{options.miles};
    Alarm alarm(options.alarmCommand, options.alarmLog, units);
    ConsoleWarning console(units);
    auto look = [&] {
        bool changed = false;
        error.clear();
        const bool polled = Poll(logs, session, options.timings, changed, error);
        const int64_t now = ComputerNow(), clock = timing.Clock(session.Newest());
        if (polled && !timing.Due(changed, now, clock)) return;
        const Written written{ComputerClockText(now),
                              now + REWRITE_SECONDS + static_cast<int64_t>(EXPIRY_LOOKS * options.watchSeconds),
                              server ? served.NextVersion() : 0};
        ReportOptions current = options;
        current.span.now.seconds = clock;
        current.span.now.hasDate = true;
        Rendered rendered;
        if (!polled || !Render(current, session, logs, written, clock, writesFile, rendered, error) ||
            (writesFile && !Write(options, rendered.file, error))) {
            if (timing.Failed(now)) std::fprintf(stderr, "corvane-report: %s; trying again\n", error.c_str());
            return;
        }
        const WarningFigures& warning = rendered.warning;
        if (server) server->Publish(served.Next(std::move(rendered.page), std::move(rendered.json), warning));
        if (writesFile) std::printf("corvane-report: wrote %s\n", options.out.c_str()), std::fflush(stdout);
        alarm.Report(warning);
        timing.Wrote(now, clock, BannerChangesAt(warning));
        if (fromExplorer) ShowOnConsole(console.Next(warning));
        if (fromExplorer && !opened) OpenInBrowser(options.out), opened = true;
    };
    WatchLogs(options.watchSeconds, look, [] { return true; });
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
#ifdef __GLIBC__
    // glibc raises its threshold for mapping a block apart (to 32 MB) as large
    // blocks are freed, after which blocks of megabytes freed on the reading
    // and streaming threads stay in those threads' heaps: a year's folder
    // peaked 10 MB higher so. Lower, more is mapped and faulted in afresh.
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
#endif
    std::vector<std::string> args = CommandLineArguments(argc, argv);
    // From Explorer: no arguments is today's log here, a dropped log that log;
    // either is watched and opened in the browser.
    const bool fromExplorer = StartedFromExplorer() && args.size() <= 1;
    if (fromExplorer && args.empty()) args.push_back(TodaysLogName());

    ReportOptions options;
    std::string error;
    if (!ParseReportOptions(args, options, error)) return Fail(BAD_INPUT, error);
    if (options.help) return std::fputs(REPORT_USAGE, stdout), 0;
    if (options.version) return std::printf("corvane-report %s\n", CORVANE_VERSION), 0;
    if (fromExplorer) options.watchSeconds = 1;
    if (!GuardLogs(options, error)) return Fail(BAD_INPUT, error);
    try {
        return options.watchSeconds > 0 ? Watch(options, fromExplorer) : WriteOnce(options);
    } catch (const std::out_of_range& e) { // the strikes kept packed
        return Fail(BAD_INPUT, e.what());
    }
}
