// A stream over many days run as parts side by side. Every report's stream
// starts a fixed while before its span (StreamStartFor), and from the
// midnight after that it tells cells and warnings as a longer stream does;
// so a part streamed from that while before its first day tells its days as
// the whole stream would, and the parts' days put together are the whole
// stream's: the same cells under the same numbers, in a share of the time.
#pragma once

#include <cstdint>
#include <thread>
#include <vector>

#include "report/packed_strikes.h"
#include "report/warning_history.h"

// Parts begin at the midnights of every so many days (counted from 1970),
// whatever the span, and only where the part before has a day of its own
// and the last holds a day of strikes; a warm-up is streamed twice.
constexpr int64_t STREAM_PART_DAYS = 14;

class StreamParts {
public:
    // The strikes from first on, by time, to be streamed into a fresh history.
    StreamParts(const PackedStrikes& strikes, size_t first, const WarningSettings& settings);
    ~StreamParts();
    StreamParts(const StreamParts&) = delete;
    StreamParts& operator=(const StreamParts&) = delete;

    // The last part: the strike it starts from, and its first day, at which its cut is taken.
    size_t LastFirst() const { return lastFirst_; }
    int64_t LastDay() const { return lastDay_; }
    // The parts before the last, streamed on threads while the last is fed.
    void Start();
    // Waits for them; each history given, fed past the last day's start and
    // cut there, takes on what they told before it.
    void Finish(const std::vector<WarningHistory*>& lasts, const WarningHistory::Cut& lastCut);

private:
    struct Part {
        int64_t day;            // its first day's start (the first part's: none)
        int64_t end;            // the next part's first day
        size_t first;           // its first strike
        WarningHistory history;
        WarningHistory::Cut cut; // at day
    };
    void Run(Part& part) const;

    const PackedStrikes& strikes_;
    std::vector<Part> parts_; // before the last
    size_t lastFirst_;
    int64_t lastDay_ = INT64_MIN;
    std::vector<std::thread> threads_;
};
