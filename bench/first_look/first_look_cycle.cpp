// The gate read as it was first written: a new sequence taken at the first
// look that finds it, whatever the host is doing. Linked into
// corvane-first-look in place of gate/poll_cycle.cpp, to compare Corvane with.
#include "gate/poll_cycle.h"

uint32_t lastSequence = 0;
GateLooks gateLooks{};

void LookAtGate(const volatile char* gate, RecordQueue& taken, LookClock&)
{
    char scratch[GATE_SCRATCH_SIZE];
    CopyGateText(gate, scratch);
    ParseGateText(scratch, gateRecord);
    if (gateRecord.sequence == lastSequence) return;
    lastSequence = gateRecord.sequence;
    taken.Put(gateRecord);
}

long long SettlingLookAt()
{
    return 0;
}
