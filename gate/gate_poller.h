// The gate region: the host's named shared memory, opened when the main
// window is created and released at its close command; the reader that
// looks at it; and the pause between a look's two copies.
#pragma once

#include <windows.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "gate/gate_mapping.h"
#include "gate/poll_cycle.h"
#include "gate/record_queue.h"

// Holds gateMapping and gateView: null when creation, or mapping, failed.
extern CGateMapping gateRegion;

// The performance counter. Waits SECOND_COPY_WAIT_US on the processor:
// Sleep cannot wait under a
// timer period, and a yield, on a busy machine, gives the processor away for
// a whole time slice, in which the next records come and go.
class CLookClock : public LookClock {
public:
    long long Microseconds() override;
    void Wait() override;
};

// The clock the window's looks read: a CLookClock; the window tests set one
// of their own.
extern LookClock* windowLookClock;
// The window tests look on the window's own timer messages alone, without
// the reader's thread, so that each look comes when a test sends one.
extern bool looksOnTheWindowsTimer;

// While records come, looks at the gate every POLL_PERIOD_MS on a thread
// of its own as well as on the window's timer, and queues the records
// either look takes; after a look of its own that took one it sends the
// window a timer message, which hands them on. Drawing the list holds the
// window's thread for longer than records can be apart, and a look held
// back with it would lose the record the host replaced meanwhile. A second
// of nothing new and the thread waits again for the window's timer to find
// something, so that an idle gate costs no more than the timer.
class CGateReader {
public:
    CGateReader() = default;
    ~CGateReader() { Stop(); }
    CGateReader(const CGateReader&) = delete;
    CGateReader& operator=(const CGateReader&) = delete;

    // The gate stays mapped until Stop has returned.
    void Start(const volatile char* gate, HWND window, LookClock& clock);
    // No look runs once it returns.
    void Stop();
    // The window timer's look: none while the thread is in one.
    void LookOnTheTimer();
    RecordQueue& Taken() { return taken_; }

private:
    void Run();
    void LookWhileRecordsCome();
    // A look; true when it took a record or kept one to look at again.
    bool Look();

    const volatile char* gate_ = nullptr;
    HWND window_ = nullptr;
    LookClock* clock_ = nullptr;
    RecordQueue taken_;
    std::mutex looking_; // one look at a time, of the timer or the thread
    std::mutex waking_;
    std::condition_variable wake_;
    bool awake_ = false;    // under waking_: the timer's look found something
    bool stopping_ = false; // under waking_
    std::thread thread_;
};
