// Any bytes in the gate: the copy, the scan, the decode and every text made
// from the event must stay within their buffers.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "gate/poll_cycle.h"
#include "log/csv_log.h"
#include "settings/settings.h"
#include "ui/strike_rows.h"

namespace {

class FormattingReceivers : public StrikeReceivers {
public:
    void ShowHeartbeat(const StrikeEvent& event) override
    {
        char text[HEARTBEAT_TEXT_SIZE];
        FormatHeartbeat(event, text);
    }
    void AddStrikeRow(const StrikeEvent& event) override { FormatStrikeRow(event); }
    void AppendCsvLine(const StrikeEvent& event) override
    {
        char name[CSV_NAME_SIZE], line[CSV_LINE_SIZE];
        FormatCsvFileName(event, settings.useMiles, name);
        FormatCsvLine(event, line);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    char gate[GATE_SIZE] = {};
    std::memcpy(gate, data, size < GATE_SIZE ? size : GATE_SIZE);
    settings.useMiles = size > 0 && (data[0] & 1);
    FormattingReceivers receivers;
    lastSequence = ~gateRecord.sequence; // every input counts as a new record
    static TickClock clock;
    clock.NextTick();
    RunPollCycle(gate, receivers, clock); // the first look only keeps the text
    clock.NextTick();
    RunPollCycle(gate, receivers, clock);
    return 0;
}
