/*
 * Turns strikes into a warning and a caution. Add queues the strikes that may matter, and At takes
 * them off the queue up to its moment, judging each for a warning once and then keeping it in a
 * sliding window for the caution. Strikes and looks must come in time order, since both queues are
 * trimmed by time from the front. WarnsFromEdge and BringsCompany judge a strike by the state At
 * has left.
 */
#include "report/stream/strike_threat.h"

#include <cmath>

#include "report/stream/warning_tuning.h"

namespace {

ThreatReason FromStrike(const Strike& s)
{
    return {ThreatSource::Strike, s.time, s.bearingDeg, s.distanceKm, 0};
}

bool IsGround(const Strike& s)
{
    return s.type == StrikeType::PositiveCG || s.type == StrikeType::NegativeCG;
}

// Whether a discharge is company for a lone flash: near enough, soon enough after it.
bool CompanyFor(const Strike& flash, const Strike& s)
{
    return s.distanceKm <= FLASH_COMPANY_KM && s.time - flash.time <= FLASH_COMPANY_SECONDS;
}

} // namespace

double ChanceWithin(double readKm, double limitKm)
{
    // Read = true * (1 + scatter * z): within the limit when z >= (read / limit - 1) / scatter.
    const double z = (readKm / limitKm - 1) / DISTANCE_SCATTER;
    // A strike read right at the limit gives z = 0 and a chance of one half.
    return NormalAbove(z);
}

LikelyWithin::LikelyWithin(double limitKm, double chance) : limitKm_(limitKm), chance_(chance)
{
    auto within = [limitKm, chance](double readKm) { return ChanceWithin(readKm, limitKm) >= chance; };
    // Without an edge there the chance is asked every time.
    if (within(0) && !within(100 * limitKm)) band_ = EdgeBandOf(within, 0, 100 * limitKm);
}

bool LikelyWithin::operator()(double readKm) const
{
    // Outside the band the distance alone decides. The default band runs from minus to plus
    // infinity, so neither test passes and the chance is worked out.
    if (readKm < band_.low) return true;
    if (readKm > band_.high) return false;
    return ChanceWithin(readKm, limitKm_) >= chance_;
}

StrikeThreat::StrikeThreat(const WarningSettings& settings)
    : settings_(settings), withinCaution_(settings.cautionKm), withinWarning_(settings.warningKm),
      withinEdge_(settings.warningKm, EDGE_STRIKE_CHANCE)
{
}

void StrikeThreat::Add(const Strike& strike)
{
    if (strike.type == StrikeType::Noise) return;
    if (!withinCaution_(strike.distanceKm)) return;
    unseen_.push_back(strike);
}

bool StrikeThreat::WarnsFromEdge(const Strike& s) const
{
    // Zero means no strike within yet. With 1800 clear seconds and the last one within at 10000,
    // an edge strike counts before 11800.
    return IsGround(s) && lastWithinAt_ > 0 && s.time < lastWithinAt_ + settings_.clearSeconds &&
           withinEdge_(s.distanceKm) && !withinWarning_(s.distanceKm);
}

bool StrikeThreat::BringsCompany(const Strike& s) const
{
    return loneFlash_ && s.type != StrikeType::Noise && CompanyFor(*loneFlash_, s);
}

Threat StrikeThreat::At(int64_t now, bool inForce)
{
    Threat threat;
    for (; !unseen_.empty() && unseen_.front().time <= now; unseen_.pop_front()) {
        const Strike& s = unseen_.front();
        const bool company = s.distanceKm <= FLASH_COMPANY_KM;
        // An outdated flash goes first, so that the strike in hand cannot wake it.
        if (loneFlash_ && s.time - loneFlash_->time > FLASH_COMPANY_SECONDS) loneFlash_.reset();
        // A lone flash that company followed warns after all, from when it fell.
        if (loneFlash_ && CompanyFor(*loneFlash_, s)) threat.warning = FromStrike(*loneFlash_), loneFlash_.reset();
        // The latest new one within: the all clear counts from it.
        if (withinWarning_(s.distanceKm)) {
            lastWithinAt_ = s.time;
            // A cloud flash warns at once if a warning is in force or company fell shortly before
            // it; otherwise it waits as the lone flash.
            if (inForce || IsGround(s) || lastCompanyAt_ >= s.time - FLASH_COMPANY_SECONDS)
                threat.warning = FromStrike(s);
            else
                loneFlash_ = s;
        } else if (!inForce && WarnsFromEdge(s)) {
            threat.warning = FromStrike(s);
        }
        // Set after the test above, or a near flash would count as its own company.
        if (company) lastCompanyAt_ = s.time;
        while (!nearest_.empty() && nearest_.back().distanceKm >= s.distanceKm) nearest_.pop_back();
        // Distances 12, 8, 10 leave 8, 10; a 9 then leaves 8, 9, and once 8 is too old, 9 is the
        // nearest. Of equals the later stays, as it lasts longer.
        nearest_.push_back(s);
    }
    while (!nearest_.empty() && nearest_.front().time <= now - settings_.clearSeconds) nearest_.pop_front();
    if (!nearest_.empty()) {
        threat.nearestKm = nearest_.front().distanceKm;
        threat.caution = FromStrike(nearest_.front());
    }
    return threat;
}
