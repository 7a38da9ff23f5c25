#include "report/strike_threat.h"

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

LikelyWithin::LikelyWithin(double limitKm) : limitKm_(limitKm)
{
    auto within = [limitKm](double readKm) { return ChanceWithin(readKm, limitKm) >= STRIKE_CHANCE; };
    double in = 0, out = 100 * limitKm;
    if (!within(in) || within(out)) return; // no edge there: the function answers every time
    for (int step = 0; step < 200 && in < out; ++step) {
        const double mid = in + (out - in) / 2;
        if (mid <= in || mid >= out) break;
        (within(mid) ? in : out) = mid;
    }
    // Far wider than the function's rounding, far narrower than a strike's distance is read to.
    constexpr double MARGIN = 1e-9;
    surelyKm_ = in * (1 - MARGIN);
    neverKm_ = out * (1 + MARGIN);
}

bool LikelyWithin::operator()(double readKm) const
{
    if (readKm < surelyKm_) return true;
    if (readKm > neverKm_) return false;
    return ChanceWithin(readKm, limitKm_) >= STRIKE_CHANCE;
}

StrikeThreat::StrikeThreat(const WarningSettings& settings)
    : settings_(settings), withinCaution_(settings.cautionKm), withinWarning_(settings.warningKm)
{
}

void StrikeThreat::Add(const Strike& strike)
{
    if (strike.type == StrikeType::Noise) return;
    if (!withinCaution_(strike.distanceKm)) return;
    unseen_.push_back(strike);
}

Threat StrikeThreat::At(int64_t now)
{
    Threat threat;
    for (; !unseen_.empty() && unseen_.front().time <= now; unseen_.pop_front()) {
        const Strike& s = unseen_.front();
        // The latest new one within: the all clear counts from it.
        if (withinWarning_(s.distanceKm)) threat.warning = FromStrike(s);
        while (!nearest_.empty() && nearest_.back().distanceKm >= s.distanceKm) nearest_.pop_back();
        nearest_.push_back(s);
    }
    while (!nearest_.empty() && nearest_.front().time <= now - settings_.clearSeconds) nearest_.pop_front();
    if (!nearest_.empty()) {
        threat.nearestKm = nearest_.front().distanceKm;
        threat.caution = FromStrike(nearest_.front());
    }
    return threat;
}
