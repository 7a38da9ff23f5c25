#include "report/stream/stream.h"

#include <utility>

#include "log/calendar.h"
#include "report/stream/cell_threat.h"

namespace {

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

Stream::Stream(const WarningSettings& settings)
    : settings_(settings), withinWarning_(settings.warningKm), strikes_(settings), gone_(settings)
{
}

void Stream::MinutesBefore(int64_t t)
{
    if (lastMinute_ == INT64_MIN) lastMinute_ = FloorTo(t, MINUTE_SECONDS) - MINUTE_SECONDS;
    for (int64_t m = lastMinute_ + MINUTE_SECONDS; m < t; m += MINUTE_SECONDS) LookAt(m, true);
}

void Stream::Feed(const Strike& strike)
{
    MinutesBefore(strike.time);
    tracker_.Add(strike);
    strikes_.Add(strike);
    gone_.Add(strike);
    // A discharge near enough to warn does so when it falls, not at the next
    // minute; so do the company that lets a lone flash warn and a strike just
    // beyond that warns.
    if ((strike.type != StrikeType::Noise && withinWarning_(strike.distanceKm)) || strikes_.BringsCompany(strike) ||
        (!warning_.InForce() && strikes_.WarnsFromEdge(strike)))
        LookAt(strike.time, false);
}

void Stream::AdvanceTo(int64_t t)
{
    tracker_.AdvanceTo(t);
}

void Stream::Tick(int64_t now)
{
    MinutesBefore(now + 1);
    if (lastLook_ != now) LookAt(now, false);
}

void Stream::LookAt(int64_t t, bool wholeMinute)
{
    if (wholeMinute) {
        tracker_.AdvanceTo(t);
        cells_ = tracker_.Places(t);
        cellThreat_ = CellThreat(cells_, t, settings_);
        goneAtMinute_ =
            gone_.Minute(cells_, warning_.InForce() ? warning_.latest : ThreatReason{}, strikes_.LastWithinAt(), t);
        lastMinute_ = t;
    }
    threat_ = Combined(strikes_.At(t, warning_.InForce()), cellThreat_);
    threat_.gone = goneAtMinute_;
    // The scatter of a cell moving away does not hold the warning in force, nor bring back one it ended.
    if (threat_.warning.source == ThreatSource::Strike && gone_.OnlyScatter(threat_.warning, warning_, t))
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

void Stream::StartReport(int64_t t)
{
    tracker_.StartReport();
    if (!periods_.empty()) periods_.erase(periods_.begin(), periods_.end() - 1);
    reportFrom_ = t;
    warningAtReport_ = warning_;
}

bool Stream::GoesOnFrom(const Stream& earlier) const
{
    return warningAtReport_ == earlier.warning_ && !tracker_.ReacquiredUnreported();
}

void Stream::ReportAfter(Stream earlier)
{
    const int64_t own = periods_.empty() ? reportFrom_ : periods_.front().start;
    std::vector<WarningPeriod> periods = std::move(earlier.periods_);
    std::erase_if(periods, [&](const WarningPeriod& p) { return p.start >= own; });
    periods.insert(periods.end(), periods_.begin(), periods_.end());
    periods_ = std::move(periods);
    tracker_.LostBefore(std::move(earlier.tracker_), reportFrom_);
}

WarningFigures Stream::Figures(int64_t from, int64_t to) const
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
