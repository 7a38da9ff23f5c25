// The span rules: which strikes a report covers, and the moment it is as of,
// from what was asked and the strikes the logs hold.
#pragma once

#include <cstdint>

// A time of the logs' clock as given: with a date, seconds as LogTimeSeconds;
// without, seconds of the newest strike's day.
struct GivenTime {
    bool given = false;
    bool hasDate = false;
    int64_t seconds = 0;
};

struct SpanAsked {
    int64_t lastSeconds = 0; // 0: the whole span of the logs
    GivenTime from, to;
    GivenTime now; // not given: the clock's
};

// The moment the report is as of (seconds as LogTimeSeconds): --now; else
// the end of a span given one (--to) that ends before the clock; else the
// clock's time, or the newest strike when the clock is behind it. A one-off
// report of logs whose newest strike is more than a day older than the
// clock is a replay as of that strike; a watch follows the clock.
int64_t ReportNow(const SpanAsked& span, int64_t newest, int64_t clock, bool watched = false);

// The span from..to that was asked for, given the oldest and the newest
// strike of the logs, and where a span without --to ends (the newest strike;
// the clock under --watch). A time without a date is of --from's day after
// --from, else of the newest strike's.
void ResolveSpan(const SpanAsked& span, int64_t oldest, int64_t newest, int64_t end, int64_t& from, int64_t& to);
inline void ResolveSpan(const SpanAsked& span, int64_t oldest, int64_t newest, int64_t& from, int64_t& to)
{
    ResolveSpan(span, oldest, newest, newest, from, to);
}

// Whether the span ends at the newest strike and starts a while before it,
// so that strikes before its stream's start can be dropped.
bool EndsAtTheNewest(const SpanAsked& span);
