#include "gate/gate_poller.h"

#include <windows.h>

CGateMapping gateRegion;

void CSpinPause::Wait()
{
    LARGE_INTEGER frequency, start, now;
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&start);
    const LONGLONG ticks = frequency.QuadPart * SECOND_COPY_WAIT_US / 1000000;
    do {
        YieldProcessor();
        ::QueryPerformanceCounter(&now);
    } while (now.QuadPart - start.QuadPart < ticks);
}
