#include "report/stream/edge_band.h"

#include <algorithm>
#include <cmath>

EdgeBand EdgeBandOf(const std::function<bool(double)>& test, double holdsAt, double failsAt)
{
    double holds = holdsAt, fails = failsAt;
    for (int step = 0; step < 200; ++step) {
        const double mid = holds + (fails - holds) / 2;
        if (mid == holds || mid == fails) break;
        (test(mid) ? holds : fails) = mid;
    }
    // Far wider than the rounding of the chance, far narrower than any number it is asked of.
    constexpr double MARGIN = 1e-9;
    const double margin = MARGIN * std::max({std::fabs(holds), std::fabs(fails), 1.0});
    return {std::min(holds, fails) - margin, std::max(holds, fails) + margin};
}
