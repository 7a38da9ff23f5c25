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

// The moment the report is as of: --now, else the clock's time (seconds as
// LogTimeSeconds), or the newest strike when that is more than a day older.
int64_t ReportNow(const SpanAsked& span, int64_t newest, int64_t clock);

// The span from..to that was asked for, given the oldest and the newest
// strike of the logs.
void ResolveSpan(const SpanAsked& span, int64_t oldest, int64_t newest, int64_t& from, int64_t& to);

// Whether the span ends at the newest strike and starts a while before it,
// so that strikes before its stream's start can be let go.
bool EndsAtTheNewest(const SpanAsked& span);
