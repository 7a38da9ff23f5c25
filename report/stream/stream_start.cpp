#include "report/stream/stream_start.h"

#include <algorithm>

#include "log/calendar.h"

std::vector<CellView> CellsUpTo(const Tracker& tracker, int64_t now)
{
    std::vector<CellView> cells = tracker.Finished();
    for (CellView& view : tracker.Snapshot(now)) cells.push_back(std::move(view));
    std::sort(cells.begin(), cells.end(), [](const CellView& a, const CellView& b) { return a.id < b.id; });
    return cells;
}

int64_t StreamStartFor(int64_t from)
{
    return DayStart(from) - DAY_SECONDS - STREAM_WARM_UP_SECONDS;
}
