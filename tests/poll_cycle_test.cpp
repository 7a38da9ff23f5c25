#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gate/poll_cycle.h"
#include "gate/record_queue.h"
#include "settings/settings.h"

namespace {

// Records what reached which receiver, in order.
class RecordingReceivers : public StrikeReceivers {
public:
    std::vector<std::string> calls;

    void ShowHeartbeat(const StrikeEvent& e) override { Note("heartbeat", e); }
    void AddStrikeRow(const StrikeEvent& e) override { Note("row", e); }
    void AppendCsvLine(const StrikeEvent& e) override { Note("csv", e); }

private:
    void Note(const char* receiver, const StrikeEvent& e)
    {
        calls.push_back(std::string(receiver) + " " + e.label + " " + std::to_string(e.distance));
    }
};

// The looks a tick apart; the host during a look's pause: each pause runs
// the next write given, if any.
class HostDuringPause : public LookClock {
public:
    std::deque<std::function<void()>> writes;
    std::size_t pauses = 0;
    long long now = 0;

    // The next reading of the clock runs this write, and comes this much
    // later: the looking thread held back, the host going on meanwhile.
    std::function<void()> atNextReading;
    long long heldBack = 0;

    long long Microseconds() override
    {
        if (atNextReading) {
            std::function<void()> write = atNextReading;
            atNextReading = nullptr;
            write();
            now += heldBack;
        }
        return now;
    }
    void Wait() override
    {
        ++pauses;
        now += SECOND_COPY_WAIT_US;
        if (writes.empty()) return;
        std::function<void()> write = writes.front();
        writes.pop_front();
        write();
    }
};

class PollCycle : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings = Settings{};
        gateRecord = GateRecord{};
        lastSequence = 0;
        gateLooks = GateLooks{};
        std::memset(gate, 0, sizeof gate);
        host = HostDuringPause{};
    }

    // Puts a text into the gate as the host does, zero byte included.
    void Write(const char* text) { std::strcpy(gate, text); }

    // One timer tick.
    std::vector<std::string> Tick(long long sinceTheLast = POLL_PERIOD_MS * 1000LL)
    {
        host.now += sinceTheLast;
        RecordingReceivers receivers;
        RunPollCycle(gate, receivers, host);
        return receivers.calls;
    }

    // The two looks a new record needs when the host leaves the gate alone:
    // the first only keeps its text.
    std::vector<std::string> Poll()
    {
        std::vector<std::string> first = Tick();
        EXPECT_TRUE(first.empty()) << "handled at the first look: " << first.front();
        return Tick();
    }

    using Calls = std::vector<std::string>;
    char gate[GATE_SIZE];
    HostDuringPause host;
};

constexpr const char* CG_25KM = "5,2026,6,5,25689,905,25,0,0,0,0,0,0,0,0";

TEST_F(PollCycle, AnUnwrittenGateNeverHandlesAnything)
{
    for (int tick = 0; tick < 3; ++tick) EXPECT_TRUE(Poll().empty());
    RecordingReceivers receivers;
    RunPollCycle(nullptr, receivers, host);
    EXPECT_TRUE(receivers.calls.empty());
}

TEST_F(PollCycle, ANewRecordIsListedThenLoggedOnceOnly)
{
    Write(CG_25KM);
    EXPECT_EQ(Poll(), (Calls{"row  +CG 25.000000", "csv  +CG 25.000000"}));
    EXPECT_EQ(lastSequence, 5u);
    EXPECT_TRUE(Poll().empty());
    Write("5,2026,6,5,99,905,44,0,0,0,0,0,0,1,1"); // new content, same first field
    EXPECT_TRUE(Poll().empty());
}

TEST_F(PollCycle, SequenceZeroFirstIsNotHandledButAFallingOneIs)
{
    Write("0,2026,6,5,1,1,1,0,0,0,0,0,0,0,0");
    EXPECT_TRUE(Poll().empty());
    Write("9,2026,6,5,1,1,1,0,0,0,0,0,0,0,0");
    EXPECT_EQ(Poll().size(), 2u);
    Write("3,2026,6,5,1,1,1,0,0,0,0,0,0,0,0");
    EXPECT_EQ(Poll().size(), 2u);
}

