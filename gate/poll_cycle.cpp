#include "gate/poll_cycle.h"

#include <cstring>

#include "settings/settings.h"

uint32_t lastSequence = 0;
char lastLook[GATE_SCRATCH_SIZE] = {};

namespace {

// A host that replaces its record during every pause would hold the tick:
// after this many the newest waits for the next tick.
constexpr int MOST_RECORDS_A_LOOK = 4;

void Handle(const char (&text)[GATE_SCRATCH_SIZE], StrikeReceivers& receivers)
{
    lastSequence = gateRecord.sequence;
    std::strcpy(lastLook, text);

    StrikeEvent event = DecodeRecord(gateRecord, settings.useMiles);
    if (event.kind == StrikeKind::Heartbeat) {
        receivers.ShowHeartbeat(event);
        return;
    }
    if (event.kind == StrikeKind::Noise && settings.includeNoise != 1) return;
    receivers.AddStrikeRow(event);
    if (settings.logCsv != 0) receivers.AppendCsvLine(event);
}

// A host writing the second copy's record over the text before would have
// made the first copy too, if it is the second's start and the text
// before's rest: a sequence of several digits half written, or only the
// sequence.
bool CouldBeTheSecondHalfWritten(const char* first, const char* second, const char* before)
{
    const std::size_t length = std::strlen(first);
    if (std::strlen(before) != length) return false;
    std::size_t shared = 0;
    while (first[shared] != '\0' && first[shared] == second[shared]) ++shared;
    std::size_t sameAsBefore = length;
    while (sameAsBefore > 0 && first[sameAsBefore - 1] == before[sameAsBefore - 1]) --sameAsBefore;
    return sameAsBefore <= shared;
}

} // namespace

// The host writes a record sequence first: a copy taken meanwhile holds the
// new sequence with the old record's tail. A second copy a pause later
// tells: the same text, the record was whole; the same sequence with other
// text, the host is writing it, and a later look takes it once it stays;
// another sequence, the host had finished the first before it began the
// next, unless the first could be the next's start.
void RunPollCycle(const volatile char* gate, StrikeReceivers& receivers, CopyPause& pause)
{
    char look[GATE_SCRATCH_SIZE];
    CopyGateText(gate, look);
    ParseGateText(look, gateRecord);
    if (gateRecord.sequence == lastSequence) return;
    if (std::strcmp(look, lastLook) == 0) {
        Handle(look, receivers);
        return;
    }
    for (int taken = 0; taken < MOST_RECORDS_A_LOOK; ++taken) {
        pause.Wait();
        char second[GATE_SCRATCH_SIZE];
        CopyGateText(gate, second);
        if (std::strcmp(second, look) == 0) {
            Handle(look, receivers);
            return;
        }
        GateRecord next = gateRecord;
        ParseGateText(second, next);
        if (next.sequence == gateRecord.sequence ||
            CouldBeTheSecondHalfWritten(look, second, lastLook)) {
            gateRecord = next;
            std::strcpy(lastLook, second);
            return;
        }
        Handle(look, receivers);
        gateRecord = next;
        std::strcpy(look, second);
    }
    std::strcpy(lastLook, look);
}
