// The gate region: the host's named shared memory, opened when the main
// window is created and released at its close command; and the pause
// between a look's two copies.
#pragma once

#include "gate/gate_mapping.h"
#include "gate/poll_cycle.h"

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