TEST_F(PollCycle, AHeartbeatGoesOnlyToTheHeartbeatLine)
{
    Write("5,2026,6,5,3723,0,0,0,0,0,0,0,0,-9,0");
    EXPECT_EQ(Poll(), (Calls{"heartbeat noise 0.000000"}));
    Write("6,2026,6,5,3723,0,0,0,0,0,0,0,0,1,0");
    EXPECT_EQ(Poll(), (Calls{"row  +IC 0.000000", "csv  +IC 0.000000"}));
}

TEST_F(PollCycle, NoiseIsListedOnlyWhileIncludeNoiseIsExactlyOne)
{
    struct Case {
        int includeNoise;
        Calls expected;
    };
    const Case cases[] = {
        {1, {"row noise 0.000000", "csv noise 0.000000"}},
        {0, {}},
        {2, {}},
    };
    for (const Case& c : cases) {
        SetUp();
        settings.includeNoise = c.includeNoise;
        Write("4,2026,6,5,1,900,30,0,0,0,0,0,0,-1,0");
        EXPECT_EQ(Poll(), c.expected) << c.includeNoise;
        EXPECT_EQ(lastSequence, 4u) << "a dropped record still counts as handled";
        settings.includeNoise = 1;
        EXPECT_TRUE(Poll().empty()) << "never brought back";
    }
}

TEST_F(PollCycle, AnyNonZeroLogCsvLogs)
{
    for (int logCsv : {0, 1, 2, -1}) {
        SetUp();
        settings.logCsv = logCsv;
        Write(CG_25KM);
        EXPECT_EQ(Poll().size(), logCsv != 0 ? 2u : 1u) << logCsv;
    }
}

TEST_F(PollCycle, TheUnitIsReadForEachNewRecord)
{
    Write(CG_25KM);
    EXPECT_EQ(Poll().front(), "row  +CG 25.000000");
    settings.useMiles = 1;
    Write("6,2026,6,5,25689,905,25,0,0,0,0,0,0,0,0");
    EXPECT_EQ(Poll().front(), "row  +CG " + std::to_string(static_cast<float>(25 * MILE_FACTOR)));
}

TEST_F(PollCycle, APartialTextDecodesWithTheEarlierFields)
{
    Write(CG_25KM);
    Poll();
    Write("6,2026");
    EXPECT_EQ(Poll().front(), "row  +CG 25.000000");
}

TEST_F(PollCycle, CopyStopsAtTheZeroByteOrAfterOneHundredBytes)
{
    char scratch[GATE_SCRATCH_SIZE];
    std::memset(gate, '7', sizeof gate);
    CopyGateText(gate, scratch);
    EXPECT_EQ(std::string(scratch), std::string(GATE_SIZE, '7'));

    Write("12,34");
    gate[6] = '9'; // beyond the zero byte: not part of the text
    CopyGateText(gate, scratch);
    EXPECT_STREQ(scratch, "12,34");

    CopyGateText(nullptr, scratch);
    EXPECT_STREQ(scratch, "");
}

TEST_F(PollCycle, AFullGateWithoutZeroByteIsScanned)
{
    std::string text = "8,2026,6,5,25689,905,25,0,0,0,0,0,0,0,0,";
    text.resize(GATE_SIZE, '1');
    std::memcpy(gate, text.data(), GATE_SIZE);
    EXPECT_EQ(Poll().size(), 2u);
    EXPECT_EQ(gateRecord.sequence, 8u);
}


TEST_F(PollCycle, ARecordIsTakenAtTheSecondLookThatFindsTheSameText)
{
    Write(CG_25KM);
    EXPECT_TRUE(Tick().empty());
    EXPECT_EQ(host.pauses, 1u) << "the first look's second copy";
    EXPECT_EQ(Tick(), (Calls{"row  +CG 25.000000", "csv  +CG 25.000000"}));
    EXPECT_TRUE(Tick().empty());
    EXPECT_EQ(host.pauses, 1u) << "a look that finds what it found before does not pause";
}

