// corvane-report's command line, parsed in one place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "report/program/session.h"
#include "report/program/span.h"
#include "report/reading/strikes.h"
#include "report/stream/warning.h"

struct ReportOptions {
    std::vector<std::string> inputs;
    std::string out = "corvane-report.html";
    SpanAsked span; // --last, --from, --to, --now
    bool miles = false;
    bool outGiven = false;
    bool json = false;
    bool strict = false; // a bad line refuses the logs
    double watchSeconds = 0; // 0: write once
    bool timings = false;
    // The warning's settings in the report's unit; 0: the default.
    double warningDistance = 0, cautionDistance = 0;
    int64_t leadSeconds = 0, clearSeconds = 0;
    bool fullClear = false; // never an all clear before the clear time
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
// Served, the report is written to a file only when --out names one.
inline bool WritesFile(const ReportOptions& options) { return !options.serve || options.outGiven; }
// The session's own settings among the options.
SessionSettings SessionSettingsOf(const ReportOptions& options);
