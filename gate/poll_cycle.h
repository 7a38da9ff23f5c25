// One poll of the gate: copy, scan, the new-record test, and dispatch.
// The window supplies the receivers; the mapping and the timer live there too.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gate/gate_record.h"

constexpr unsigned POLL_TIMER_ID = 69;
constexpr unsigned POLL_PERIOD_MS = 15;
constexpr std::size_t GATE_SIZE = 100;
constexpr std::size_t GATE_SCRATCH_SIZE = 1024;

class StrikeReceivers {
public:
    virtual void ShowHeartbeat(const StrikeEvent& event) = 0;
    virtual void AddStrikeRow(const StrikeEvent& event) = 0;
    virtual void AppendCsvLine(const StrikeEvent& event) = 0;

protected:
    ~StrikeReceivers() = default;
};

// The sequence of the last record handled; 0 at start and never reset.
extern uint32_t lastSequence;
// The text of the last look that found a new sequence, until it is taken.
extern char lastLook[GATE_SCRATCH_SIZE];

// Copies the text up to the first zero byte, at most GATE_SIZE bytes, and
// terminates it. A null gate gives an empty text.
void CopyGateText(const volatile char* gate, char (&scratch)[GATE_SCRATCH_SIZE]);

// A new sequence is handled at the second look that finds the same text.
// gate may be null (no region or no view): nothing is then handled.
void RunPollCycle(const volatile char* gate, StrikeReceivers& receivers);
