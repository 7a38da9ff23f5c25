#include "report/stream/warning_history.h"

#include <algorithm>

#include "report/stream/cell_threat.h"

namespace {

constexpr int64_t MINUTE = 60;

int64_t MinuteAtOrBefore(int64_t t)
{
    return (t >= 0 ? t : t - (MINUTE - 1)) / MINUTE * MINUTE;
}

// The strikes' threat and the cells', the nearer or sooner of each level.
Threat Combined(const Threat& strikes, const Threat& cells)
{
    Threat threat = strikes;
    if (threat.warning.source == ThreatSource::None) threat.warning = cells.warning;
    // A cell on its way in says more than lightning somewhere within the caution distance.
    if (cells.caution.source != ThreatSource::None) threat.caution = cells.caution;
    return threat;
}

} // namespace

WarningHistory::WarningHistory(const WarningSettings& settings)
    : settings_(settings), withinWarning_(settings.warningKm), strikes_(settings), gone_(settings)
{
}

void WarningHistory::MinutesBefore(int64_t t)
{
    if (lastMinute_ == INT64_MIN) lastMinute_ = MinuteAtOrBefore(t) - MINUTE;
    for (int64_t m = lastMinute_ + MINUTE; m < t; m += MINUTE) LookAt(m, true);
}

void WarningHistory::Feed(const Strike& strike)
{
    MinutesBefore(strike.time);
    tracker_.Add(strike);
    strikes_.Add(strike);
    gone_.Add(strike);
    // A discharge near enough to warn does so when it falls, not at the next minute.
    if (strike.type != StrikeType::Noise && withinWarning_(strike.distanceKm))
        LookAt(strike.time, false);
}

void WarningHistory::AdvanceStreamTo(int64_t t)
{
    tracker_.AdvanceTo(t);
}

void WarningHistory::Tick(int64_t now)
{
    MinutesBefore(now + 1);
    if (lastLook_ != now) LookAt(now, false);
}

void WarningHistory::LookAt(int64_t t, bool wholeMinute)
{
    if (wholeMinute) {
        tracker_.AdvanceTo(t);
        cells_ = tracker_.Places(t);
        cellThreat_ = CellThreat(cells_, t, settings_);
        goneAtMinute_ = gone_.Minute(cells_, warning_.InForce() ? warning_.latest : ThreatReason{}, t);
        lastMinute_ = t;
    }
    threat_ = Combined(strikes_.At(t), cellThreat_);
    threat_.gone = goneAtMinute_;
    // The scatter of a cell moving away does not hold the warning in force (it
    // does raise one: a cell forming near the station looks the same at first).
    if (warning_.InForce() && threat_.warning.source == ThreatSource::Strike && gone_.Departing(threat_.warning))
        threat_.warning = {};
    if (periods_.empty()) warning_.since = t;
    lastLook_ = t;
    const Warning next = Next(warning_, threat_, t, settings_);
    if (periods_.empty() || next.since != warning_.since || next.state != warning_.state) {
        if (!periods_.empty()) periods_.back().end = next.since;
        periods_.push_back({next.since, t, next.state, next.reason});
    } else {
        periods_.back().end = t;
    }
    warning_ = next;
}

WarningHistory::Cut WarningHistory::CutAt(int64_t t) const
{
    return {tracker_.Finished().size(), tracker_.Revived().size(), periods_.empty() ? t : periods_.back().start};
}

bool WarningHistory::KeptSince(const Cut& cut) const
{
    const std::vector<size_t>& revived = tracker_.Revived();
    return std::all_of(revived.begin() + static_cast<long>(cut.revived), revived.end(),
                       [&](size_t at) { return at >= cut.finished; });
}

void WarningHistory::TakeOn(std::vector<CellView> finished, std::vector<WarningPeriod> periods, const Cut& own)
{
    tracker_.TakeOnFinished(std::move(finished), own.finished);
    for (const WarningPeriod& p : periods_)
        if (p.start >= own.periodStart) periods.push_back(p);
    periods_ = std::move(periods);
}

WarningFigures WarningHistory::Figures(int64_t from, int64_t to) const
{
    WarningFigures f;
    f.shown = true;
    f.now = lastLook_;
    f.settings = settings_;
    f.state = warning_;
    f.threat = threat_;
    for (const WarningPeriod& p : periods_) {
        if (p.end < from || p.start > to) continue;
        f.periods.push_back(p);
    }
    return f;
}
