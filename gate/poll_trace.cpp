/*
 * Collects timings in memory while the program runs and writes them as CSV only at its end, which
 * keeps file output out of the measured spans. The marks fill one open entry each for the current
 * record, tick and look, and a closing mark appends it, so CycleStart has to come before the marks
 * of its records. Durations are held as raw counter ticks, starts as wall time. Without
 * CORVANE_TRACE nothing here is compiled.
 */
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

// A tick, or a paint: when it began and how long it took.
struct Span {
    long long startWall;
    LONGLONG start, end;
    int listed; // records listed in it (ticks), or queued (looks)
};

LONGLONG Ticks()
{
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    return now.QuadPart;
}

double MicrosecondsATick()
{
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    // A counter running at 10 MHz gives 0.1, so a span of 250 ticks is written as 25.0.
    return 1e6 / static_cast<double>(frequency.QuadPart);
}

void WriteSpans(const char* name, const std::vector<Span>& spans, double us)
{
    FILE* file = std::fopen(name, "w");
    if (file == nullptr) return;
    std::fprintf(file, "start_us,took_us,listed\n");
    for (const Span& s : spans)
        std::fprintf(file, "%lld,%.1f,%d\n", s.startWall, (s.end - s.start) * us, s.listed);
    std::fclose(file);
}

// Written to "corvane-trace.csv" (listed records), "corvane-ticks.csv" and
// "corvane-paints.csv" when the program ends.
class TraceLog {
public:
    TraceLog()
    {
        // Room set aside up front keeps push_back from reallocating and copying a whole vector
        // inside a timed span; ticks 15 ms apart take over four hours to fill 1 << 20 entries.
        records.reserve(1 << 16);
        ticks.reserve(1 << 20);
        paints.reserve(1 << 18);
        looks.reserve(1 << 20);
    }
    // Runs at static destruction, so a process that is terminated outright leaves no files.
    ~TraceLog()
    {
        const double us = MicrosecondsATick();
        WriteSpans("corvane-ticks.csv", ticks, us);
        WriteSpans("corvane-paints.csv", paints, us);
        WriteSpans("corvane-looks.csv", looks, us);
        FILE* file = std::fopen("corvane-trace.csv", "w");
        if (file == nullptr) return;
        std::fprintf(file, "distance,cycle_start_us,scan_decode_us,list_us,csv_us\n");
        for (const ListedRecord& r : records)
            std::fprintf(file, "%.0f,%lld,%.1f,%.1f,%.1f\n", r.distance, r.cycleWall,
                         (r.rowStart - r.cycle) * us, (r.rowEnd - r.rowStart) * us,
                         (r.csvEnd - r.rowEnd) * us);
        std::fclose(file);
    }
    std::vector<ListedRecord> records;
    std::vector<Span> ticks, paints;
    std::vector<Span> looks; // the reader's thread's alone
    ListedRecord current{};
    Span tick{}, look{};
};

TraceLog traceLog;
WNDPROC listProcedure = nullptr;

LRESULT CALLBACK TimedListProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT) return ::CallWindowProcA(listProcedure, window, message, wParam, lParam);
    Span paint{WallMicroseconds(), Ticks(), 0, 0};
    const LRESULT result = ::CallWindowProcA(listProcedure, window, message, wParam, lParam);
    paint.end = Ticks();
    traceLog.paints.push_back(paint);
    return result;
}

} // namespace

void TraceListPaints(HWND list)
{
    // One saved procedure serves one list: a second call on the same list would save
    // TimedListProcedure itself, which would then call itself without end.
    listProcedure = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TimedListProcedure)));
}

// The event is read at RowStart alone and must not be null there.
void Trace(TraceMark mark, const StrikeEvent* event)
{
    ListedRecord& r = traceLog.current;
    switch (mark) {
    case TraceMark::CycleStart:
        r = ListedRecord{};
        r.cycle = Ticks();
        r.cycleWall = WallMicroseconds();
        traceLog.tick = Span{r.cycleWall, r.cycle, 0, 0};
        break;
    case TraceMark::CycleEnd:
        traceLog.tick.end = Ticks();
        traceLog.ticks.push_back(traceLog.tick);
        break;
    case TraceMark::RowStart:
        r.rowStart = Ticks();
        r.distance = event->distance;
        ++traceLog.tick.listed;
        break;
    case TraceMark::RowEnd: r.rowEnd = Ticks(); break;
    // The look marks touch only look and looks, so they share no data with the marks that another
    // thread sets for records and ticks.
    case TraceMark::LookStart: traceLog.look = Span{WallMicroseconds(), Ticks(), 0, 0}; break;
    case TraceMark::LookEnd:
    case TraceMark::LookEndQueued:
        traceLog.look.end = Ticks();
        // The comparison gives 0 or 1: whether the look queued anything, not how many records.
        traceLog.look.listed = mark == TraceMark::LookEndQueued;
        traceLog.looks.push_back(traceLog.look);
        break;
    case TraceMark::CsvEnd:
        r.csvEnd = Ticks();
        traceLog.records.push_back(r);
        r.rowStart = r.rowEnd = 0;
        r.cycle = Ticks(); // a second record of the same cycle is timed from the first's end
        break;
    }
}
#endif
