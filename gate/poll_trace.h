// Timing of the poll cycle, for the latency benchmark: where a listed
// record's time goes. Built in only with CORVANE_TRACE; otherwise every
// mark is empty.
#pragma once

#include "gate/gate_record.h"

#ifdef CORVANE_TRACE
enum class TraceMark { CycleStart, RowStart, RowEnd, CsvEnd };
void Trace(TraceMark mark, const StrikeEvent* event = nullptr);
#define POLL_TRACE(...) Trace(__VA_ARGS__)
#else
#define POLL_TRACE(...) ((void)0)
#endif
