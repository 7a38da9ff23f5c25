// Watching the logs: a look every interval, a new report when a log grew,
// when the last try failed, when the minute turned, or when the warning is
// due to change by the clock.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "report/program/clock.h"
#include "report/program/span.h"

// With no change the report is still written once a minute.
constexpr int64_t REWRITE_SECONDS = 60;
// A watched page that has not been written again for this long after the
// minute's rewrite says that it is no longer updated.
constexpr int EXPIRY_LOOKS = 3;

struct WatchState {
    bool failed = true;        // the last try did not write the report (none yet)
    int64_t writtenMinute = -1; // of this computer's clock
};

// Whether a look should write the report anew.
bool ShouldRewrite(const WatchState& state, bool logsChanged, int64_t nowSeconds);

// The watch's clock and when its looks write the report.
class WatchTiming {
public:
    // now: --now, where the watch's clock starts.
    explicit WatchTiming(const GivenTime& now);
    // Whether the clock cannot be read (the message says why).
    bool Bad(std::string& error) const { return clock_.Bad(error); }
    // The clock's time (seconds as LogTimeSeconds); newest, the newest strike
    // so far, gives a --now without a date its day.
    int64_t Clock(std::optional<int64_t> newest);
    // Whether a look at computerNow (seconds from 1970) and clock writes the report.
    bool Due(bool logsChanged, int64_t computerNow, int64_t clock) const;
    // The report was written as of clock; its warning changes by the clock
    // alone at changeAt (INT64_MAX: only when a strike comes).
    void Wrote(int64_t computerNow, int64_t clock, int64_t changeAt);
    // The try failed; whether to say so (once a minute).
    bool Failed(int64_t computerNow);

private:
    GivenTime now_;
    ReportClock clock_;
    std::optional<ReportClock> fromNow_;
    WatchState state_;
    int64_t writtenClockMinute_ = 0;
    int64_t changeAt_ = INT64_MAX;
};

// Calls look every intervalSeconds, from at once, until keepGoing says no.
void WatchLogs(double intervalSeconds, const std::function<void()>& look, const std::function<bool()>& keepGoing);
