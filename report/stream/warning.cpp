#include "report/stream/warning.h"

namespace {

Warning Enter(const Warning& previous, WarningState state, const ThreatReason& reason, int64_t now)
{
    Warning next = previous;
    if (next.state != state) {
        next.state = state;
        next.since = now;
        next.reason = reason;
    }
    return next;
}

} // namespace

Warning Next(const Warning& previous, const Threat& threat, int64_t now, const WarningSettings& settings)
{
    if (threat.warning.source != ThreatSource::None) {
        Warning next = Enter(previous, WarningState::Warning, threat.warning, now);
        if (!previous.InForce()) next.warnedSince = now, next.lastStrike = {};
        if (threat.warning.source == ThreatSource::Strike) next.lastStrike = threat.warning;
        // A strike counts from when it fell; a cell's forecast holds as of now.
        next.latest = threat.warning;
        if (threat.warning.source == ThreatSource::Cell) next.latest.at = now;
        return next;
    }
    if (previous.InForce()) {
        if (previous.state == WarningState::Warning && now < previous.latest.at + WARNING_HOLD_SECONDS &&
            now < previous.AllClearAt(settings))
            return previous;
        // Past the hold, a threat seen gone ends the countdown; the clear time is the longest wait.
        const bool early = threat.gone.source == ThreatSource::Gone && now < previous.AllClearAt(settings);
        if (now < previous.AllClearAt(settings) && !early)
            return Enter(previous, WarningState::Countdown, previous.latest, now);
        Warning next = previous;
        next.clearedAt = early ? now : previous.AllClearAt(settings);
        next.clearedBy = early ? threat.gone : ThreatReason{};
        const bool caution = threat.caution.source != ThreatSource::None;
        return Enter(next, caution ? WarningState::Caution : WarningState::Clear, early ? threat.gone : threat.caution,
                     next.clearedAt);
    }
    if (threat.caution.source != ThreatSource::None)
        return Enter(previous, WarningState::Caution, threat.caution, now);
    return Enter(previous, WarningState::Clear, {}, now);
}