// Records written at once closer than two ticks: a look finds each whole,
// the next already finds the one after. Each is taken, at its successor's look.
TEST_F(PollCycle, ARecordReplacedBeforeASecondLookIsTakenWhenItsSuccessorIsSeen)
{
    Write(CG_25KM);
    EXPECT_TRUE(Tick().empty());
    Write("6,2026,6,5,25690,1800,44,0,0,0,0,0,0,1,1");
    EXPECT_EQ(Tick(), (Calls{"row  +CG 25.000000", "csv  +CG 25.000000"}));
    Write("7,2026,6,5,25691,0,0,0,0,0,0,0,0,-9,0");
    EXPECT_EQ(Tick(), (Calls{"row  -IC 44.000000", "csv  -IC 44.000000"}));
    EXPECT_EQ(Tick(), (Calls{"heartbeat noise 0.000000"}));
    EXPECT_TRUE(Tick().empty());
}

// The host writes the sequence first: a look in between finds the new
// sequence with the rest of the record before.
TEST_F(PollCycle, ATornCopyIsNeverTakenAndTheWholeRecordIsTakenLater)
{
    struct Case {
        const char* name;
        std::vector<const char*> duringPause; // the host's writes during each pause
    };
    const Case cases[] = {
        {"the host writing during the pause", {"6,2026,6,5,25690,1800,4"}},
        {"the host stopped for the whole pause", {}},
    };
    for (const Case& c : cases) {
        SetUp();
        Write(CG_25KM);
        Poll();
        Write("6,2026,6,5,25689,905,25,0,0,0,0,0,0,0,0"); // only the sequence written yet
        for (const char* text : c.duringPause) host.writes.push_back([this, text] { Write(text); });
        EXPECT_TRUE(Tick().empty()) << c.name;
        Write("6,2026,6,5,25690,1800,44,0,0,0,0,0,0,0,0"); // now whole
        EXPECT_TRUE(Tick().empty()) << c.name << ": changed since the last look";
        EXPECT_EQ(Tick(), (Calls{"row  +CG 44.000000", "csv  +CG 44.000000"})) << c.name;
        EXPECT_EQ(gateRecord.timeOfDay, 25690u) << c.name;
    }
}

// A host writing sequence first had finished a record before it began the
// next: a look whose second copy shows another sequence takes the first,
// and keeps the second as the first look would have.
TEST_F(PollCycle, ARecordReplacedDuringThePauseIsTakenAndSoIsItsSuccessor)
{
    struct Case {
        const char* name;
        std::vector<const char*> duringPauses; // what the gate holds after each pause
        Calls secondTick;
    };
    const char* whole7 = "7,2026,6,5,25690,1800,44,0,0,0,0,0,0,1,1";
    const Case cases[] = {
        {"the successor written whole", {whole7}, {"row  -IC 44.000000", "csv  -IC 44.000000"}},
        {"the successor's sequence only", {"7,2026,6,5,25689,905,25,0,0,0,0,0,0,0,0", whole7},
         {"row  -IC 44.000000", "csv  -IC 44.000000"}},
    };
    for (const Case& c : cases) {
        SetUp();
        Write(CG_25KM);
        for (const char* text : c.duringPauses) host.writes.push_back([this, text] { Write(text); });
        EXPECT_EQ(Tick(), (Calls{"row  +CG 25.000000", "csv  +CG 25.000000"})) << c.name;
        EXPECT_EQ(Tick(), c.secondTick) << c.name;
        EXPECT_TRUE(Tick().empty()) << c.name;
    }
}

// A host that replaces its record during every pause does not hold the
// tick: a few are taken, and the newest is looked at again next tick.
TEST_F(PollCycle, RecordsReplacedDuringEveryPauseEndTheLookAfterAFew)
{
    std::vector<std::string> texts;
    for (int i = 1; i <= 12; ++i)
        texts.push_back(std::to_string(i) + ",2026,6,5,25689,905," + std::to_string(i) + ",0,0,0,0,0,0,0,0");
    Write(texts[0].c_str());
    for (std::size_t i = 1; i < texts.size(); ++i) host.writes.push_back([&, i] { Write(texts[i].c_str()); });
    const std::size_t taken = Tick().size() / 2;
    EXPECT_GE(taken, 1u);
    EXPECT_LT(taken, 10u);
    EXPECT_EQ(lastSequence, taken);
    host.writes.clear();
    EXPECT_EQ(Tick(), (Calls{"row  +CG " + std::to_string(static_cast<float>(taken + 1)),
                             "csv  +CG " + std::to_string(static_cast<float>(taken + 1))}))
        << "the newest, unchanged since, at the next tick";
}

