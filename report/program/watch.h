// Watching the logs: a look every interval, a new report when a log grew,
// when the last try failed, or when the minute turned.
#pragma once

#include <cstdint>
#include <functional>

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

// Calls look every intervalSeconds, from at once, until keepGoing says no.
void WatchLogs(double intervalSeconds, const std::function<void()>& look, const std::function<bool()>& keepGoing);
