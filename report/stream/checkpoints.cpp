#include "report/stream/checkpoints.h"

#include <algorithm>

const Checkpoint* Checkpoints::ResumeFor(int64_t t) const
{
    return newest_ && t >= newest_->at ? &*newest_ : nullptr;
}

size_t Checkpoints::NextAt(const PackedStrikes& strikes, size_t from, int64_t newest) const
{
    if (from >= strikes.size()) return strikes.size();
    const int64_t afterCopy = newest_ ? newest_->at + 1 : INT64_MIN;
    const int64_t afterFed = from > 0 ? strikes.TimeAt(from - 1) + 1 : INT64_MIN;
    return strikes.FirstAtOrAfter(std::max({newest - CHECKPOINT_SECONDS, afterCopy, afterFed}));
}

void Checkpoints::Keep(int64_t at, const Stream& stream)
{
    newest_ = Checkpoint{at, stream};
}

std::vector<Stream*> Checkpoints::Streams()
{
    if (!newest_) return {};
    return {&newest_->stream};
}
