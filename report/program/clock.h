// The report's clock: now, as the logs count time (local time, seconds as
// LogTimeSeconds). It is the computer's, or one that starts at a given
// moment and runs on from there; tests set its start and its speed by
// CORVANE_REPORT_CLOCK ("2026-06-07 12:00:00", "2026-06-07 12:00:00 x60",
// or "x60" to speed up a clock that starts at --now), so that no test waits
// on the wall clock. The variable is read here only.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "gate/gate_record.h"

// The environment variable that sets the clock, for tests.
constexpr const char* CLOCK_VARIABLE = "CORVANE_REPORT_CLOCK";

class ReportClock {
public:
    // start: where the clock starts (--now under --watch); none, the
    // computer's clock unless the variable says otherwise.
    explicit ReportClock(std::optional<int64_t> start = std::nullopt);
    // Whether the variable could not be read (the message says why).
    bool Bad(std::string& error) const;
    int64_t Now() const;

private:
    std::optional<int64_t> start_;
    double speed_ = 1;
    std::chrono::steady_clock::time_point started_;
    std::string bad_;
};

// The date and time of day of a moment as LogTimeSeconds, as an event's.
StrikeEvent EventAt(int64_t seconds);
