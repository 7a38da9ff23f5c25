// Records as gate-feed writes them into the gate.
#pragma once

#include <string>

#include "gate/gate_record.h"

// Corvane reads at most one record a 15 ms tick: records closer than this
// could overwrite one another before it looks.
constexpr int MIN_RECORD_GAP_MS = 40;

// The gate text of a record, fifteen numbers, as the host writes it.
std::string GateText(const GateRecord& record);
