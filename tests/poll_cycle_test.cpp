#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/settings.h"
#include "gate/poll_cycle.h"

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

class PollCycle : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings = Settings{};
        gateRecord = GateRecord{};
        lastSequence = 0;
        std::memset(lastLook, 0, sizeof lastLook);
        std::memset(gate, 0, sizeof gate);
    }

    // Puts a text into the gate as the host does, zero byte included.
    void Write(const char* text) { std::strcpy(gate, text); }

    // One timer tick.
    std::vector<std::string> Tick()
    {
        RecordingReceivers receivers;
        RunPollCycle(gate, receivers);
        return receivers.calls;
    }

    // The two looks a new record needs: the first only notes its text.
    std::vector<std::string> Poll()
    {
        std::vector<std::string> first = Tick();
        EXPECT_TRUE(first.empty()) << "handled at the first look: " << first.front();
        return Tick();
    }

    using Calls = std::vector<std::string>;
    char gate[GATE_SIZE];
};

constexpr const char* CG_25KM = "5,2026,6,5,25689,905,25,0,0,0,0,0,0,0,0";

TEST_F(PollCycle, AnUnwrittenGateNeverHandlesAnything)
{
    for (int tick = 0; tick < 3; ++tick) EXPECT_TRUE(Poll().empty());
    RecordingReceivers receivers;
    RunPollCycle(nullptr, receivers);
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
    EXPECT_EQ(Tick(), (Calls{"row  +CG 25.000000", "csv  +CG 25.000000"}));
    EXPECT_TRUE(Tick().empty());
}

// The host writes the sequence first: a look in between finds the new
// sequence with the rest of the record before.
TEST_F(PollCycle, ATornCopyIsNeverTakenAndTheWholeRecordIsTakenLater)
{
    Write(CG_25KM);
    Poll();
    Write("6,2026,6,5,25689,905,25,0,0,0,0,0,0,0,0"); // only the sequence written yet
    EXPECT_TRUE(Tick().empty());
    Write("6,2026,6,5,25690,1800,44,0,0,0,0,0,0,0,0"); // now whole
    EXPECT_TRUE(Tick().empty()) << "changed since the last look";
    EXPECT_EQ(Tick(), (Calls{"row  +CG 44.000000", "csv  +CG 44.000000"}));
    EXPECT_EQ(gateRecord.timeOfDay, 25690u);
    EXPECT_EQ(gateRecord.direction10, 1800);
}

// A host that writes a character at a time and finishes within a tick: the
// tick may fall after any character. The record is taken once, whole.
TEST_F(PollCycle, ALookAfterAnyCharacterOfARecordTakesItOnceAndWhole)
{
    const std::string before = "29,2026,6,5,25689,905,7,0,0,0,0,0,0,0,0";
    const std::string after = "30,2026,6,5,25700,1800,25,0,0,0,0,0,0,1,1";
    for (std::size_t split = 0; split <= after.size(); ++split) {
        SetUp();
        Write(before.c_str());
        Poll();
        for (std::size_t i = 0; i < split; ++i) gate[i] = after[i];
        Calls calls = Tick();
        for (std::size_t i = split; i <= after.size(); ++i) gate[i] = after.c_str()[i];
        for (int tick = 0; tick < 3; ++tick)
            for (const std::string& call : Tick()) calls.push_back(call);
        EXPECT_EQ(calls, (Calls{"row  -IC 25.000000", "csv  -IC 25.000000"})) << "split after " << split;
        EXPECT_EQ(gateRecord.timeOfDay, 25700u) << split;
    }
}

} // namespace
