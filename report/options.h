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
    bool json = false;
    double watchSeconds = 0; // 0: write once
    bool timings = false;
    bool help = false;
    bool version = false;
};

extern const char* const REPORT_USAGE;

bool ParseReportOptions(const std::vector<std::string>& args, ReportOptions& options, std::string& error);

// The span from..to that the options choose among strikes (sorted, not empty).
void ResolveSpan(const ReportOptions& options, const std::vector<Strike>& strikes, int64_t& from, int64_t& to);
