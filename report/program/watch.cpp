#include "report/program/watch.h"

#include <algorithm>
#include <chrono>
#include <thread>

bool ShouldRewrite(const WatchState& state, bool logsChanged, int64_t nowSeconds)
{
    return logsChanged || state.failed || nowSeconds / REWRITE_SECONDS != state.writtenMinute;
}

void WatchLogs(double intervalSeconds, const std::function<void()>& look, const std::function<bool()>& keepGoing)
{
    // Looks keep to the interval, however long a look took, so that a new
    // line waits at most one interval; a late look is not made up for.
    using Clock = std::chrono::steady_clock;
    const auto interval = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(intervalSeconds));
    Clock::time_point next = Clock::now();
    while (keepGoing()) {
        look();
        next = std::max(next + interval, Clock::now());
        std::this_thread::sleep_until(next);
    }
}
