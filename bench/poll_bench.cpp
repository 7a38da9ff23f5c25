// The program's own work per tick: a poll of an unchanged gate, and one
// listed record (scan, decode, row texts, CSV append).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "gate/poll_cycle.h"
#include "log/csv_log.h"
#include "settings/settings.h"
#include "ui/strike_rows.h"

namespace {

constexpr const char* RECORD = "%u,2026,6,5,25689,905,25,310,0,0,0,0,0,1,1";

class NoReceivers : public StrikeReceivers {
public:
    void ShowHeartbeat(const StrikeEvent&) override {}
    void AddStrikeRow(const StrikeEvent&) override {}
    void AppendCsvLine(const StrikeEvent&) override {}
};

// What the window and the log do with a record, apart from the list control.
class ListingReceivers : public StrikeReceivers {
public:
    void ShowHeartbeat(const StrikeEvent&) override {}
    void AddStrikeRow(const StrikeEvent& event) override
    {
        benchmark::DoNotOptimize(FormatStrikeRow(event));
    }
    void AppendCsvLine(const StrikeEvent& event) override { ::AppendCsvLine(event); }
};

void UnchangedGate(benchmark::State& state)
{
    char gate[GATE_SIZE] = {};
    std::snprintf(gate, sizeof gate, RECORD, 7u);
    NoReceivers receivers;
    TickClock clock;
    RunPollCycle(gate, receivers, clock);
    for (auto _ : state) RunPollCycle(gate, receivers, clock);
}
BENCHMARK(UnchangedGate);

void ListedRecord(benchmark::State& state)
{
    auto dir = std::filesystem::temp_directory_path() / "corvane-bench";
    std::filesystem::create_directories(dir);
    auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    char gate[GATE_SIZE] = {};
    ListingReceivers receivers;
    TickClock clock; // the window's pause is a wait, not work
    unsigned sequence = 1;
    for (auto _ : state) {
        std::snprintf(gate, sizeof gate, RECORD, ++sequence);
        RunPollCycle(gate, receivers, clock); // the look that keeps the new text
        clock.NextTick();
        RunPollCycle(gate, receivers, clock); // the look that takes it
        clock.NextTick();
    }
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(dir);
}
BENCHMARK(ListedRecord);

} // namespace

BENCHMARK_MAIN();
