// A stream over many days run as parts side by side. Every report's stream
// starts a fixed while before its span (StreamStartFor), and from the
// midnight after that it confirms cells as a longer stream does; so a part
// resumed from a checkpoint at its first midnight, made by a warm-up (a fresh
// stream fed from that while before), reports its days as the whole stream
// would, and the parts' reports put together are the whole stream's: the
// same cells under the same numbers, in a share of the time. The warning
// remembers longer (a clear since days before, the last all clear), and a
// cell lost before the midnight may be reacquired after it: a part whose
// checkpoint does not go on from where the part before came to is streamed
// again from the part before's own stream there.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <thread>
#include <vector>

#include "report/reading/packed_strikes.h"
#include "report/stream/checkpoints.h"
#include "report/stream/stream.h"

// Parts begin at the midnights of every so many days (counted from 1970),
// whatever the span, and only where the part before has a day of its own
// and the last holds a day of strikes; a warm-up is streamed twice.
constexpr int64_t STREAM_PART_DAYS = 14;

class StreamParts {
public:
    // The strikes first..end (one past the last), by time, to be streamed
    // into a fresh stream; the copies at the parts' starts kept wants go there.
    StreamParts(const PackedStrikes& strikes, size_t first, size_t end, const WarningSettings& settings,
                Checkpoints& kept);
    ~StreamParts();
    StreamParts(const StreamParts&) = delete;
    StreamParts& operator=(const StreamParts&) = delete;

    size_t Count() const { return parts_.size() + 1; }
    // The parts before the last, streamed on threads while the last is fed.
    void Start();
    // The last part's checkpoint, to be fed from on this thread: at its first
    // midnight, warmed up (a fresh stream at the first strike when there is
    // one part); a copy given to kept when it wants it.
    Checkpoint LastStart();
    // Waits for the parts before and puts them together. True when last, fed
    // from LastStart, goes on from them: last and the copies kept made since
    // then report what they reported first. Else false, and the copies made
    // since are dropped.
    bool Finish(Stream& last);
    // After Finish said false: the parts before the last put together, at the last's first midnight.
    Checkpoint Before() { return {lastStart_, std::move(parts_.back().stream)}; }

private:
    struct Part {
        int64_t start;    // its first midnight; the first part's, its first strike
        int64_t end;      // the next part's first midnight
        bool warmedUp;    // all but the first
        std::optional<Stream> copy; // at start, when kept wants it; once run
        Stream stream;              // from start on up to end
    };
    size_t FirstAtOrAfter(int64_t t) const { return std::min(end_, strikes_.FirstAtOrAfter(t)); }
    // A fresh stream fed the warm-up before day, its report started there.
    Stream WarmedUp(int64_t day) const;
    void Feed(Stream& stream, size_t from, size_t to) const;
    void Run(Part& part) const;
    // Each part after the first goes on from the one before, or is streamed again from it.
    void PutTogether();

    const PackedStrikes& strikes_;
    size_t first_, end_;
    WarningSettings settings_;
    Checkpoints& kept_;
    std::vector<Part> parts_; // before the last
    int64_t lastStart_ = INT64_MIN; // the last part's start
    std::vector<std::thread> threads_;
};
