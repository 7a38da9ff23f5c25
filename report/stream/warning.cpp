#include "report/stream/warning.h"

#include <algorithm>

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
        // A strike counts from when it fell; a cell's forecast from its latest
        // discharge, as the 30-minute rule counts from the last lightning
        // (a cell warns only while striking lately), never before the threat
        // it follows. As of now, on the tuning seeds, the all clear came 1.4
        // / 0.6 minutes later (median / mean) for no fewer failures to warn.
        next.latest = threat.warning;
        if (threat.warning.source == ThreatSource::Cell)
            next.latest.at = std::max(previous.InForce() ? previous.latest.at : 0, std::min(now, threat.warning.struckAt));
        return next;
    }
    if (previous.InForce()) {
        // A threat seen gone ends the warning past its own shorter hold; the clear time is the longest wait.
        const bool gone = settings.earlyClear && threat.gone.source == ThreatSource::Gone &&
                          now >= previous.latest.at + GONE_HOLD_SECONDS;
        if (previous.state == WarningState::Warning && now < previous.latest.at + WARNING_HOLD_SECONDS &&
            now < previous.AllClearAt(settings) && !gone)
            return previous;
        const bool early = gone && now < previous.AllClearAt(settings);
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
