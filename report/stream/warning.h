// The lightning warning: go in before the first near strike, and know when
// it is safe again. Pure: the threat at a moment, the settings and the
// previous state give the next state.
#pragma once

#include <cstdint>
#include <vector>


enum class WarningState { Clear, Caution, Warning, Countdown };

// In kilometres and seconds; the options convert from the report's units.
struct WarningSettings {
    double warningKm = 10;
    double cautionKm = 30;
    int64_t leadSeconds = 30 * 60;  // a cell forecast into the warning distance this soon: caution
    int64_t clearSeconds = 30 * 60; // nothing at warning level this long: all clear
    // The all clear before the clear time where the cell that made the threat
    // is seen gone (the clear time stays the longest wait); false: always the
    // clear time. On the tuning seeds no more ground strikes fell in the area
    // after such an all clear than after the 10 km alert's.
    bool earlyClear = true;
};

// A tracked cell forecast into the warning distance this soon warns, not
// only cautions: about the time it takes to get people in.
constexpr int64_t CELL_WARNING_SECONDS = 25 * 60;

// A warning stands as such this long after its latest threat, however many
// strikes follow, unless its threat is seen gone; then the countdown shows,
// to the all clear.
constexpr int64_t WARNING_HOLD_SECONDS = 10 * 60;
// A threat seen gone ends the warning no sooner than this after its latest
// threat, within the hold or after (on the tuning seeds the whole hold kept
// the all clear 0.5 / 0.9 minutes later, median / mean, for one failure to
// warn fewer; 5 minutes, 0.2 / 0.4 sooner, two more).
constexpr int64_t GONE_HOLD_SECONDS = 7 * 60;

// What raised a state: a strike, or a tracked cell expected within the
// warning distance; or what ended a warning before its clear time: the cell
// that made it gone (moving away, beyond the distance, nothing near lately).
enum class ThreatSource { None, Strike, Cell, Gone };
struct ThreatReason {
    ThreatSource source = ThreatSource::None;
    int64_t at = 0;         // the strike's time, when the cell is expected within the warning distance, or when it was seen gone
    double bearingDeg = 0;  // the strike as read, or the cell where it is now
    double distanceKm = 0;
    int cell = 0;           // the cell's id
    int64_t lastNearAt = 0; // gone: the latest discharge likely within the warning distance; 0: none
    int64_t struckAt = 0;   // cell: its latest discharge
    bool operator==(const ThreatReason&) const = default;
};

// What threatens at a moment: at warning level, at caution level (either
// source None when nothing does), and the nearest discharge read lately;
// and whether the threat of the warning in force is seen gone (source Gone).
struct Threat {
    ThreatReason warning;
    ThreatReason caution;
    double nearestKm = -1; // negative: none within the clear time
    ThreatReason gone;
};

struct Warning {
    WarningState state = WarningState::Clear;
    int64_t since = 0;       // the start of this state's period
    ThreatReason reason;     // what raised it, at its start
    int64_t warnedSince = 0; // the start of the warning in force (through its countdown)
    ThreatReason latest;     // the latest threat at warning level; the all clear counts from it
    ThreatReason lastStrike; // the latest strike at warning level in the warning in force, if any
    int64_t clearedAt = 0;   // the last all clear; 0: none yet
    ThreatReason clearedBy;  // source Gone when the last all clear came before its clear time
    bool InForce() const { return state == WarningState::Warning || state == WarningState::Countdown; }
    int64_t AllClearAt(const WarningSettings& settings) const { return latest.at + settings.clearSeconds; }
    bool operator==(const Warning&) const = default;
};

// One state's stretch of the warning's history.
struct WarningPeriod {
    int64_t start, end; // end: the next period's start, or the last moment looked at
    WarningState state;
    ThreatReason reason; // at its start
};

// What a report shows of the warning: the state at its moment, the threat
// then, and the history over the span.
struct WarningFigures {
    bool shown = false;
    int64_t now = 0; // the moment looked at
    // The midnight of the reader's day (the clock's), 0 when not known: a
    // time of another day is given with its date.
    int64_t today = 0;
    WarningSettings settings;
    Warning state;
    Threat threat;
    std::vector<WarningPeriod> periods; // within the span
};

Warning Next(const Warning& previous, const Threat& threat, int64_t now, const WarningSettings& settings);
