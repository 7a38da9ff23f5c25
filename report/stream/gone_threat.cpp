#include "report/stream/gone_threat.h"

#include <cmath>

#include "log/calendar.h"
#include "report/stream/cell_threat.h"
#include "report/stream/sigmas.h"
#include "report/stream/tracker.h"
#include "report/stream/warning_tuning.h"

namespace {

// The uncertainty of where a discharge of the cell at t is read: its place's and the scatter of its distance.
Mat2 ReadCov(const CellView& cell, int64_t t)
{
    const double hours = Hours(t - cell.positionAt);
    Mat2 cov = cell.positionCov + StrikeScatter(PlaceAt(cell, t));
    if (cell.moving) cov = cov + (hours * hours) * cell.velocityCov;
    return cov;
}

// How many sigmas a discharge read at place at t lies off the cell, read with the scatter of the cell's distance.
double SigmasOff(const CellView& cell, Vec2 place, int64_t t)
{
    return std::sqrt(Sigmas2(place - PlaceAt(cell, t), ReadCov(cell, t)));
}

// Whether the discharges read around the cell lately (within the tracker's
// gate) lie about its tracked place, not all nearer the station: where they
// do, the track has lost the cell, and its scatter excuses nothing.
bool FitsItsStrikes(const CellView& cell, const std::deque<Strike>& around, std::size_t count)
{
    double nearer = 0; // the sum of their distances' offsets from the cell's, in sigmas
    int read = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Strike& s = around[i];
        const Vec2 place = PlaneOfLogged(s.bearingDeg, s.distanceKm);
        const Vec2 at = PlaceAt(cell, s.time);
        const Mat2 cov = ReadCov(cell, s.time);
        if (std::sqrt(Sigmas2(place - at, cov)) > GATE_SIGMAS) continue;
        const Vec2 out = Outward(at);
        nearer += Dot(place - at, out) / std::sqrt(VarianceAlong(cov, out));
        ++read;
    }
    return read == 0 || nearer / std::sqrt(read) >= -GONE_FIT_SIGMAS;
}

bool MovingAway(const CellView& cell, int64_t now, double sigmas)
{
    if (!cell.moving) return false;
    const Vec2 out = Outward(PlaceAt(cell, now));
    const double sigma = std::sqrt(std::fmax(VarianceAlong(cell.velocityCov, out), 0));
    return Dot(cell.velocity, out) - sigmas * sigma >= GONE_RECEDING_KMH;
}

bool Beyond(const CellView& cell, int64_t now, double km, double sigmas)
{
    const Vec2 place = PlaceAt(cell, now);
    const double sigma = std::sqrt(std::fmax(VarianceAlong(cell.positionCov, Outward(place)), 0));
    return DistanceOf(place) - sigmas * sigma >= km;
}

bool Gone(const CellView& cell, int64_t now, const WarningSettings& settings)
{
    return MovingAway(cell, now, GONE_SIGMAS) && Beyond(cell, now, settings.warningKm, GONE_SIGMAS);
}

// Surer still, and beyond its own lightning's reach: a strike read near may be its scatter.
bool GoneFarEnoughToScatter(const CellView& cell, int64_t now, const WarningSettings& settings)
{
    return MovingAway(cell, now, GONE_SCATTER_SIGMAS) &&
           Beyond(cell, now, settings.warningKm + CELL_REACH_KM, GONE_SCATTER_SIGMAS);
}

// The cell that made the threat: the one forecast, or the one that explains the strike best.
const CellView* Maker(const std::vector<CellView>& cells, const ThreatReason& latest)
{
    const Vec2 place = PlaneOf(latest.bearingDeg, latest.distanceKm);
    const CellView* maker = nullptr;
    double best = latest.source == ThreatSource::Strike ? GATE_SIGMAS : INFINITY;
    for (const CellView& cell : cells) {
        if (latest.source == ThreatSource::Cell && CellNumber(cell.id) != latest.cell) continue;
        const double off = latest.source == ThreatSource::Cell ? DistanceOf(PlaceAt(cell, latest.at) - place)
                                                               : SigmasOff(cell, place, latest.at);
        if (off < best) best = off, maker = &cell;
    }
    return maker;
}

