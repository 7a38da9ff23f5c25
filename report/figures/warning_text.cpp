/*
 * Puts the state of the warning into words: a banner, a short title and the reasons inside them.
 * Both banner and title take their reason from PresentReason and their minutes from the same
 * rounding, so they agree with each other. Nothing is kept between calls: the texts follow from
 * the figures and their now, and BannerChangesAt tells when they are next due to change.
 */
#include "report/figures/warning_text.h"

#include <algorithm>
#include <cctype>

// The names are picked by the state's numeric value, so their order must follow the enumeration's,
// as must that of the colours below.
const char* WarningStateName(WarningState state)
{
    static const char* const NAMES[] = {"clear", "caution", "warning", "countdown"};
    return NAMES[static_cast<int>(state)];
}

const char* WarningColour(WarningState state)
{
    // Green, amber, red; the countdown, still a warning, in violet: set apart from
    // the caution's amber at a glance (and by the colour-blind), its white
    // text as readable as the warning's.
    static const char* const COLOURS[] = {"#1e7a3c", "#e0a800", "#d7263d", "#8a3ccf"};
    return COLOURS[static_cast<int>(state)];
}

namespace {

std::string WhereText(const ThreatReason& r, const Units& units)
{
    return DistanceText(r.distanceKm, units) + " " + CompassPoint(r.bearingDeg);
}

// Rounds up and gives at least 1, also for a time already past: 61 s are 2 minutes, 60 s are 1,
// and so are 0 s.
int64_t MinutesLeft(int64_t seconds)
{
    return (std::max<int64_t>(seconds, 1) + 59) / 60;
}

// "in 12 min", rounded up: the all clear never comes sooner than it says.
std::string MinutesLeftText(int64_t seconds)
{
    return "in " + std::to_string(MinutesLeft(seconds)) + " min";
}

// "Lightning 7 km SW at 17:31", "Cell 2 expected within 10 km at about 17:52, in 14 min"
std::string ThreatText(const ThreatReason& r, const WarningFigures& w, const Units& units)
{
    if (r.source == ThreatSource::Strike)
        return "Lightning " + WhereText(r, units) + " at " + ClockText(r.at, w.today);
    std::string text = ReasonText(r, w.settings, units, w.now, w.today);
    // The cast to unsigned char is needed because toupper is undefined for negative values.
    // ReasonText is empty for a reason without a source, hence the test.
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    // Only a forecast still ahead gets the time from now; one that is late is already worded as
    // such by ReasonText.
    if (r.source == ThreatSource::Cell && r.at > w.now) text += ", " + FromNowText(r.at - w.now);
    return text;
}

// " Cell 3 moving away NE, 18 km, ..." after an all clear that came before its clear time.
std::string EarlyClearText(const WarningFigures& w, const Units& units)
{
    if (w.state.clearedBy.source != ThreatSource::Gone) return "";
    return " " + ThreatText(w.state.clearedBy, w, units) + ".";
}

} // namespace

// Gives a phrase in lower case to be set into a sentence, empty when the reason has no source. A
// now of INT64_MIN means that lateness is not judged, so a cell is then worded as still expected.
std::string ReasonText(const ThreatReason& r, const WarningSettings& settings, const Units& units, int64_t now,
                       int64_t today)
{
    const std::string at = ClockText(r.at, today);
    if (r.source == ThreatSource::Strike) return "strike " + WhereText(r, units) + " at " + at;
    if (r.source == ThreatSource::Gone) {
        const std::string text = "cell " + std::to_string(r.cell) + " moving away " + CompassPoint(r.bearingDeg) +
                                 ", " + DistanceText(r.distanceKm, units) + ", ";
        const std::string within = " within " + DistanceText(settings.warningKm, units);
        if (r.lastNearAt <= 0) return text + "no strike" + within;
        // Whole minutes, rounded down: 1199 s are told as 19 min. They count back from the
        // reason's own time, not from now, so the text stays the same as time passes.
        return text + "last strike" + within + " " + std::to_string((r.at - r.lastNearAt) / 60) + " min ago";
    }
    if (r.source != ThreatSource::Cell) return "";
    const std::string cell = "cell " + std::to_string(r.cell), within = DistanceText(settings.warningKm, units);
    // A minute late at least: the forecast's own minute is not yet late.
    if (now != INT64_MIN && now >= r.at + 60) return cell + " expected at " + at + ", not yet within " + within;
    return cell + " expected within " + within + " at about " + at;
}

