#include "report/strike_threat.h"

#include <algorithm>
#include <cmath>

namespace {

ThreatReason FromStrike(const Strike& s)
{
    return {ThreatSource::Strike, s.time, s.bearingDeg, s.distanceKm, 0};
}

} // namespace

double ChanceWithin(double readKm, double limitKm)
{
    // Read = true * (1 + scatter * z): within the limit when z >= (read / limit - 1) / scatter.
    const double z = (readKm / limitKm - 1) / DISTANCE_SCATTER;
    return 0.5 * std::erfc(z / std::sqrt(2.0));
}

void StrikeThreat::Add(const Strike& strike)
{
    if (strike.type == StrikeType::Noise) return;
    if (ChanceWithin(strike.distanceKm, settings_.cautionKm) < STRIKE_CHANCE) return;
    recent_.push_back(strike);
    ++unseen_;
}

Threat StrikeThreat::At(int64_t now)
{
    while (recent_.size() > unseen_ && recent_.front().time <= now - settings_.clearSeconds) recent_.pop_front();
    Threat threat;
    size_t i = 0;
    const size_t firstUnseen = recent_.size() - unseen_;
    for (; i < recent_.size() && recent_[i].time <= now; ++i) {
        const Strike& s = recent_[i];
        if (s.time <= now - settings_.clearSeconds) continue;
        if (threat.nearestKm < 0 || s.distanceKm < threat.nearestKm) {
            threat.nearestKm = s.distanceKm;
            threat.caution = FromStrike(s);
        }
        // The latest new one within: the all clear counts from it.
        if (i >= firstUnseen && ChanceWithin(s.distanceKm, settings_.warningKm) >= STRIKE_CHANCE)
            threat.warning = FromStrike(s);
    }
    unseen_ = recent_.size() - std::max(i, firstUnseen);
    return threat;
}
