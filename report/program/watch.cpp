/*
 * Decides at each look whether a report is due, and paces the looks. Clock gives the time that Due
 * is asked with; Wrote or Failed then records the outcome, which the next Due compares with.
 */
#include "report/program/watch.h"

#include <algorithm>
#include <chrono>
#include <thread>

bool ShouldRewrite(const WatchState& state, bool logsChanged, int64_t nowSeconds)
{
    // Minutes are compared by number, not by time passed: written at second 119 (minute 1), the
    // report is due again at 120 (minute 2).
    return logsChanged || state.failed || nowSeconds / REWRITE_SECONDS != state.writtenMinute;
}

WatchTiming::WatchTiming(const GivenTime& now) : now_(now) {}

int64_t WatchTiming::Clock(std::optional<int64_t> newest)
{
    if (!now_.given) return clock_.Now();
    // Made once and kept, so that strikes that come later do not move the start.
    if (!fromNow_) fromNow_.emplace(ReportNow(SpanAsked{0, {}, {}, now_}, newest.value_or(0), 0, true));
    return fromNow_->Now();
}

bool WatchTiming::Due(bool logsChanged, int64_t computerNow, int64_t clock) const
{
    return ShouldRewrite(state_, logsChanged, computerNow) || clock / 60 != writtenClockMinute_ || clock >= changeAt_;
}

void WatchTiming::Wrote(int64_t computerNow, int64_t clock, int64_t changeAt)
{
    state_ = {false, computerNow / REWRITE_SECONDS};
    writtenClockMinute_ = clock / 60;
    changeAt_ = changeAt;
}

bool WatchTiming::Failed(int64_t computerNow)
{
    // Worked out before the state below is overwritten, since it compares with the last try.
    const bool say = !state_.failed || state_.writtenMinute != computerNow / REWRITE_SECONDS;
    state_.failed = true;
    state_.writtenMinute = computerNow / REWRITE_SECONDS;
    return say;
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
        // With an interval of 10, a look from 0 to 3 is followed by one at 10, but a look from 0
        // to 25 by one at 25.
        next = std::max(next + interval, Clock::now());
        std::this_thread::sleep_until(next);
    }
}