// Whether another cell could come within reach of the warning distance in
// the clear time: a moving one by its forecast track, as a threat is
// (CELL_CHANCE); a standing one, whose track is not known, drifting as fast
// as a standing cell may, with GONE_STANDING_SIGMAS of its place.
bool MayComeWithin(const CellView& cell, int64_t now, const WarningSettings& settings)
{
    if (BeyondReachFor(cell, now, settings.clearSeconds, settings)) return false;
    if (cell.moving) {
        for (int64_t t = now; t <= now + settings.clearSeconds; t += CELL_FORECAST_STEP_SECONDS)
            if (CellChanceWithin(cell, t, settings.warningKm) >= CELL_CHANCE) return true;
        return false;
    }
    const double wander = GONE_STANDING_SIGMAS * std::sqrt(cell.positionCov.ee + cell.positionCov.nn) +
                          STATIONARY_KMH * Hours(now + settings.clearSeconds - cell.positionAt);
    return DistanceOf(cell.position) - wander <= settings.warningKm + CELL_REACH_KM;
}

bool ExplainedByACell(const std::vector<CellView>& cells, Vec2 place, int64_t t)
{
    for (const CellView& cell : cells)
        if (SigmasOff(cell, place, t) <= GONE_OWN_SIGMAS) return true;
    return false;
}

} // namespace

GoneThreat::GoneThreat(const WarningSettings& settings) : settings_(settings), withinWarning_(settings.warningKm) {}

void GoneThreat::Add(const Strike& strike)
{
    if (strike.type == StrikeType::Noise) return;
    if (strike.distanceKm <= GONE_FORMING_KM) recent_.push_back(strike);
    around_.push_back(strike);
    while (!recent_.empty() && recent_.front().time <= strike.time - GONE_QUIET_SECONDS) recent_.pop_front();
}

// How many of the cell's discharges of the last GONE_QUIET_SECONDS its rate
// gives read within the warning distance by the scatter alone, at most.
double GoneThreat::ScatterAllowed(const CellView& cell) const
{
    const Vec2 place = PlaceAt(cell, cell.positionAt);
    const double distance = DistanceOf(place);
    const double radialSigma = std::sqrt(VarianceAlong(StrikeScatter(place), Outward(place)));
    const double expected = cell.ratePerMinute * static_cast<double>(GONE_QUIET_SECONDS) / 60 *
                            NormalBelow((settings_.warningKm - distance) / radialSigma);
    return expected + GONE_SCATTER_MARGIN_SIGMAS * std::sqrt(expected) + 1;
}

bool GoneThreat::Explains(const CellView& cell, const ThreatReason& strike) const
{
    return strike.distanceKm >= settings_.warningKm * GONE_OWN_NEAREST_SHARE &&
           SigmasOff(cell, PlaneOf(strike.bearingDeg, strike.distanceKm), strike.at) <= GONE_OWN_SIGMAS;
}

// Asked only where a cell's scatter may excuse a strike: weighing every
// departing cell against all strikes of the last minutes each minute cost
// the report as much again as all else.
bool GoneThreat::FitsAt(std::size_t departing) const
{
    if (fits_.size() != departing_.size()) fits_.assign(departing_.size(), -1);
    if (fits_[departing] < 0) fits_[departing] = FitsItsStrikes(departing_[departing], around_, aroundAtMinute_);
    return fits_[departing] == 1;
}

bool GoneThreat::Departing(const ThreatReason& strike, int cell) const
{
    for (std::size_t i = 0; i < departing_.size(); ++i) {
        const CellView& c = departing_[i];
        if ((cell != 0 && CellNumber(c.id) != cell) || !Explains(c, strike) || !FitsAt(i)) continue;
        int read = 0;
        for (const Strike& s : recent_)
            read += withinWarning_(s.distanceKm) &&
                    Explains(c, {ThreatSource::Strike, s.time, s.bearingDeg, s.distanceKm, 0, 0});
        if (read <= ScatterAllowed(c)) return true;
    }
    return false;
}

