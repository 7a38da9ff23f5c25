// Timing of the poll cycle, for the benchmarks: where a listed record's
// time goes, when each tick and each of the reader's looks came and how
// long it took, and how long the list took to paint. Built in only with CORVANE_TRACE; otherwise every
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
enum class TraceMark { CycleStart, CycleEnd, RowStart, RowEnd, CsvEnd, LookStart, LookEnd, LookEndQueued };
void Trace(TraceMark mark, const StrikeEvent* event = nullptr);
// Times each paint of the list control from here on.
void TraceListPaints(HWND list);
#define POLL_TRACE(...) Trace(__VA_ARGS__)
#define POLL_TRACE_LIST_PAINTS(list) TraceListPaints(list)
#else
#define POLL_TRACE(...) ((void)0)
#define POLL_TRACE_LIST_PAINTS(list) ((void)0)
#endif
