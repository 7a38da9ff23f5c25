// The gate read as it was first written: a new sequence taken at the first
// look that finds it, whatever the host is doing. Linked into
// corvane-first-look in place of gate/poll_cycle.cpp, to compare Corvane with.
#include "gate/poll_cycle.h"
#include "settings/settings.h"

uint32_t lastSequence = 0;

void RunPollCycle(const volatile char* gate, StrikeReceivers& receivers, LookClock&)
{
    char scratch[GATE_SCRATCH_SIZE];
    CopyGateText(gate, scratch);
    ParseGateText(scratch, gateRecord);
    if (gateRecord.sequence == lastSequence) return;
    lastSequence = gateRecord.sequence;

    StrikeEvent event = DecodeRecord(gateRecord, settings.useMiles);
    if (event.kind == StrikeKind::Heartbeat) {
        receivers.ShowHeartbeat(event);
        return;
    }
    if (event.kind == StrikeKind::Noise && settings.includeNoise != 1) return;
    receivers.AddStrikeRow(event);
    if (settings.logCsv != 0) receivers.AppendCsvLine(event);
}
