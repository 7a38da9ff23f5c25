// Records as gate-feed writes them into the gate.
#pragma once

#include <string>

#include "gate/gate_record.h"

// The feed's records are at least this far apart unless asked otherwise:
// twice the spacing Corvane is shown to keep up with (20 ms, a look every
// 15 ms), so that a storm or a replay stays within reach on a busy machine.
constexpr int MIN_RECORD_GAP_MS = 40;

// The gate text of a record, fifteen numbers, as the host writes it.
std::string GateText(const GateRecord& record);
