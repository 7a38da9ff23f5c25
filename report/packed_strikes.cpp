/*
 * Stores strikes compactly, as two parallel vectors with times held as 32-bit offsets from the
 * first strike's time. Every change must touch both vectors alike, or places and types no longer
 * match. The searches by time need the strikes in time order, which push_back does not enforce and
 * InTimeOrder can check.
 */
#include "report/packed_strikes.h"

#include <limits>
#include <stdexcept>

PackedStrikes::PackedStrikes(std::span<const Strike> strikes)
{
    reserve(strikes.size());
    for (const Strike& s : strikes) push_back(s);
}

void PackedStrikes::push_back(const Strike& s)
{
    if (empty()) base_ = s.time;
    const int64_t offset = s.time - base_;
    // 32 bits of seconds reach about 68 years either side of base_. The check comes before both
    // vectors grow, so a refused strike leaves them unchanged.
    if (offset < std::numeric_limits<int32_t>::min() || offset > std::numeric_limits<int32_t>::max())
        throw std::out_of_range("logs whose strikes lie more than 68 years apart: report on them apart");
    places_.push_back({static_cast<int32_t>(offset), s.bearingDeg, s.distanceKm});
    types_.push_back(static_cast<uint8_t>(s.type));
}

void PackedStrikes::Append(const PackedStrikes& more)
{
    for (size_t i = 0; i < more.size(); ++i) push_back(more[i]);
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
    // base_ stays as it was, so the remaining offsets still give the right times.
    places_.erase(places_.begin(), places_.begin() + static_cast<long>(n));
    types_.erase(types_.begin(), types_.begin() + static_cast<long>(n));
}

size_t PackedStrikes::FirstAtOrAfter(int64_t t) const
{
    // Binary search: for times 10, 20, 20, 30 and t = 20 it returns 1, and size() when all are
    // earlier.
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
    // The largest t has no t + 1 without overflow, and nothing can come after it.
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
    // from must not exceed size(), or the unsigned subtraction wraps.
    strikes.reserve(size() - from);
    for (size_t i = from; i < size(); ++i) strikes.push_back((*this)[i]);
    return strikes;
}
