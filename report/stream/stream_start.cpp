/*
 * Counts back from midnight: any time on day 42 gives day 40, 18:00.
 */
#include "report/stream/stream_start.h"

#include "log/calendar.h"

int64_t StreamStartFor(int64_t from)
{
    return DayStart(from) - DAY_SECONDS - STREAM_WARM_UP_SECONDS;
}
