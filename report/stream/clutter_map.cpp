#include "report/stream/clutter_map.h"

#include <algorithm>

void ClutterMap::Age(int64_t end)
{
    while (!strikes_.empty() && strikes_.front().time <= end - CLUTTER_SECONDS) {
        const int ring = RingOf(strikes_.front().position);
        --counts_[ring][SectorOf(strikes_.front().position)];
        current_[ring] = false;
        strikes_.pop_front();
    }
    for (int ring = 0; ring < CLUTTER_RINGS; ++ring) {
        // Most rings keep their counts from one frame to the next.
        if (current_[ring]) continue;
        current_[ring] = true;
        int counts[CLUTTER_SECTORS];
        std::copy(counts_[ring], counts_[ring] + CLUTTER_SECTORS, counts);
        std::nth_element(counts, counts + CLUTTER_SECTORS / 2, counts + CLUTTER_SECTORS);
        const double inner = ring * CLUTTER_RING_KM, outer = inner + CLUTTER_RING_KM;
        const double area = PI * (outer * outer - inner * inner);
        // At least one strike a ring over the while: no ring is taken as quite empty.
        const double strikes = std::max(1.0, static_cast<double>(counts[CLUTTER_SECTORS / 2]) * CLUTTER_SECTORS);
        density_[ring] = strikes / area / (static_cast<double>(CLUTTER_SECONDS) / 60);
    }
}