// Picks the one reason to show. In a warning a strike comes first while it is younger than
// WARNING_HOLD_SECONDS; after that the present threat, or the state's latest reason if there is
// none. A countdown shows the latest reason, and a caution the present threat before the one it
// began with. When clear, the reason is empty.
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
        return "Warning: go indoors now. " + ThreatText(PresentReason(w), w, units) + ". Stay in until " +
               ClockText(state.AllClearAt(s), w.today) + " at the earliest.";
    case WarningState::Countdown: {
        const ThreatReason last = PresentReason(w);
        const int64_t clearAt = state.AllClearAt(s);
        std::string text = "Stay indoors until " + ClockText(clearAt, w.today) + ", " +
                           MinutesLeftText(clearAt - w.now) + ", if nothing strikes within " + within + ". ";
        // A countdown may follow a forecast that no strike bore out, so a cell is named as
        // forecast and not as lightning.
        if (last.source == ThreatSource::Cell)
            return text + "Cell " + std::to_string(last.cell) + " last forecast within " + within + " at " +
                   ClockText(last.at, w.today) + ".";
        return text + "Last lightning " + WhereText(last, units) + " at " + ClockText(last.at, w.today) + ".";
    }
    case WarningState::Caution: {
        const ThreatReason r = PresentReason(w);
        const std::string threat = r.source == ThreatSource::Strike
                                       ? "a storm " + WhereText(r, units)
                                       : ReasonText(r, s, units, w.now, w.today) +
                                             (r.at > w.now ? ", " + FromNowText(r.at - w.now) : "");
        return "Caution: " + threat + "; watch for the next update." +
               // The caution that followed an early all clear says why it came.
               (state.since == state.clearedAt && state.clearedBy.source == ThreatSource::Gone
                    ? " All clear since " + ClockText(state.clearedAt, w.today) + ": " +
                          ReasonText(state.clearedBy, s, units) + "."
                    : "");
    }
    case WarningState::Clear:
        break;
    }
    // A clearedAt of 0 means no all clear has been given yet, so the text speaks of the caution
    // distance and not of a time.
    if (state.clearedAt > 0)
        return "All clear since " + ClockText(state.clearedAt, w.today) + ": you may go out." + EarlyClearText(w, units);
    return "All clear: no lightning within " + DistanceText(s.cautionKm, units) + ".";
}

std::string WarningTitle(const WarningFigures& w, const Units& units)
{
    const ThreatReason r = PresentReason(w);
    // Empty and unused when the state is clear; a strike is told by its distance alone, to keep
    // the title short.
    const std::string what = r.source == ThreatSource::Cell ? "cell " + std::to_string(r.cell)
                                                            : DistanceText(r.distanceKm, units);
    std::string head;
    switch (w.state.state) {
    case WarningState::Warning: head = "WARNING " + what; break;
    case WarningState::Countdown:
        head = "STAY IN " + std::to_string(MinutesLeft(w.state.AllClearAt(w.settings) - w.now)) + " min";
        break;
    case WarningState::Caution: head = "Caution " + what; break;
    case WarningState::Clear: head = "All clear"; break;
    }
    return head + " - Corvane";
}

// The next time at which the banner's wording is due to change, at least a second after now so
// that a caller waiting for it always moves on. INT64_MAX means that time alone changes nothing
// here.
int64_t BannerChangesAt(const WarningFigures& w)
{
    const Warning& state = w.state;
    if (!state.InForce()) return INT64_MAX;
    const int64_t clearAt = state.AllClearAt(w.settings);
    // A warning is due when the hold after its latest reason runs out, or at the all clear if that
    // comes sooner.
    if (state.state == WarningState::Warning)
        return std::max(w.now + 1, std::min(state.latest.at + WARNING_HOLD_SECONDS, clearAt));
    // The minutes left tick down a minute before the all clear, and so on back.
    return std::max(w.now + 1, clearAt - 60 * (MinutesLeft(clearAt - w.now) - 1));
}
