#include "gate/gate_poller.h"

#include <windows.h>

CGateMapping gateRegion;

namespace {
CLookClock performanceCounter;
} // namespace

LookClock* windowLookClock = &performanceCounter;

long long CLookClock::Microseconds()
{
    // Fixed at boot, and asked once: the pause spins on this.
    static const LONGLONG frequency = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return f.QuadPart;
    }();
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    return static_cast<long long>(now.QuadPart / frequency * 1000000 + now.QuadPart % frequency * 1000000 / frequency);
}

void CLookClock::Wait()
{
    const long long start = Microseconds();
    while (Microseconds() - start < SECOND_COPY_WAIT_US) YieldProcessor();
}
