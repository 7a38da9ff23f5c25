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
        std::memset(gate, 0, sizeof gate);
    }

    // Puts a text into the gate as the host does, zero byte included.
    void Write(const char* text) { std::strcpy(gate, text); }

    std::vector<std::string> Poll()
    {
        RecordingReceivers receivers;
        RunPollCycle(gate, receivers);
        return receivers.calls;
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

} // namespace
