// One poll of the gate: a look (copy, scan, the new-record test) that
// takes whole records, and their dispatch. The reader looks on a thread of
// its own and the window dispatches; the mapping and the timer live there.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gate/gate_record.h"
#include "gate/record_queue.h"

constexpr unsigned POLL_TIMER_ID = 69;
constexpr unsigned POLL_PERIOD_MS = 15;
constexpr std::size_t GATE_SIZE = 100;
constexpr std::size_t GATE_SCRATCH_SIZE = 1024;
// Between the two copies of a look that finds a new sequence: longer than a
// host that writes a character at a time (100 us a character) takes over a
// run of characters that the record before had too (",2026,6,5," and a
// shared start of the time of day, or ",0,0,0,0,0,0,": 13 to 20 characters).
constexpr unsigned SECOND_COPY_WAIT_US = 2000;
// A copy kept is taken at a later look that finds it unchanged only this
// long after: after a look held back, the next one can come at once.
constexpr long long SETTLED_AFTER_US = 10000;
// A host that a look caught writing a record may stop in the middle of one
// for longer than a pause: its copies are trusted only a later look on.
constexpr int RECORDS_TO_TRUST_A_WRITING_HOST = 100;

class StrikeReceivers {
public:
    virtual void ShowHeartbeat(const StrikeEvent& event) = 0;
    virtual void AddStrikeRow(const StrikeEvent& event) = 0;
    virtual void AppendCsvLine(const StrikeEvent& event) = 0;

protected:
    ~StrikeReceivers() = default;
};

// The time of a look, and the pause before its second copy
// (SECOND_COPY_WAIT_US); tests set the time and write the host's next
// characters during the pause.
class LookClock {
public:
    virtual long long Microseconds() = 0;
    virtual void Wait() = 0;

protected:
    ~LookClock() = default;
};

// For a copy of the gate that nothing writes to meanwhile, looked at a tick
// apart.
class TickClock : public LookClock {
public:
    long long Microseconds() override { return now_; }
    void Wait() override {}
    void NextTick() { now_ += POLL_PERIOD_MS * 1000LL; }

private:
    long long now_ = 0;
};

// The sequence of the last record handled; 0 at start and never reset.
extern uint32_t lastSequence;

// What the looks so far found: the text of the record last taken, a new
// sequence looked at and not yet taken, and how lately a look caught the
// host writing.
struct GateLooks {
    char taken[GATE_SCRATCH_SIZE];
    char kept[GATE_SCRATCH_SIZE];
    GateRecord keptRecord; // its scan
    bool keptWhole;        // its look's two copies, a pause apart, agreed
    long long keptAt;      // when it was copied
    int recordsSinceWriting = RECORDS_TO_TRUST_A_WRITING_HOST; // taken since a look caught the host writing
};
// lastSequence, gateRecord and gateLooks belong to the thread that looks.
extern GateLooks gateLooks;

// Copies the text up to the first zero byte, at most GATE_SIZE bytes, and
// terminates it. A null gate gives an empty text.
void CopyGateText(const volatile char* gate, char (&scratch)[GATE_SCRATCH_SIZE]);

// A taken record, decoded with the unit of the moment, to its receivers:
// a heartbeat to the heartbeat line; any other to the list and then, with
// logging on, the log; noise only while noise is included.
void HandleRecord(const GateRecord& record, StrikeReceivers& receivers);

// One look: each record it takes goes to the queue. A new sequence is taken
// at a later look that finds its text unchanged, or, when its look's two
// copies agreed and the host writes at once, at the next look that finds
// another sequence. gate may be null (no region or no view): nothing is
// then taken.
void LookAtGate(const volatile char* gate, RecordQueue& taken, LookClock& clock);

// When the look that could settle the copy the last look kept is due (the
// clock's microseconds, SETTLED_AFTER_US after it was copied); 0 when no
// copy awaits one. A host that writes a character at a time leaves its
// record for little more than the spacing of its records: looking again
// then, not a whole period on, leaves room for a look held back.
long long SettlingLookAt();

// Every record in the queue, oldest first, to HandleRecord.
void HandleTakenRecords(RecordQueue& taken, StrikeReceivers& receivers);

// A look, and what it took handled at once, on one thread.
void RunPollCycle(const volatile char* gate, StrikeReceivers& receivers, LookClock& clock);