// A copy the host finished during the pause is taken at the next look that
// finds it unchanged, with no pause.
TEST_F(PollCycle, ARecordFinishedDuringThePauseIsTakenAtTheNextLook)
{
    Write("6,2026,6,5,25689");
    host.writes = {[&] { Write("6,2026,6,5,25690,1800,44,0,0,0,0,0,0,0,0"); }};
    EXPECT_TRUE(Tick().empty());
    EXPECT_EQ(Tick(), (Calls{"row  +CG 44.000000", "csv  +CG 44.000000"}));
    EXPECT_EQ(host.pauses, 1u);
}

// After a tick held back, the next comes at once: a look a moment after the
// one that kept a copy does not settle it, while the host may be writing a
// run of characters the record before had too.
TEST_F(PollCycle, ALookRightAfterTheOneThatKeptACopyDoesNotTakeIt)
{
    Write(CG_25KM);
    Poll();
    Write("6,2026,6,5,25690,905,25,0,0,0,0,0,0,0,0"); // the time written, ",905,25,0,0,0,0,0,0," to come unchanged
    host.writes = {[&] { Write("6,2026,6,5,25690,905,25,0,0,0,0,0,0,1,0"); }};
    EXPECT_TRUE(Tick().empty());
    EXPECT_TRUE(Tick(1000).empty()) << "a millisecond after";
    Write("6,2026,6,5,25690,905,25,0,0,0,0,0,0,1,1");
    EXPECT_TRUE(Tick().empty());
    EXPECT_EQ(Tick(), (Calls{"row  -IC 25.000000", "csv  -IC 25.000000"}));
}

// A copy the host was still writing, replaced before a later look found it
// again: missed, never taken torn. So is a copy that two copies found the
// same while the host had stopped after the sequence.
TEST_F(PollCycle, ACopyNotSeenWholeIsNeverTaken)
{
    Write(CG_25KM);
    Poll();
    Write("6,2026,6,5,25689,905,25,0,0,0,0,0,0,0,0");
    host.writes = {[&] { Write("6,2026,6,5,25690,1800,4"); }};
    EXPECT_TRUE(Tick().empty());
    Write("7,2026,6,5,25700,900,9,0,0,0,0,0,0,0,0");
    EXPECT_TRUE(Tick().empty()) << "the host was writing 6";
    EXPECT_EQ(Tick(), (Calls{"row  +CG 9.000000", "csv  +CG 9.000000"}));

    Write("8,2026,6,5,25700,900,9,0,0,0,0,0,0,0,0"); // the host stopped after the sequence
    EXPECT_TRUE(Tick().empty());
    Write("9,2026,6,5,25720,950,13,0,0,0,0,0,0,0,0"); // and wrote 8 and 9 before the next look
    EXPECT_TRUE(Tick().empty()) << "the copy of 8 holds the record before";
    EXPECT_EQ(Tick(), (Calls{"row  +CG 13.000000", "csv  +CG 13.000000"}));
}

// A host that a look caught writing may stop in the middle of a record for
// longer than a pause: for its next records only a second look takes one,
// and a record replaced before it is missed, never taken torn.
TEST_F(PollCycle, AHostCaughtWritingIsTrustedOnlyASecondLookOnForAWhile)
{
    auto text = [](int sequence) {
        return std::to_string(sequence) + ",2026,6,5," + std::to_string(25000 + sequence) + ",905," +
               std::to_string(sequence) + ",0,0,0,0,0,0,0,0";
    };
    Write("1,2026,6,5,25689");
    host.writes = {[&] { Write(text(1).c_str()); }};
    EXPECT_TRUE(Tick().empty());
    EXPECT_EQ(Tick().size(), 2u);
    int sequence = 2;
    auto recordReplacedBeforeASecondLook = [&] {
        Write(text(sequence).c_str());
        Tick();
        Write(text(sequence + 1).c_str());
        const bool taken = Tick().size() == 2;
        EXPECT_EQ(Tick().size(), 2u) << "the record after it, at its second look";
        sequence += 2;
        return taken;
    };
    EXPECT_FALSE(recordReplacedBeforeASecondLook());
    Write(text(sequence).c_str());
    host.writes = {[&] { Write(text(sequence + 1).c_str()); }};
    EXPECT_TRUE(Tick().empty()) << "nor one replaced during the pause";
    EXPECT_EQ(Tick().size(), 2u);
    sequence += 2;
    while (sequence < 2 * RECORDS_TO_TRUST_A_WRITING_HOST) EXPECT_FALSE(recordReplacedBeforeASecondLook()) << sequence;
    EXPECT_TRUE(recordReplacedBeforeASecondLook()) << "trusted again after " << sequence << " records";
}

