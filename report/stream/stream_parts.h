// A stream over many days run as parts side by side. Every report's stream
// starts a fixed while before its span (StreamStartFor), and from the
// midnight after that it confirms cells as a longer stream does; so a part
// streamed from that while before its first day reports its days as the whole
// stream would, and the parts' days put together are the whole stream's:
// the same cells under the same numbers, in a share of the time. The
// warning remembers longer (a clear since days before, the last all clear):
// a part whose warning at its first day is not the one the part before came
// to there is streamed on from the part before instead.
#pragma once

#include <cstdint>
#include <thread>
#include <vector>

#include "report/reading/packed_strikes.h"
#include "report/stream/stream.h"

// Parts begin at the midnights of every so many days (counted from 1970),
// whatever the span, and only where the part before has a day of its own
// and the last holds a day of strikes; a warm-up is streamed twice.
constexpr int64_t STREAM_PART_DAYS = 14;

class StreamParts {
public:
    // The strikes first..end (one past the last), by time, to be streamed into a fresh stream.
    StreamParts(const PackedStrikes& strikes, size_t first, size_t end, const WarningSettings& settings);
    ~StreamParts();
    StreamParts(const StreamParts&) = delete;
    StreamParts& operator=(const StreamParts&) = delete;

    // The parts before the last, streamed on threads while the last is fed.
    void Start();
    // The last part's first strike; the last part's strikes from..to go into last.
    size_t LastFirst() const { return lastFirst_; }
    void FeedLast(Stream& last, size_t from, size_t to);
    // Waits for the parts before. When the last part's warning at its first
    // day is the one they came to, each stream given (the last, fed to its
    // end, and copies of it made on the way) takes on what they reported before
    // it; else false, and nothing is given.
    bool Finish(const std::vector<Stream*>& lasts);
    // After Finish said false: the parts before the last as one stream, up to
    // the last's first day, and the strike to go on from.
    Stream JoinedBefore();
    size_t JoinedBeforeEnd() const { return strikes_.FirstAtOrAfter(lastCut_.day); }

private:
    // Where a part's own days begin: the stream's mark and warning there, taken as the first strike of them comes.
    struct Cut {
        int64_t day;                      // the first day's start (the first part's: none)
        Stream::Mark mark;
        Warning warning;
        bool taken = false;
        void TakeFrom(const Stream& stream);
    };
    struct Part {
        Cut cut;
        int64_t end;             // the next part's first day
        size_t first;            // the strike it goes on from
        Stream stream;
    };
    void Run(Part& part) const;
    // Feeds strikes from..to into stream, the cut taken on the way.
    void Feed(Stream& stream, Cut& cut, size_t from, size_t to) const;
    // Whether a part cut so starts where the stream before it came to.
    static bool Joins(const Stream& before, const Stream& after, const Cut& cut);
    void JoinEarlierParts();
    // What the parts before the given one reported (lost cells, periods), each from its cut to the next's.
    void ReportedBefore(size_t before, int64_t nextPeriod, std::vector<CellView>& lost,
              std::vector<WarningPeriod>& periods) const;

    const PackedStrikes& strikes_;
    size_t end_;
    std::vector<Part> parts_; // before the last
    size_t lastFirst_;
    // The last part's cut, its stream fed from outside.
    Cut lastCut_{INT64_MIN, {}, {}, false};
    Stream* last_ = nullptr;
    std::vector<std::thread> threads_;
};

// The strikes first..end (one past the last) streamed in parts into one stream.
Stream StreamInParts(const PackedStrikes& strikes, size_t first, size_t end, const WarningSettings& settings);
