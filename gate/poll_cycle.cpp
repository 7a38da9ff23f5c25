#include "gate/poll_cycle.h"

#include <cstring>


uint32_t lastSequence = 0;
GateLooks gateLooks{};

namespace {

// A host that replaces its record during every pause would hold the tick:
// after this many the newest waits for the next tick.
constexpr int MOST_RECORDS_A_LOOK = 4;

void Take(const char (&text)[GATE_SCRATCH_SIZE], const GateRecord& record, RecordQueue& taken)
{
    lastSequence = record.sequence;
    std::strcpy(gateLooks.taken, text);
    gateLooks.keptWhole = false;
    if (gateLooks.recordsSinceWriting < RECORDS_TO_TRUST_A_WRITING_HOST) ++gateLooks.recordsSinceWriting;
    taken.Put(record);
}

void CaughtWriting()
{
    gateLooks.recordsSinceWriting = 0;
}

// A host that no look lately caught writing writes its records at once.
bool WritesAtOnce()
{
    return gateLooks.recordsSinceWriting >= RECORDS_TO_TRUST_A_WRITING_HOST;
}

void Keep(const char (&text)[GATE_SCRATCH_SIZE], const GateRecord& record, bool whole, long long at)
{
    gateLooks.keptAt = at;
    std::strcpy(gateLooks.kept, text);
    gateLooks.keptRecord = record;
    gateLooks.keptWhole = whole;
}

// The copy a host leaves when it stops after the sequence, or in its digits:
// a new sequence, and the record before's rest.
bool OnlyTheSequenceNew(const char* text, const char* before)
{
    const char* rest = std::strchr(text, ',');
    const char* restBefore = std::strchr(before, ',');
    return rest != nullptr && restBefore != nullptr && std::strcmp(rest, restBefore) == 0;
}

// A copy kept as whole, and a later look that finds another sequence: the
// host finished the kept record before it began this one, unless the kept
// copy holds only a new sequence, or the host is one that looks lately
// caught writing (it may have stopped in the middle for the whole pause).
bool KeptWholeAndReplaced(uint32_t sequence)
{
    return gateLooks.keptWhole && gateLooks.keptRecord.sequence != sequence && WritesAtOnce() &&
           !OnlyTheSequenceNew(gateLooks.kept, gateLooks.taken);
}

// A look that found a new sequence takes a second copy a pause later: the
// same text, the record is kept as whole; the same sequence with other text,
// the host is writing it, and the second copy is kept to be looked at again;
// another sequence, a host that writes at once had finished the first
// before it began the next (unless the first holds only a new sequence): the
// first is taken and the second looked at as the first was.
void LookAgain(const volatile char* gate, char (&look)[GATE_SCRATCH_SIZE], RecordQueue& taken,
               LookClock& clock)
{
    for (int records = 0; records < MOST_RECORDS_A_LOOK; ++records) {
        clock.Wait();
        char second[GATE_SCRATCH_SIZE];
        CopyGateText(gate, second);
        if (std::strcmp(second, look) == 0) {
            Keep(look, gateRecord, true, clock.Microseconds());
            return;
        }
        GateRecord next = gateRecord;
        ParseGateText(second, next);
        const bool writing = next.sequence == gateRecord.sequence || OnlyTheSequenceNew(look, gateLooks.taken);
        if (writing) CaughtWriting();
        if (writing || !WritesAtOnce()) {
            gateRecord = next;
            Keep(second, next, false, clock.Microseconds());
            return;
        }
        Take(look, gateRecord, taken);
        gateRecord = next;
        std::strcpy(look, second);
    }
    Keep(look, gateRecord, false, clock.Microseconds());
}

} // namespace

// The host writes a record sequence first: a copy taken meanwhile holds the
// new sequence with the old record's tail, and no copy tells whether the
// host has paused in the middle. A record is taken once a later look finds
// the text kept unchanged, or, kept as whole from a host that writes at
// once, once a later look finds its successor.
void LookAtGate(const volatile char* gate, RecordQueue& taken, LookClock& clock)
{
    // Before the copy: a thread held back between the two would date its
    // copy later than it was taken, and the host may be held as long.
    const long long copiedAt = clock.Microseconds();
    char look[GATE_SCRATCH_SIZE];
    CopyGateText(gate, look);
    ParseGateText(look, gateRecord);
    if (gateRecord.sequence == lastSequence) return;
    if (std::strcmp(look, gateLooks.kept) == 0) {
        if (copiedAt - gateLooks.keptAt >= SETTLED_AFTER_US) Take(look, gateRecord, taken);
        return;
    }
    if (gateLooks.keptWhole && gateLooks.keptRecord.sequence == gateRecord.sequence) CaughtWriting();
    if (KeptWholeAndReplaced(gateRecord.sequence)) Take(gateLooks.kept, gateLooks.keptRecord, taken);
    LookAgain(gate, look, taken, clock);
}

// Every look that leaves a new sequence untaken has kept its latest copy.
long long SettlingLookAt()
{
    return gateRecord.sequence != lastSequence ? gateLooks.keptAt + SETTLED_AFTER_US : 0;
}
