/*
 * Table-driven checks of the report server's pure decisions, with no socket opened. One test gives
 * request heads to VerdictFor and compares status, route and the head flag; another runs argument
 * lists through ParseReportOptions and reads back the address, port and watch interval. The last
 * drives one ServedReports through a series of warning states, so its steps depend on their order:
 * each report is judged against the state left by those before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/program/options.h"
#include "report/program/serve_routes.h"
#include "report/program/served_report.h"

namespace {

// One request and the verdict expected for it. An unset host means the request has no Host header;
// http11 decides whether that is an error, and loopback says whether the server is bound to this
// computer alone. Every case whose status is not 200 expects Route::None.
struct RouteCase {
    const char* method;
    const char* target;
    std::optional<std::string_view> host;
    bool http11, hasBody, loopback;
    int status;
    Route route;
};

// Targets match exactly: a trailing slash, a query, a doubled slash or an absolute URL gives 404.
// The method is judged before the body, since POST with a body gives 405 but GET with one gives
// 413. On loopback the Host must name this computer, in any letter case, with port 8080 or no port
// at all: 8081 and a bare colon both give 403.
TEST(VerdictFor, ServesThreeFixedRoutesReadOnlyAndOnlyToThisComputerOnLoopback)
{
    const std::optional<std::string_view> ours = "127.0.0.1:8080", none;
    const RouteCase cases[] = {
        {"GET", "/", ours, true, false, true, 200, Route::Page},
        {"HEAD", "/", ours, true, false, true, 200, Route::Page},
        {"GET", "/report.json", ours, true, false, true, 200, Route::Json},
        {"GET", "/events", ours, true, false, true, 200, Route::Events},
        {"GET", "/events/", ours, true, false, true, 404, Route::None},
        {"GET", "/../../etc/passwd", ours, true, false, true, 404, Route::None},
        {"GET", "/report.json?x=1", ours, true, false, true, 404, Route::None},
        {"GET", "//report.json", ours, true, false, true, 404, Route::None},
        {"GET", "http://127.0.0.1:8080/", ours, true, false, true, 404, Route::None},
        {"get", "/", ours, true, false, true, 405, Route::None},
        {"POST", "/", ours, true, true, true, 405, Route::None},
        {"OPTIONS", "/", ours, true, false, true, 405, Route::None},
        {"GET", "/", ours, true, true, true, 413, Route::None},
        {"GET", "/", none, true, false, true, 400, Route::None},
        {"GET", "/", none, false, false, true, 200, Route::Page},
        {"GET", "/", "attacker.example", true, false, true, 403, Route::None},
        {"GET", "/report.json", "attacker.example:8080", true, false, true, 403, Route::None},
        {"GET", "/", "127.0.0.1:8081", true, false, true, 403, Route::None},
        {"GET", "/", "127.0.0.1.attacker.example:8080", true, false, true, 403, Route::None},
        {"GET", "/", "localhost:8080", true, false, true, 200, Route::Page},
        {"GET", "/", "LocalHost", true, false, true, 200, Route::Page},
        {"GET", "/", "[::1]:8080", true, false, true, 200, Route::Page},
        {"GET", "/", "[::1]", true, false, true, 200, Route::Page},
        {"GET", "/", "127.0.0.1:", true, false, true, 403, Route::None},
        // Bound to the network, a phone names the computer however it knows it.
        {"GET", "/", "192.168.1.20:8080", true, false, false, 200, Route::Page},
        {"POST", "/", "192.168.1.20:8080", true, false, false, 405, Route::None},
    };
    for (const RouteCase& c : cases) {
        const RequestHead request{c.method, c.target, c.host, c.http11, c.hasBody};
        // 8080 is the port served, against which a port in the Host is compared.
        const Verdict verdict = VerdictFor(request, {c.loopback, 8080});
        EXPECT_EQ(verdict.status, c.status) << c.method << " " << c.target << " Host " << c.host.value_or("(none)");
        EXPECT_EQ(verdict.route, c.route) << c.method << " " << c.target;
        // The head flag is set for a HEAD that succeeds, so that request keeps the route of the
        // page it asks about.
        EXPECT_EQ(verdict.head, std::string_view(c.method) == "HEAD" && c.status == 200) << c.method;
    }
}

TEST(ServeOption, TakesAPortAnAddressAndPortAndTurnsTheWatchOn)
{
    // When ok is false the address, port and watch are not compared, so those rows carry fillers.
    // Each row needs at least two arguments, because the failure message reads args[1].
    struct Case {
        std::vector<std::string> args;
        bool ok;
        const char* address;
        unsigned short port;
        double watch;
    };
    const Case cases[] = {
        {{"--serve", "8080", "log"}, true, "127.0.0.1", 8080, 1},
        {{"--serve", "0.0.0.0:8080", "log"}, true, "0.0.0.0", 8080, 1},
        {{"--serve=[::1]:9000", "log"}, true, "::1", 9000, 1},
        {{"--serve", "0", "--watch", "5", "log"}, true, "127.0.0.1", 0, 5},
        {{"--serve", "65536", "log"}, false, "", 0, 0},
        {{"--serve", "-1", "log"}, false, "", 0, 0},
        {{"--serve", "80a", "log"}, false, "", 0, 0},
        {{"--serve", ":8080", "log"}, false, "", 0, 0},
        {{"--serve", "", "log"}, false, "", 0, 0},
        {{"--serve", "8080", "--json", "log"}, false, "", 0, 0},
        {{"--serve", "8080", "--alarm-command", "true", "log"}, true, "127.0.0.1", 8080, 1},
    };
    for (const Case& c : cases) {
        ReportOptions options;
        std::string error;
        // ASSERT ends the test here, as the options mean nothing once the parse result differs
        // from the one expected.
        ASSERT_EQ(ParseReportOptions(c.args, options, error), c.ok) << c.args[1] << ": " << error;
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_TRUE(options.serve);
        EXPECT_EQ(options.serveAddress, c.address);
        EXPECT_EQ(options.servePort, c.port);
        EXPECT_EQ(options.watchSeconds, c.watch);
    }
    EXPECT_NE(std::string(REPORT_USAGE).find("--serve [ADDRESS:]PORT"), std::string::npos);
}

WarningFigures Shown(WarningState state)
{
    WarningFigures w;
    w.shown = true;
    w.state.state = state;
    return w;
}

// Counts occurrences, overlapping ones too, as each search resumes one character after the last
// match: "aa" is found twice in "aaa", at 0 and 1.
int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(ServedReports, NumbersEachReportAndSendsOneEventAChangeOfState)
{
    ServedReports served;
    const WarningState states[] = {WarningState::Caution, WarningState::Caution, WarningState::Warning,
                                   WarningState::Warning, WarningState::Countdown, WarningState::Clear};
    const int changes[] = {0, 0, 1, 0, 1, 1}; // the first report is the state as found
    for (size_t i = 0; i < std::size(states); ++i) {
        // Asking for the next version must not use it up: the report made just after carries the
        // same number.
        EXPECT_EQ(served.NextVersion(), static_cast<int64_t>(i + 1));
        const auto report = served.Next("page", "json", Shown(states[i]));
        EXPECT_EQ(report->version, static_cast<int64_t>(i + 1));
        EXPECT_EQ(Count(report->newEvents, "event: warning\n"), changes[i]) << i;
        EXPECT_EQ(Count(report->newEvents, "event: report\n"), 1) << i;
        // The change comes before the report that brings it.
        if (changes[i]) {
            EXPECT_LT(report->newEvents.find("event: warning"), report->newEvents.find("event: report"));
        }
        // A search for version 1 would also match 10, but the loop makes only six reports, so one
        // digit is enough.
        EXPECT_NE(report->reportEvent.find("\"version\":" + std::to_string(i + 1)), std::string::npos);
        // A blank line ends a server-sent event; without it the browser would go on waiting and
        // not deliver the event.
        EXPECT_EQ(report->reportEvent.substr(report->reportEvent.size() - 2), "\n\n");
    }
    // A report without a warning shown is no change, nor forgets the last state.
    EXPECT_EQ(Count(served.Next("page", "json", WarningFigures{})->newEvents, "event: warning"), 0);
    // The loop ended on Clear, so Clear again after the report with no warning shown is still no
    // change.
    EXPECT_EQ(Count(served.Next("page", "json", Shown(WarningState::Clear))->newEvents, "event: warning"), 0);
    EXPECT_EQ(Count(served.Next("page", "json", Shown(WarningState::Warning))->newEvents, "event: warning"), 1);
}

} // namespace
