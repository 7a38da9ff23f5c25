// Writes Corvane logs of a synthetic storm season, the way Corvane would
// have written them: make-logs DIR DAYS LINES [SEED]. Each day has twelve
// hours of drifting cells; the lines are spread over the days.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "log/csv_log.h"
#include "log/csv_reader.h"
#include "tools/gate_feed/storm.h"

namespace {
// Builds one log per day by asking a simulated storm for strikes at evenly spaced times and
// passing each through the same decoder and line formatter the logs use. The cells and the storm
// are seeded from SEED and the day number, so the same arguments give the same draws. This
// constant is the midnight from which the days are counted.
constexpr int64_t FIRST_DAY = 1782864000; // 2026-07-01 00:00
}

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: make-logs DIR DAYS LINES [SEED]\n");
        return 2;
    }
    const std::string dir = argv[1];
    const int days = std::atoi(argv[2]);
    const long lines = std::atol(argv[3]);
    const uint32_t seed = argc > 4 ? static_cast<uint32_t>(std::atol(argv[4])) : 1;
    // Text that is not a number becomes 0 in atoi and atol, so it is turned away here too.
    if (days < 1 || days > 366 || lines < 1) {
        std::fprintf(stderr, "make-logs: DAYS from 1 to 366, LINES at least 1\n");
        return 2;
    }
    const double perDay = static_cast<double>(lines) / days;
    long written = 0;
    for (int d = 0; d < days && written < lines; ++d) {
        // Cells that cross from the west, a new one each hour, three hours each.
        std::mt19937 draw(seed * 1000 + static_cast<uint32_t>(d));
        std::uniform_real_distribution<double> north(-60, 60), speed(20, 60);
        std::vector<CellTruth> cells;
        for (int c = 0; c < 12; ++c) {
            const double kmh = speed(draw);
            // Starting 1.5 hours' travel to the west puts the middle of the three hours at east 0:
            // at 40 km/h a cell goes from -60 to +60 km. About three cells overlap at a time, so
            // each gets a third of 95 % of the rate per minute; the other 5 % goes to the storm
            // directly.
            cells.push_back({c * 3600.0, c * 3600.0 + 3 * 3600, -1.5 * kmh, north(draw), kmh, 0,
                             perDay / (12 * 60) / 3 * 0.95});
        }
        Storm storm(seed + static_cast<uint32_t>(d), cells, perDay / (12 * 60) * 0.05, {0.25, 5, 2});
        // Day after day from 2026-07-01.
        const LogClock date = LogClockOf(FIRST_DAY + d * DAY_SECONDS);
        StrikeEvent dayEvent{};
        dayEvent.year = static_cast<uint32_t>(date.year), dayEvent.month = date.month, dayEvent.day = date.day;
        char name[CSV_NAME_SIZE];
        FormatCsvFileName(dayEvent, 0, name);
        FILE* file = std::fopen((dir + "/" + name).c_str(), "w");
        if (file == nullptr) {
            std::fprintf(stderr, "make-logs: cannot write %s/%s\n", dir.c_str(), name);
            return 1;
        }
        // Taking the running total and subtracting what is written spreads the rounding: 10 lines
        // over 3 days give 3, 3 and 4. A day may get 0 lines; its file is then empty and the loop
        // does not run, so nothing is divided by 0.
        const long dayLines = (d + 1) * lines / days - written;
        double elapsed = 0;
        for (long i = 0; i < dayLines; ++i) {
            // The day's lines start at 06:00 and elapsed stays below 12 hours, so the clock never
            // leaves the date in the file name.
            const ClockTime clock = {dayEvent.year, dayEvent.month, dayEvent.day,
                                     static_cast<uint32_t>(6 * 3600 + elapsed)};
            char line[CSV_LINE_SIZE];
            FormatCsvLine(DecodeRecord(storm.NextStrike(clock, elapsed), 0), line);
            std::fputs(line, file);
            elapsed += 12.0 * 3600 / static_cast<double>(dayLines);
        }
        written += dayLines;
        // Buffered lines may reach the disk only here, so a full disk can show up first as a
        // failed close.
        if (std::fclose(file) != 0) {
            std::fprintf(stderr, "make-logs: cannot write %s\n", name);
            return 1;
        }
    }
    std::printf("make-logs: %ld lines in %d logs in %s\n", written, days, dir.c_str());
    return 0;
}
