// The warning in words and colours, the same for the page, the JSON, the
// alarm command and the console's title.
#pragma once

#include <string>

#include "report/stream/warning.h"
#include "report/figures/wording.h"

const char* WarningStateName(WarningState state); // "clear", "caution", "warning", "countdown"
const char* WarningColour(WarningState state);
// "strike 7 km SW at 17:31", "cell 2 expected within 10 km at about 17:52";
// worded at now, a cell late for its forecast "cell 2 expected at 17:52, not
// yet within 10 km", and a time not of today's day with its date; an early
// all clear's "cell 3 moving away NE, 18 km, last strike within 10 km 14 min ago".
std::string ReasonText(const ThreatReason& reason, const WarningSettings& settings, const Units& units,
                       int64_t now = INT64_MIN, int64_t today = 0);
// What the state now stands on: in a warning, a strike within the warning
// distance while it holds the warning, else the threat now (a cell's
// forecast), else the latest; in the countdown the threat it counts from;
// in a caution the threat now. Not the period's reason at its start.
ThreatReason PresentReason(const WarningFigures& warning);
// What to do and until when:
// "Warning: go indoors now. Lightning 7 km SW at 17:31. Stay in until 18:01 at the earliest."
// "Stay indoors until 18:01, in 12 min, if nothing strikes within 10 km. Last lightning 7 km SW at 17:31."
// "Caution: a storm 24 km S; watch for the next update."
// "All clear since 18:05: you may go out."
// "All clear since 17:49: you may go out. Cell 3 moving away NE, 18 km, last strike within 10 km 14 min ago."
std::string WarningBanner(const WarningFigures& warning, const Units& units);
// The state in a few words for a tab or window title, read at a glance
// among others: "WARNING 7 km - Corvane", "STAY IN 12 min - Corvane",
// "Caution 24 km - Corvane", "All clear - Corvane".
std::string WarningTitle(const WarningFigures& warning, const Units& units);
// When the banner next changes by the clock alone, after w.now: the
// countdown's start, each of its minutes, the all clear; INT64_MAX when only
// a strike can change it.
int64_t BannerChangesAt(const WarningFigures& warning);
