// The gate region: the host's named shared memory, opened when the main
// window is created and released at its close command; and the pause
// between a look's two copies.
#pragma once

#include "gate/gate_mapping.h"
#include "gate/poll_cycle.h"

// Holds gateMapping and gateView: null when creation, or mapping, failed.
extern CGateMapping gateRegion;

// Gives the processor away until SECOND_COPY_WAIT_US have passed: Sleep
// cannot wait under a timer period.
class CYieldingPause : public CopyPause {
public:
    void Wait() override;
};
