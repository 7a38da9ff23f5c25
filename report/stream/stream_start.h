// Where a report's stream begins.
#pragma once

#include <cstdint>

// The stream for a span starts this long before the midnight that begins the
// day before the span's first, in every report. A stream started cold confirms
// cells that a longer stream had confirmed before; within a few hours (longer
// than cells live and are kept) it has come to the same cells, so from that
// midnight on it confirms and numbers cells as a longer stream does: those of
// the span's days and of the day before (still seen in the span).
constexpr int64_t STREAM_WARM_UP_SECONDS = 6 * 3600;
int64_t StreamStartFor(int64_t from);

