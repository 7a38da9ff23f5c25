// Writes numbered records into the gate, COUNT of them GAP_MS apart, and
// notes when each was written: "distance write_us" (microseconds since 1970).
//   latency-feed COUNT GAP_MS TIMES_FILE
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gate/gate_mapping.h"
#include "gate/poll_cycle.h"
#include "gate/poll_trace.h"

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: latency-feed COUNT GAP_MS TIMES_FILE\n");
        return 2;
    }
    const int count = std::atoi(argv[1]);
    const int gap = std::atoi(argv[2]);
    CGateMapping gate;
    FILE* times = std::fopen(argv[3], "w");
    if (!gate.Open() || times == nullptr) {
        std::fprintf(stderr, "latency-feed: cannot open the gate or %s\n", argv[3]);
        return 1;
    }
    for (int i = 1; i <= count; ++i) {
        char text[GATE_SIZE];
        std::snprintf(text, sizeof text, "%d,2026,6,5,%d,905,%d,0,0,0,0,0,0,1,0", i, 3600 + i, i);
        std::memcpy(gate.View(), text, std::strlen(text) + 1);
        std::fprintf(times, "%d %lld\n", i, WallMicroseconds());
        ::Sleep(gap);
    }
    std::fclose(times);
    return 0;
}
