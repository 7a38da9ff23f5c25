#include "report/stream/stream_start.h"

#include "log/csv_reader.h"

int64_t StreamStartFor(int64_t from)
{
    return DayStart(from) - 86400 - STREAM_WARM_UP_SECONDS;
}
