#include "gate/poll_trace.h"

#ifdef CORVANE_TRACE
#include <windows.h>

#include <cstdio>
#include <vector>

namespace {

struct ListedRecord {
    float distance;      // the benchmark numbers its records by distance
    long long cycleWall; // microseconds since 1970 when the cycle began
    LONGLONG cycle, rowStart, rowEnd, csvEnd;
};

LONGLONG Ticks()
{
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    return now.QuadPart;
}

// Written to "corvane-trace.csv" when the program ends.
class TraceLog {
public:
    ~TraceLog()
    {
        FILE* file = std::fopen("corvane-trace.csv", "w");
        if (file == nullptr) return;
        LARGE_INTEGER frequency;
        ::QueryPerformanceFrequency(&frequency);
        const double us = 1e6 / static_cast<double>(frequency.QuadPart);
        std::fprintf(file, "distance,cycle_start_us,scan_decode_us,list_us,csv_us\n");
        for (const ListedRecord& r : records)
            std::fprintf(file, "%.0f,%lld,%.1f,%.1f,%.1f\n", r.distance, r.cycleWall,
                         (r.rowStart - r.cycle) * us, (r.rowEnd - r.rowStart) * us,
                         (r.csvEnd - r.rowEnd) * us);
        std::fclose(file);
    }
    std::vector<ListedRecord> records;
    ListedRecord current{};
};

TraceLog traceLog;

} // namespace

void Trace(TraceMark mark, const StrikeEvent* event)
{
    ListedRecord& r = traceLog.current;
    switch (mark) {
    case TraceMark::CycleStart:
        r = ListedRecord{};
        r.cycle = Ticks();
        r.cycleWall = WallMicroseconds();
        break;
    case TraceMark::RowStart:
        r.rowStart = Ticks();
        r.distance = event->distance;
        break;
    case TraceMark::RowEnd: r.rowEnd = Ticks(); break;
    case TraceMark::CsvEnd:
        r.csvEnd = Ticks();
        traceLog.records.push_back(r);
        break;
    }
}
#endif
