// Timing of the poll cycle, for the latency benchmark: where a listed
// record's time goes. Built in only with CORVANE_TRACE; otherwise every
// mark is empty.
#pragma once

#include <windows.h>

#include "gate/gate_record.h"

// Microseconds since 1970, comparable with the clock of other processes.
inline long long WallMicroseconds()
{
    FILETIME now;
    ::GetSystemTimePreciseAsFileTime(&now);
    ULARGE_INTEGER t{{now.dwLowDateTime, now.dwHighDateTime}};
    return static_cast<long long>(t.QuadPart / 10 - 11644473600000000LL);
}

#ifdef CORVANE_TRACE
enum class TraceMark { CycleStart, RowStart, RowEnd, CsvEnd };
void Trace(TraceMark mark, const StrikeEvent* event = nullptr);
#define POLL_TRACE(...) Trace(__VA_ARGS__)
#else
#define POLL_TRACE(...) ((void)0)
#endif
