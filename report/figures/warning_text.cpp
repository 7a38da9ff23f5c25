#include "report/figures/warning_text.h"

#include <algorithm>

const char* WarningStateName(WarningState state)
{
    static const char* const NAMES[] = {"clear", "caution", "warning", "countdown"};
    return NAMES[static_cast<int>(state)];
}

const char* WarningColour(WarningState state)
{
    // Green, amber, red; the countdown is still a warning, a lighter red.
    static const char* const COLOURS[] = {"#2e9e4f", "#e0a800", "#d7263d", "#ef6f3c"};
    return COLOURS[static_cast<int>(state)];
}

std::string ReasonText(const ThreatReason& r, const WarningSettings& settings, const Units& units)
{
    const std::string where = DistanceText(r.distanceKm, units) + " " + CompassPoint(r.bearingDeg);
    if (r.source == ThreatSource::Strike) return "strike " + where + " at " + ClockText(r.at);
    if (r.source == ThreatSource::Cell)
        return "cell " + std::to_string(r.cell) + " expected within " + DistanceText(settings.warningKm, units) +
               " at about " + ClockText(r.at);
    if (r.source == ThreatSource::Gone) {
        std::string text = "cell " + std::to_string(r.cell) + " moving away " + CompassPoint(r.bearingDeg) + ", " +
                           DistanceText(r.distanceKm, units) + ", ";
        const std::string within = " within " + DistanceText(settings.warningKm, units);
        if (r.lastNearAt <= 0) return text + "no strike" + within;
        return text + "last strike" + within + " " + std::to_string((r.at - r.lastNearAt) / 60) + " min ago";
    }
    return "";
}

namespace {

// "in 12 min", rounded up: the all clear never comes sooner than it says.
std::string MinutesLeftText(int64_t seconds)
{
    return "in " + std::to_string((std::max<int64_t>(seconds, 1) + 59) / 60) + " min";
}

// ": cell 3 moving away NE, 18 km, ..." after an all clear that came before its clear time.
std::string EarlyClearText(const WarningFigures& w, const Units& units)
{
    if (w.state.clearedBy.source != ThreatSource::Gone) return "";
    return ": " + ReasonText(w.state.clearedBy, w.settings, units);
}

} // namespace

ThreatReason PresentReason(const WarningFigures& w)
{
    const Warning& state = w.state;
    switch (state.state) {
    case WarningState::Warning:
        if (state.lastStrike.source == ThreatSource::Strike && w.now < state.lastStrike.at + WARNING_HOLD_SECONDS)
            return state.lastStrike;
        return w.threat.warning.source != ThreatSource::None ? w.threat.warning : state.latest;
    case WarningState::Countdown:
        return state.latest;
    case WarningState::Caution:
        return w.threat.caution.source != ThreatSource::None ? w.threat.caution : state.reason;
    case WarningState::Clear:
        break;
    }
    return {};
}

std::string WarningBanner(const WarningFigures& w, const Units& units)
{
    const WarningSettings& s = w.settings;
    const Warning& state = w.state;
    const std::string within = DistanceText(s.warningKm, units);
    switch (state.state) {
    case WarningState::Warning:
    case WarningState::Countdown: {
        const bool counting = state.state == WarningState::Countdown;
        const ThreatReason shown = PresentReason(w);
        std::string text = "Warning: ";
        if (counting && shown.source == ThreatSource::Cell)
            text += "cell " + std::to_string(shown.cell) + " last forecast within " + within + " at " +
                    ClockText(shown.at);
        else
            text += (counting ? "last " : "") + ReasonText(shown, s, units);
        if (!counting && shown.source == ThreatSource::Cell && shown.at > w.now)
            text += ", " + FromNowText(shown.at - w.now);
        const int64_t clearAt = state.AllClearAt(s);
        text += ". All clear at " + ClockText(clearAt);
        if (counting) text += ", " + MinutesLeftText(clearAt - w.now) + ",";
        return text + " if nothing strikes within " + within + ".";
    }
    case WarningState::Caution: {
        const ThreatReason r = PresentReason(w);
        std::string text = "Caution: " + ReasonText(r, s, units);
        if (r.source == ThreatSource::Cell && r.at > w.now) text += ", " + FromNowText(r.at - w.now);
        // The caution that followed an early all clear says why it came.
        if (state.since == state.clearedAt && state.clearedBy.source == ThreatSource::Gone)
            text += ". All clear since " + ClockText(state.clearedAt) + EarlyClearText(w, units);
        return text + ".";
    }
    case WarningState::Clear:
        break;
    }
    if (state.clearedAt > 0) return "All clear since " + ClockText(state.clearedAt) + EarlyClearText(w, units) + ".";
    return "All clear: no lightning within " + DistanceText(s.cautionKm, units) + ".";
}