// A host that writes a character at a time and finishes within a tick: the
// look may fall after any character (in the sequence's digits too), and
// during its pauses the host writes on at any pace, or stops. The record is
// taken once, whole, by the time two more looks have found it written, and
// not again when the next record follows.
TEST_F(PollCycle, ALookAfterAnyCharacterOfARecordTakesItOnceAndWhole)
{
    const std::string before = "29,2026,6,5,25689,905,7,0,0,0,0,0,0,0,0";
    const std::string after = "30,2026,6,5,25700,1800,25,0,0,0,0,0,0,1,1";
    const std::string next = "31,2026,6,5,25710,1800,31,0,0,0,0,0,0,0,0";
    for (std::size_t pace : {0u, 1u, 5u, 16u, 50u}) {
        for (std::size_t split = 0; split <= after.size(); ++split) {
            SetUp();
            Write(before.c_str());
            Poll();
            std::size_t written = 0;
            auto writeUpTo = [&](std::size_t end) {
                for (; written < end && written <= after.size(); ++written) gate[written] = after.c_str()[written];
            };
            writeUpTo(split);
            for (int pause = 0; pause < 4; ++pause) host.writes.push_back([&] { writeUpTo(written + pace); });
            Calls calls = Tick();
            writeUpTo(after.size() + 1);
            for (int tick = 0; tick < 2; ++tick)
                for (const std::string& call : Tick()) calls.push_back(call);
            Write(next.c_str());
            for (const std::string& call : Tick()) calls.push_back(call);
            EXPECT_EQ(calls, (Calls{"row  -IC 25.000000", "csv  -IC 25.000000"}))
                << "split after " << split << ", " << pace << " characters a pause";
        }
    }
}

GateRecord Numbered(uint32_t sequence)
{
    GateRecord record{};
    record.sequence = sequence;
    return record;
}

// The reader puts what it takes, the window takes it later: in the order
// taken, each once; a queue the window has not emptied for long is full,
// and then the newest records are the ones lost.
TEST(RecordQueue, HandsOnRecordsInOrderAndDropsTheNewestWhenFull)
{
    struct Case {
        const char* name;
        std::size_t putBefore; // put and taken before, to move the ends round the ring
        std::size_t put;
        std::size_t accepted;
    };
    const Case cases[] = {
        {"empty", 0, 0, 0},
        {"one", 0, 1, 1},
        {"exactly full", 0, RECORD_QUEUE_SIZE, RECORD_QUEUE_SIZE},
        {"one too many", 0, RECORD_QUEUE_SIZE + 1, RECORD_QUEUE_SIZE},
        {"full, round the end", RECORD_QUEUE_SIZE - 3, RECORD_QUEUE_SIZE + 5, RECORD_QUEUE_SIZE},
    };
    for (const Case& c : cases) {
        auto queue = std::make_unique<RecordQueue>();
        GateRecord record;
        for (uint32_t i = 0; i < c.putBefore; ++i) {
            ASSERT_TRUE(queue->Put(Numbered(i)));
            ASSERT_TRUE(queue->Take(record));
        }
        std::size_t accepted = 0;
        for (uint32_t i = 1; i <= c.put; ++i) accepted += queue->Put(Numbered(i)) ? 1 : 0;
        EXPECT_EQ(accepted, c.accepted) << c.name;
        EXPECT_EQ(queue->Empty(), c.accepted == 0) << c.name;
        for (uint32_t i = 1; i <= c.accepted; ++i) {
            ASSERT_TRUE(queue->Take(record)) << c.name;
            EXPECT_EQ(record.sequence, i) << c.name;
        }
        EXPECT_FALSE(queue->Take(record)) << c.name;
        EXPECT_TRUE(queue->Empty()) << c.name;
    }
}

