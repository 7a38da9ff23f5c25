// corvane-report's command line, parsed in one place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "report/reading/strikes.h"
#include "report/stream/warning.h"

// A time of the logs' clock as given: with a date, seconds as LogTimeSeconds;
// without, seconds of the newest strike's day.
struct GivenTime {
    bool given = false;
    bool hasDate = false;
    int64_t seconds = 0;
};

struct ReportOptions {
    std::vector<std::string> inputs;
    std::string out = "corvane-report.html";
    int64_t lastSeconds = 0; // 0: the whole span of the logs
    GivenTime from, to;
    bool miles = false;
    bool outGiven = false;
    bool json = false;
    bool strict = false; // a bad line refuses the logs
    double watchSeconds = 0; // 0: write once
    bool timings = false;
    GivenTime now;              // not given: the clock's
    // The warning's settings in the report's unit; 0: the default.
    double warningDistance = 0, cautionDistance = 0;
    int64_t leadSeconds = 0, clearSeconds = 0;
    std::string alarmCommand, alarmLog;
    // --serve [ADDRESS:]PORT; port 0: a free one, said on standard output.
    bool serve = false;
    std::string serveAddress = "127.0.0.1";
    unsigned short servePort = 0;
    bool help = false;
    bool version = false;
};

extern const char* const REPORT_USAGE;
// --out's name for standard output.
constexpr const char* STANDARD_OUTPUT = "-";

bool ParseReportOptions(const std::vector<std::string>& args, ReportOptions& options, std::string& error);

// The warning's settings in kilometres and seconds.
WarningSettings WarningSettingsOf(const ReportOptions& options);
// The moment the report is as of: --now, else the clock's time (seconds as
// LogTimeSeconds), or the newest strike when that is more than a day older.
int64_t ReportNow(const ReportOptions& options, int64_t newest, int64_t clock);

// The span from..to that the options choose, given the oldest and the newest
// strike of the logs.
void ResolveSpan(const ReportOptions& options, int64_t oldest, int64_t newest, int64_t& from, int64_t& to);
