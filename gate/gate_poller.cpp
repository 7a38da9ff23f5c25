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

namespace {

// Looks of the thread that find nothing new before it waits again.
constexpr int QUIET_LOOKS_BEFORE_WAITING = 1000 / POLL_PERIOD_MS;

} // namespace

void CGateReader::Start(const volatile char* gate, HWND window, LookClock& clock)
{
    gate_ = gate;
    window_ = window;
    clock_ = &clock;
    if (looksOnTheWindowsTimer) return;
    stopping_ = false;
    awake_ = false;
    thread_ = std::thread([this] { Run(); });
}

void CGateReader::Stop()
{
    {
        std::lock_guard<std::mutex> lock(waking_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
    std::lock_guard<std::mutex> lock(looking_);
    gate_ = nullptr;
}

bool CGateReader::Look()
{
    const uint32_t before = lastSequence;
    LookAtGate(gate_, taken_, *clock_);
    return lastSequence != before || SettlingLookAt() != 0;
}

void CGateReader::LookOnTheTimer()
{
    if (!looking_.try_lock()) return;
    const bool news = Look();
    looking_.unlock();
    if (!news || !thread_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(waking_);
        awake_ = true;
    }
    wake_.notify_one();
}

void CGateReader::Run()
{
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(waking_);
            wake_.wait(lock, [this] { return awake_ || stopping_; });
            if (stopping_) return;
            awake_ = false;
        }
        LookWhileRecordsCome();
    }
}

// Each look a period after the one before began, or sooner where a kept
// copy's settling look is due: never so soon that it could not settle it.
void CGateReader::LookWhileRecordsCome()
{
    const long long period = POLL_PERIOD_MS * 1000LL;
    for (int quiet = 0; quiet < QUIET_LOOKS_BEFORE_WAITING;) {
        {
            std::lock_guard<std::mutex> lock(waking_);
            if (stopping_) return;
            if (awake_) quiet = 0; // the timer's look found something meanwhile
            awake_ = false;
        }
        const long long start = clock_->Microseconds();
        POLL_TRACE(TraceMark::LookStart);
        bool news;
        long long settling;
        // Records waiting in the queue: the window was told of them. Told
        // again at every look while its thread drew, it lost whole ticks under
        // load (posted messages put off its drawing); its own timer hands on,
        // at the latest a tick on, what it was not told of.
        const bool waiting = !taken_.Empty();
        {
            std::lock_guard<std::mutex> lock(looking_);
            news = Look();
            settling = SettlingLookAt();
        }
        quiet = news ? 0 : quiet + 1;
        const bool queued = !taken_.Empty();
        if (queued && !waiting) ::PostMessageA(window_, WM_TIMER, POLL_TIMER_ID, 0);
        POLL_TRACE(queued ? TraceMark::LookEndQueued : TraceMark::LookEnd);
        const long long now = clock_->Microseconds();
        if (settling != 0 && settling < start + period) {
            if (settling > now) ::Sleep(static_cast<DWORD>((settling - now + 999) / 1000));
        } else if (start + period > now) {
            ::Sleep(static_cast<DWORD>((start + period - now) / 1000));
        }
    }
}
