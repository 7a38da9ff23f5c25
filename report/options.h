// corvane-report's command line, parsed in one place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "report/strikes.h"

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
    bool help = false;
    bool version = false;
};

extern const char* const REPORT_USAGE;
// --out's name for standard output.
constexpr const char* STANDARD_OUTPUT = "-";

bool ParseReportOptions(const std::vector<std::string>& args, ReportOptions& options, std::string& error);

// The span from..to that the options choose, given the oldest and the newest
// strike of the logs.
void ResolveSpan(const ReportOptions& options, int64_t oldest, int64_t newest, int64_t& from, int64_t& to);
