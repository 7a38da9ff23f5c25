/*
 * Packs strikes into two parallel vectors, places and types, each time a 32-bit offset from base_.
 * The first strike put into an empty list sets base_; later ones, single or appended from another
 * list, are counted from it. Adding and dropping change both vectors alike, as an index must mean
 * the same strike in each. The two searches need the list in time order, which adding does not
 * enforce.
 */
#include "report/reading/packed_strikes.h"

#include <limits>
#include <stdexcept>

PackedStrikes::PackedStrikes(std::span<const Strike> strikes)
{
    reserve(strikes.size());
    for (const Strike& s : strikes) push_back(s);
}

namespace {

int32_t OffsetOf(int64_t offset)
{
    if (offset < std::numeric_limits<int32_t>::min() || offset > std::numeric_limits<int32_t>::max())
        throw std::out_of_range("logs whose strikes lie more than 68 years apart: report on them apart");
    return static_cast<int32_t>(offset);
}

} // namespace

void PackedStrikes::push_back(const Strike& s)
{
    if (empty()) base_ = s.time;
    places_.push_back({OffsetOf(s.time - base_), s.bearingDeg, s.distanceKm});
    types_.push_back(static_cast<uint8_t>(s.type));
}

void PackedStrikes::Append(const PackedStrikes& more)
{
    if (more.empty()) return;
    if (empty()) base_ = more.TimeAt(0);
    // Between bases 1000 and 1600 the shift is 600, so an offset of 5 in more becomes 605 here.
    const int64_t shift = more.base_ - base_;
    // Every offset is checked first, so that a list refused stays whole.
    for (const Place& p : more.places_) OffsetOf(p.time + shift);
    for (const Place& p : more.places_)
        places_.push_back({static_cast<int32_t>(p.time + shift), p.bearingDeg, p.distanceKm});
    types_.insert(types_.end(), more.types_.begin(), more.types_.end());
}

void PackedStrikes::reserve(size_t n)
{
    places_.reserve(n);
    types_.reserve(n);
}

void PackedStrikes::Truncate(size_t n)
{
    places_.resize(n);
    types_.resize(n);
}

void PackedStrikes::EraseFirst(size_t n)
{
    places_.erase(places_.begin(), places_.begin() + static_cast<long>(n));
    types_.erase(types_.begin(), types_.begin() + static_cast<long>(n));
}

size_t PackedStrikes::FirstAtOrAfter(int64_t t) const
{
    // What lies before low is earlier than t, what lies from high on is not; size() comes back
    // when all are earlier.
    size_t low = 0, high = size();
    while (low < high) {
        const size_t mid = low + (high - low) / 2;
        if (TimeAt(mid) < t)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

size_t PackedStrikes::FirstAfter(int64_t t) const
{
    // At the largest time t + 1 would overflow, and no strike can be later.
    return t == std::numeric_limits<int64_t>::max() ? size() : FirstAtOrAfter(t + 1);
}

bool PackedStrikes::InTimeOrder() const
{
    for (size_t i = 1; i < size(); ++i)
        if (places_[i].time < places_[i - 1].time) return false;
    return true;
}

std::vector<Strike> PackedStrikes::Strikes(size_t from) const
{
    std::vector<Strike> strikes;
    strikes.reserve(size() - from);
    for (size_t i = from; i < size(); ++i) strikes.push_back((*this)[i]);
    return strikes;
}
