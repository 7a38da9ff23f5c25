#include "gate/gate_poller.h"

#include <windows.h>

CGateMapping gateRegion;

namespace {
CLookClock performanceCounter;
} // namespace

LookClock* windowLookClock = &performanceCounter;

long long CLookClock::Microseconds()
{
    LARGE_INTEGER frequency, now;
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&now);
    return static_cast<long long>(now.QuadPart / frequency.QuadPart * 1000000 +
                                  now.QuadPart % frequency.QuadPart * 1000000 / frequency.QuadPart);
}

void CLookClock::Wait()
{
    const long long start = Microseconds();
    while (Microseconds() - start < SECOND_COPY_WAIT_US) YieldProcessor();
}
