// Copies of the stream made on the way, to resume it from instead of
// streaming again from its start: strikes that come late (older than the
// stream has seen, a log that filled in out of turn) are streamed again from
// the newest copy made before them. The copy is kept a while before the
// newest strike, so that a late line of a watched log costs minutes, not the span.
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
    // The copy to resume from for strikes from t on, or none.
    const Checkpoint* ResumeFor(int64_t t) const;
    // Where among strikes (fed up to from) the next copy is to be made: before
    // every strike of a second CHECKPOINT_SECONDS before the newest, after the
    // last copy's; strikes.size() when nothing is left to feed.
    size_t NextAt(const PackedStrikes& strikes, size_t from, int64_t newest) const;
    void Keep(int64_t at, const Stream& stream);
    void Clear() { newest_.reset(); }
    // The copies' streams, to be given what the stream itself is given.
    std::vector<Stream*> Streams();

private:
    std::optional<Checkpoint> newest_;
};
