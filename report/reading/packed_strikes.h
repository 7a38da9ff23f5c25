// Strikes kept in 13 bytes rather than a Strike's 24: the time as seconds
// from the list's first strike, the type apart from the place. A strike
// comes back exactly as it went in; a year of logs holds twelve million.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "report/reading/strikes.h"

class PackedStrikes {
public:
    PackedStrikes() = default;
    explicit PackedStrikes(std::span<const Strike> strikes);

    size_t size() const { return places_.size(); }
    bool empty() const { return places_.empty(); }
    Strike operator[](size_t i) const
    {
        const Place& p = places_[i];
        return {base_ + p.time, p.bearingDeg, p.distanceKm, static_cast<StrikeType>(types_[i])};
    }
    Strike front() const { return (*this)[0]; }
    Strike back() const { return (*this)[size() - 1]; }
    int64_t TimeAt(size_t i) const { return base_ + places_[i].time; }

    // Throws std::out_of_range for a strike more than 68 years from the first
    // (no log holds such: its strikes lie within a day of its own).
    void push_back(const Strike& strike);
    void Append(const PackedStrikes& more);
    void reserve(size_t n);
    void Truncate(size_t n);       // keeps the first n
    void EraseFirst(size_t n);     // lets the first n go
    // Indices, the list being in time order.
    size_t FirstAtOrAfter(int64_t t) const;
    size_t FirstAfter(int64_t t) const;
    bool InTimeOrder() const;
    std::vector<Strike> Strikes(size_t from = 0) const;

    class Iterator {
    public:
        Iterator(const PackedStrikes* list, size_t i) : list_(list), i_(i) {}
        Strike operator*() const { return (*list_)[i_]; }
        Iterator& operator++() { return ++i_, *this; }
        bool operator!=(const Iterator& other) const { return i_ != other.i_; }

    private:
        const PackedStrikes* list_;
        size_t i_;
    };
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, size()}; }

private:
    struct Place {
        int32_t time; // seconds from base_
        float bearingDeg, distanceKm;
    };
    int64_t base_ = 0;
    std::vector<Place> places_;
    std::vector<uint8_t> types_;
};

// Strikes first to last of a list, as a span is of a vector.
class StrikeView {
public:
    StrikeView() = default;
    StrikeView(const PackedStrikes& list, size_t first, size_t last) : list_(&list), first_(first), last_(last) {}
    explicit StrikeView(const PackedStrikes& list) : StrikeView(list, 0, list.size()) {}

    size_t size() const { return last_ - first_; }
    bool empty() const { return first_ == last_; }
    Strike operator[](size_t i) const { return (*list_)[first_ + i]; }
    Strike front() const { return (*this)[0]; }
    Strike back() const { return (*this)[size() - 1]; }
    PackedStrikes::Iterator begin() const { return {list_, first_}; }
    PackedStrikes::Iterator end() const { return {list_, last_}; }

private:
    const PackedStrikes* list_ = nullptr;
    size_t first_ = 0, last_ = 0;
};
