#include "report/program/span.h"

#include <algorithm>

#include "log/csv_reader.h"

namespace {

int64_t Resolve(const GivenTime& time, int64_t newest)
{
    if (time.hasDate) return time.seconds;
    return DayStart(newest) + time.seconds;
}

} // namespace

int64_t ReportNow(const SpanAsked& span, int64_t newest, int64_t clock)
{
    if (span.now.given) return Resolve(span.now, newest);
    return clock < newest || clock - newest > 86400 ? newest : clock;
}

void ResolveSpan(const SpanAsked& span, int64_t oldest, int64_t newest, int64_t& from, int64_t& to)
{
    to = span.to.given ? Resolve(span.to, newest) : newest;
    if (span.now.given) to = std::min(to, Resolve(span.now, newest));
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
