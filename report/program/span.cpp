/*
 * Turns times as given, some of them without a date, into seconds, for the report's moment and for
 * both ends of its span. ReportNow and ResolveSpan settle the day of bare times the same way
 * first, so the two agree on what a bare time means.
 */
#include "report/program/span.h"

#include <algorithm>

#include "log/calendar.h"

namespace {


int64_t Resolve(const GivenTime& time, int64_t day)
{
    if (time.hasDate) return time.seconds;
    return DayStart(day) + time.seconds;
}

// The day a time without a date is of.
int64_t DayOfBareTimes(const SpanAsked& span, int64_t newest)
{
    return span.from.given && span.from.hasDate ? span.from.seconds : newest;
}

} // namespace

int64_t ReportNow(const SpanAsked& span, int64_t newest, int64_t clock, bool watched)
{
    const int64_t day = DayOfBareTimes(span, newest);
    if (span.now.given) return Resolve(span.now, day);
    int64_t now = clock;
    if (clock < newest || (!watched && clock - newest > DAY_SECONDS)) now = newest;
    if (span.to.given) now = std::min(now, Resolve(span.to, day));
    return now;
}

void ResolveSpan(const SpanAsked& span, int64_t oldest, int64_t newest, int64_t end, int64_t& from, int64_t& to)
{
    const int64_t day = DayOfBareTimes(span, newest);
    to = span.to.given ? Resolve(span.to, day) : end;
    if (span.now.given) to = std::min(to, Resolve(span.now, day));
    // Both ends belong to the span, hence the 1 added: 3600 seconds up to 7200 start at 3601, not
    // at 3600.
    if (span.from.given)
        from = Resolve(span.from, newest);
    else if (span.lastSeconds > 0)
        from = to - span.lastSeconds + 1;
    else
        from = oldest;
}

bool EndsAtTheNewest(const SpanAsked& span)
{
    return span.lastSeconds > 0 || (span.from.given && !span.to.given);
}
