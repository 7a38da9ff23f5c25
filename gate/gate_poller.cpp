#include "gate/gate_poller.h"

#include <windows.h>

#include "gate/poll_trace.h"

CGateMapping gateRegion;

namespace {
CLookClock performanceCounter;
} // namespace

LookClock* windowLookClock = &performanceCounter;
bool looksOnTheWindowsTimer = false;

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

void CGateReader::Start(const volatile char* gate, HWND window, LookClock& clock)
{
    gate_ = gate;
    window_ = window;
    clock_ = &clock;
    if (looksOnTheWindowsTimer) return;
    stopping_ = false;
    thread_ = std::thread([this] { Run(); });
}

void CGateReader::Stop()
{
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    gate_ = nullptr;
}

// Each look a period after the one before began, or sooner where a kept
// copy's settling look is due: never so soon that it could not settle it.
void CGateReader::Run()
{
    const long long period = POLL_PERIOD_MS * 1000LL;
    while (!stopping_) {
        const long long start = clock_->Microseconds();
        POLL_TRACE(TraceMark::LookStart);
        LookNow();
        const bool took = !taken_.Empty();
        if (took) ::PostMessageA(window_, WM_TIMER, POLL_TIMER_ID, 0);
        POLL_TRACE(took ? TraceMark::LookEndQueued : TraceMark::LookEnd);
        const long long settling = SettlingLookAt();
        const long long now = clock_->Microseconds();
        if (settling != 0 && settling < start + period) {
            if (settling > now) ::Sleep(static_cast<DWORD>((settling - now + 999) / 1000));
        } else if (start + period > now) {
            ::Sleep(static_cast<DWORD>((start + period - now) / 1000));
        }
    }
}
