#include "report/program/watch.h"

#include <chrono>
#include <thread>

bool ShouldRewrite(const WatchState& state, bool logsChanged, int64_t nowSeconds)
{
    return logsChanged || state.failed || nowSeconds / REWRITE_SECONDS != state.writtenMinute;
}

void WatchLogs(double intervalSeconds, const std::function<void()>& look, const std::function<bool()>& keepGoing)
{
    while (keepGoing()) {
        look();
        std::this_thread::sleep_for(std::chrono::duration<double>(intervalSeconds));
    }
}
