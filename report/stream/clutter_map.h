// How thick lone strikes fall around the station: the strikes of no
// confirmed cell over the last CLUTTER_SECONDS, counted in rings cut into
// sectors, each ring's density that of its median sector, so that a cell not
// yet confirmed, in a few sectors, does not count as clutter.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>

#include "report/base/plane.h"
#include "report/stream/tracker_tuning.h"

// Asked at every strike: inline.
class ClutterMap {
public:
    void Add(int64_t time, Vec2 at)
    {
        strikes_.push_back({time, at});
        const int ring = RingOf(at);
        ++counts_[ring][SectorOf(at)];
        current_[ring] = false;
    }
    // The strikes of CLUTTER_SECONDS before end leave; the densities are as of end.
    void Age(int64_t end);
    // Lone strikes a km^2 a minute at a place, as of the last Age.
    double Density(Vec2 at) const { return density_[RingOf(at)]; }
    bool Empty() const { return strikes_.empty(); }

private:
    static int RingOf(Vec2 at)
    {
        return std::min(CLUTTER_RINGS - 1, static_cast<int>(Length(at) / CLUTTER_RING_KM));
    }
    static int SectorOf(Vec2 at)
    {
        return std::min(CLUTTER_SECTORS - 1, static_cast<int>(BearingOf(at) / 360 * CLUTTER_SECTORS));
    }

    struct Counted {
        int64_t time;
        Vec2 position;
    };
    std::deque<Counted> strikes_;
    int counts_[CLUTTER_RINGS][CLUTTER_SECTORS] = {};
    double density_[CLUTTER_RINGS] = {};
    bool current_[CLUTTER_RINGS] = {}; // a ring's density is as its counts are now
};
