/*
 * Turns a strike's true place into the whole units of a record, with random errors added.
 */
#include "tools/gate_feed/detector.h"

#include <cmath>

DetectorReading ReadStrike(Vec2 truePlace, DetectorErrors errors, const std::function<double()>& normal)
{
    const double distance = DistanceOf(truePlace) * (1 + normal() * errors.distanceFraction);
    const double bearing = BearingOf(truePlace) + normal() * errors.bearingDegrees;
    // The remainder is taken after rounding: 359.97 degrees rounds to 3600 tenths, which becomes
    // 0.
    return {static_cast<int32_t>(std::lround(std::fmod(bearing + 720, 360) * 10) % 3600),
            static_cast<int32_t>(std::lround(std::fmax(1, distance)))};
}
