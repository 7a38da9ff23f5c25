// How a single-station detector misreads a strike: the distance, judged from
// signal strength, off by a share of itself; the bearing, from its antennas,
// off by some degrees. The one model of it for gate-feed's storms, its
// seasons and the tests' storms, each with its own scatter.
#pragma once

#include <cstdint>
#include <functional>

#include "report/base/plane.h"

struct DetectorErrors {
    double distanceFraction; // one standard deviation, a share of the distance
    double bearingDegrees;   // one standard deviation
};

// As the gate records it: tenths of a degree from 0 to 3599, whole
// kilometres from 1 on.
struct DetectorReading {
    int32_t direction10;
    int32_t distanceKm;
};

// The reading of a strike that fell at truePlace; normal gives standard
// normal draws, the distance's first, then the bearing's.
DetectorReading ReadStrike(Vec2 truePlace, DetectorErrors errors, const std::function<double()>& normal);
