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

std::string ReasonText(const ThreatReason& r, const WarningSettings& settings, const Units& units, int64_t now,
                       int64_t today)
{
    const std::string where = DistanceText(r.distanceKm, units) + " " + CompassPoint(r.bearingDeg);
    const std::string at = ClockText(r.at, today);
    if (r.source == ThreatSource::Strike) return "strike " + where + " at " + at;
    if (r.source != ThreatSource::Cell) return "";
    const std::string cell = "cell " + std::to_string(r.cell), within = DistanceText(settings.warningKm, units);
    // A minute late at least: the forecast's own minute is not yet late.
    if (now != INT64_MIN && now >= r.at + 60) return cell + " expected at " + at + ", not yet within " + within;
    return cell + " expected within " + within + " at about " + at;
}

namespace {

int64_t MinutesLeft(int64_t seconds)
{
    return (std::max<int64_t>(seconds, 1) + 59) / 60;
}

// "in 12 min", rounded up: the all clear never comes sooner than it says.
std::string MinutesLeftText(int64_t seconds)
{
    return "in " + std::to_string(MinutesLeft(seconds)) + " min";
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
                    ClockText(shown.at, w.today);
        else
            text += (counting ? "last " : "") + ReasonText(shown, s, units, w.now, w.today);
        if (!counting && shown.source == ThreatSource::Cell && shown.at > w.now)
            text += ", " + FromNowText(shown.at - w.now);
        const int64_t clearAt = state.AllClearAt(s);
        text += ". All clear at " + ClockText(clearAt, w.today);
        if (counting) text += ", " + MinutesLeftText(clearAt - w.now) + ",";
        return text + " if nothing strikes within " + within + ".";
    }
    case WarningState::Caution: {
        const ThreatReason r = PresentReason(w);
        std::string text = "Caution: " + ReasonText(r, s, units, w.now, w.today);
        if (r.source == ThreatSource::Cell && r.at > w.now) text += ", " + FromNowText(r.at - w.now);
        return text + ".";
    }
    case WarningState::Clear:
        break;
    }
    if (state.clearedAt > 0) return "All clear since " + ClockText(state.clearedAt, w.today) + ".";
    return "All clear: no lightning within " + DistanceText(s.cautionKm, units) + ".";
}

int64_t BannerChangesAt(const WarningFigures& w)
{
    const Warning& state = w.state;
    if (!state.InForce()) return INT64_MAX;
    const int64_t clearAt = state.AllClearAt(w.settings);
    if (state.state == WarningState::Warning)
        return std::max(w.now + 1, std::min(state.latest.at + WARNING_HOLD_SECONDS, clearAt));
    // The minutes left tick down a minute before the all clear, and so on back.
    return std::max(w.now + 1, clearAt - 60 * (MinutesLeft(clearAt - w.now) - 1));
}