bool GoneThreat::OnlyScatter(const ThreatReason& strike, const Warning& warning, int64_t now) const
{
    if (warning.InForce()) return Departing(strike);
    const bool endedEarly =
        warning.clearedBy.source == ThreatSource::Gone && now < warning.clearedAt + settings_.clearSeconds;
    return endedEarly && Departing(strike, warning.clearedBy.cell);
}

bool GoneThreat::SeenGoing(int id) const
{
    for (const auto& [seen, at] : seenGoing_)
        if (seen == id) return true;
    return false;
}

ThreatReason GoneThreat::Minute(const std::vector<CellView>& cells, const ThreatReason& latest, int64_t lastNearAt,
                                int64_t now)
{
    while (!recent_.empty() && recent_.front().time <= now - GONE_QUIET_SECONDS) recent_.pop_front();
    while (!around_.empty() && around_.front().time <= now - GONE_QUIET_SECONDS) around_.pop_front();
    departing_.clear();
    fits_.clear();
    while (!seenGoing_.empty() && seenGoing_.front().second <= now - settings_.clearSeconds) seenGoing_.pop_front();
    for (const CellView& cell : cells) {
        if (!Gone(cell, now, settings_)) continue;
        if (GoneFarEnoughToScatter(cell, now, settings_)) departing_.push_back(cell);
        if (!cell.ended && now - cell.last <= GONE_ACTIVE_SECONDS && !SeenGoing(cell.id))
            seenGoing_.push_back({cell.id, now});
    }
    aroundAtMinute_ = around_.size();
    blockers_ = 0;
    if (latest.source == ThreatSource::None) return {};
    const CellView* maker = Maker(cells, latest);
    blockers_ = BlockersOf(cells, maker, now);
    if (blockers_ != 0) return {};
    // Seen gone at every minute since goneSince_, as the same cell.
    if (steadyCell_ != maker->id || now - lastGoneAt_ > MINUTE_SECONDS) steadyCell_ = maker->id, goneSince_ = now;
    lastGoneAt_ = now;
    if (now - goneSince_ < GONE_STEADY_SECONDS) {
        blockers_ = GONE_NOT_STEADY;
        return {};
    }
    const Vec2 place = PlaceAt(*maker, now);
    return {ThreatSource::Gone, now, BearingOf(place), DistanceOf(place), CellNumber(maker->id), lastNearAt};
}

unsigned GoneThreat::BlockersOf(const std::vector<CellView>& cells, const CellView* maker, int64_t now) const
{
    unsigned blockers = 0;
    // A cell standing, or only quiet (not seen moving away while it struck), cannot be seen to go.
    if (maker == nullptr) blockers |= GONE_NO_MAKER;
    if (maker != nullptr && !MovingAway(*maker, now, GONE_SIGMAS)) blockers |= GONE_MAKER_NOT_AWAY;
    if (maker != nullptr && !Beyond(*maker, now, settings_.warningKm, GONE_SIGMAS)) blockers |= GONE_MAKER_WITHIN;
    if (maker != nullptr && Gone(*maker, now, settings_) && !SeenGoing(maker->id)) blockers |= GONE_MAKER_QUIET;
    // Each of the rest holds where any cell or strike makes it hold: once
    // found, the others are not weighed (they were most of the warning's cost).
    for (const CellView& cell : cells) {
        if (&cell != maker && !Gone(cell, now, settings_) && MayComeWithin(cell, now, settings_)) {
            blockers |= GONE_OTHER_CELL;
            break;
        }
    }
    for (const Strike& s : recent_) {
        const ThreatReason read{ThreatSource::Strike, s.time, s.bearingDeg, s.distanceKm, 0, 0};
        // Lately within the distance, and not as the scatter of a cell moving away: not gone.
        if (!(blockers & GONE_NEAR_DISCHARGE) && withinWarning_(s.distanceKm) && !Departing(read))
            blockers |= GONE_NEAR_DISCHARGE;
        // Discharges near that no cell explains: a storm still forming.
        if (!(blockers & GONE_UNEXPLAINED) && !ExplainedByACell(cells, PlaneOfLogged(s.bearingDeg, s.distanceKm), s.time))
            blockers |= GONE_UNEXPLAINED;
        if ((blockers & GONE_NEAR_DISCHARGE) && (blockers & GONE_UNEXPLAINED)) break;
    }
    return blockers;
}
