#include "gate/poll_cycle.h"

#include <cstring>

#include "app/settings.h"

uint32_t lastSequence = 0;
char lastLook[GATE_SCRATCH_SIZE] = {};

namespace {

// The host writes a record over some time, sequence first: a copy taken
// meanwhile holds the new sequence with the old record's tail. A text is
// taken only once two looks a tick apart have found it the same.
bool Settled(const char (&scratch)[GATE_SCRATCH_SIZE])
{
    if (std::strcmp(scratch, lastLook) == 0) return true;
    std::strcpy(lastLook, scratch);
    return false;
}

} // namespace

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
    if (!Settled(scratch)) return;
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
