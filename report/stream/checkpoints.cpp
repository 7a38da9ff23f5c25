/*
 * Holds at most two copies of the stream and picks which one to resume from; a copy lacks the
 * strikes from its own second on, so one made exactly at t still serves a strike at t.
 */
#include "report/stream/checkpoints.h"

#include <algorithm>
#include <utility>

const Checkpoint* Checkpoints::ResumeFor(int64_t t, int64_t since) const
{
    const Checkpoint* newest = nullptr;
    for (const std::optional<Checkpoint>* copy : {&partStart_, &recent_})
        if (*copy && (*copy)->at <= t && (*copy)->at >= since && (!newest || (*copy)->at > newest->at))
            newest = &**copy;
    // Points into this object: stale once that copy is dropped or replaced.
    return newest;
}

void Checkpoints::DropAfter(int64_t t)
{
    for (std::optional<Checkpoint>* copy : {&partStart_, &recent_})
        if (*copy && (*copy)->at > t) copy->reset();
}

void Checkpoints::Clear()
{
    partStart_.reset();
    recent_.reset();
}

void Checkpoints::KeepPartStart(Checkpoint checkpoint)
{
    if (!WantsPartStart(checkpoint.at) || (partStart_ && partStart_->at > checkpoint.at)) return;
    partStart_ = std::move(checkpoint);
}

size_t Checkpoints::NextAt(const PackedStrikes& strikes, size_t from, int64_t newest) const
{
    if (from >= strikes.size()) return strikes.size();
    const int64_t afterCopy = recent_ ? recent_->at + 1 : INT64_MIN;
    // The last fed strike's second is already partly in the stream, so a copy must wait for the
    // next one.
    const int64_t afterFed = from > 0 ? strikes.TimeAt(from - 1) + 1 : INT64_MIN;
    // With newest 10000, a copy at 9300 and strikes fed through 9450, the bounds 9400, 9301 and
    // 9451 give 9451.
    return strikes.FirstAtOrAfter(std::max({newest - CHECKPOINT_SECONDS, afterCopy, afterFed}));
}

void Checkpoints::KeepRecent(int64_t at, const Stream& stream)
{
    recent_ = Checkpoint{at, stream};
}

std::vector<Stream*> Checkpoints::After(int64_t t)
{
    std::vector<Stream*> copies;
    for (std::optional<Checkpoint>* copy : {&partStart_, &recent_})
        if (*copy && (*copy)->at > t) copies.push_back(&(*copy)->stream);
    return copies;
}
