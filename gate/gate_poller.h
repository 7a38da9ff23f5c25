// The gate region: the host's named shared memory, opened when the main
// window is created and released at its close command.
#pragma once

#include "gate/gate_mapping.h"

// Holds gateMapping and gateView: null when creation, or mapping, failed.
extern CGateMapping gateRegion;
