#include "gate/poll_cycle.h"

#include "app/settings.h"

uint32_t lastSequence = 0;

void CopyGateText(const volatile char* gate, char (&scratch)[GATE_SCRATCH_SIZE])
{
    std::size_t length = 0;
    // The host may rewrite the region at any moment: each byte is read once.
    while (gate != nullptr && length < GATE_SIZE) {
        char byte = gate[length];
        if (byte == '\0') break;
        scratch[length++] = byte;
    }
    scratch[length] = '\0';
}

void RunPollCycle(const volatile char* gate, StrikeReceivers& receivers)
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
