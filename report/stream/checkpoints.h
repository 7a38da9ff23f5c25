// Checkpoints: copies of the stream made on the way, the one way to resume
// it instead of streaming again from its start. Strikes that come late
// (older than the stream has seen, a log that filled in out of turn) and a
// span that ends before the newest strike go on from the newest copy made
// before them; each part of a long stream (StreamParts) from a copy at its
// first midnight made by a warm-up. Kept: the copy at a part's start, and
// under --watch one a while before the newest strike, so that a late line of
// a watched log costs minutes, not the span.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "report/reading/packed_strikes.h"
#include "report/stream/stream.h"

constexpr int64_t CHECKPOINT_SECONDS = 10 * 60;

struct Checkpoint {
    int64_t at; // the stream as it was before the strikes from at on
    Stream stream;
};

class Checkpoints {
public:
    // The newest copy to resume from for strikes from t on, made at since or
    // after (the strikes before since may be gone), or none.
    const Checkpoint* ResumeFor(int64_t t, int64_t since) const;
    // Drops the copies made after t: a strike at t came too late for them.
    void DropAfter(int64_t t);
    void Clear();

    // Of the copies at the parts' starts only the newest at or before t is
    // kept (none by default): the one an early span's end or a late line resumes from.
    void KeepPartStartsUpTo(int64_t t) { partStartsUpTo_ = t; }
    bool WantsPartStart(int64_t at) const { return at <= partStartsUpTo_; }
    void KeepPartStart(Checkpoint checkpoint);

    // Where among strikes (fed up to from) the next copy is to be made: before
    // every strike of a second CHECKPOINT_SECONDS before the newest, after the
    // last copy's; strikes.size() when nothing is left to feed.
    size_t NextAt(const PackedStrikes& strikes, size_t from, int64_t newest) const;
    void KeepRecent(int64_t at, const Stream& stream);
    // The copies made after t, to be given what the stream itself is given.
    std::vector<Stream*> After(int64_t t);

private:
    int64_t partStartsUpTo_ = INT64_MIN;
    std::optional<Checkpoint> partStart_, recent_;
};
