// How thick lone strikes fall around the station: the strikes of no
// confirmed cell over the last CLUTTER_SECONDS, counted in rings cut into
// sectors, each ring's density that of its median sector, so that a cell not
// yet confirmed, in a few sectors, does not count as clutter.
#pragma once

#include <cstdint>
#include <deque>

#include "report/base/plane.h"
#include "report/stream/tracker_tuning.h"

class ClutterMap {
public:
    void Add(int64_t time, Vec2 at);
    // The strikes of CLUTTER_SECONDS before end leave; the densities are as of end.
    void Age(int64_t end);
    // Lone strikes a km^2 a minute at a place, as of the last Age.
    double Density(Vec2 at) const;
    bool Empty() const { return strikes_.empty(); }

private:
    struct Counted {
        int64_t time;
        Vec2 position;
    };
    std::deque<Counted> strikes_;
    int counts_[CLUTTER_RINGS][CLUTTER_SECTORS] = {};
    double density_[CLUTTER_RINGS] = {};
    bool current_[CLUTTER_RINGS] = {}; // a ring's density is as its counts are now
};