// A look only takes; what it took reaches the receivers when the window
// hands it on, however many looks came between.
TEST_F(PollCycle, WhatLooksTookIsHandledWhenHandedOnInTheOrderTaken)
{
    auto taken = std::make_unique<RecordQueue>();
    const char* records[] = {"5,2026,6,5,25689,905,25,0,0,0,0,0,0,0,0", "6,2026,6,5,25690,1800,44,0,0,0,0,0,0,1,1",
                             "7,2026,6,5,25691,0,0,0,0,0,0,0,0,-9,0"};
    for (const char* text : records) {
        Write(text);
        host.now += POLL_PERIOD_MS * 1000LL;
        LookAtGate(gate, *taken, host);
    }
    host.now += POLL_PERIOD_MS * 1000LL;
    LookAtGate(gate, *taken, host);
    RecordingReceivers receivers;
    HandleTakenRecords(*taken, receivers);
    EXPECT_EQ(receivers.calls, (Calls{"row  +CG 25.000000", "csv  +CG 25.000000", "row  -IC 44.000000",
                                      "csv  -IC 44.000000", "heartbeat noise 0.000000"}));
    EXPECT_TRUE(taken->Empty());
}

// A copy kept is looked at again once it can settle, 10 ms after it was
// copied, not a whole period on; with nothing kept, no such look is due.
TEST_F(PollCycle, TheSettlingLookIsDueTenMillisecondsAfterTheCopyKept)
{
    constexpr long long NONE = -1;
    struct Case {
        const char* name;
        const char* gate;
        const char* duringPause; // the host's write during the first look's pause, if any
        long long secondLookAfter; // microseconds; 0: one look only
        long long dueAfterTheLast; // microseconds after the last look ended, or NONE
    };
    const char* whole = "6,2026,6,5,25690,1800,44,0,0,0,0,0,0,1,1";
    const Case cases[] = {
        {"a gate never written", "", nullptr, 0, NONE},
        {"a new record, its two copies agreeing", whole, nullptr, 0, SETTLED_AFTER_US},
        {"the host caught writing it", "6,2026,6,5,25690,18", whole, 0, SETTLED_AFTER_US},
        {"looked at again before it settled", whole, nullptr, 1000, SETTLED_AFTER_US - 1000},
        {"taken by the settling look", whole, nullptr, SETTLED_AFTER_US, NONE},
    };
    for (const Case& c : cases) {
        SetUp();
        Write(c.gate);
        if (c.duringPause != nullptr) host.writes.push_back([this, &c] { Write(c.duringPause); });
        Tick();
        if (c.secondLookAfter != 0) Tick(c.secondLookAfter);
        const long long due = SettlingLookAt();
        EXPECT_EQ(due == 0 ? NONE : due - host.now, c.dueAfterTheLast) << c.name;
    }
}

// A host held in mid-record for a look's pause leaves a copy that reads as
// whole; a look soon after that finds it still, and whose thread is then
// held back while the host finishes, must not take it as settled.
TEST_F(PollCycle, ALookHeldBackAfterItsCopyTakesNoRecordThatWasStillBeingWritten)
{
    Write(CG_25KM);
    ASSERT_EQ(Poll(), (Calls{"row  +CG 25.000000", "csv  +CG 25.000000"}));
    const char* const written = "6,2026,6,5,25690,905,44,0,0,0,0,0,0,0,0";
    Write("6,2026,6,5,25690,905,25,0,0,0,0,0,0,0,0"); // held before its distance
    EXPECT_TRUE(Tick().empty());
    host.atNextReading = [&] { Write(written); };
    host.heldBack = SETTLED_AFTER_US + 2000;
    EXPECT_TRUE(Tick(3000).empty()) << "the copy taken before the host went on";
    EXPECT_EQ(Tick(), (Calls{"row  +CG 44.000000", "csv  +CG 44.000000"}));
}

} // namespace
