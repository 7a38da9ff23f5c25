// The warning in words and colours, the same for the page, the JSON, the
// alarm command and the console's title.
#pragma once

#include <string>

#include "report/stream/warning.h"
#include "report/figures/wording.h"

const char* WarningStateName(WarningState state); // "clear", "caution", "warning", "countdown"
const char* WarningColour(WarningState state);
// "strike 7 km SW at 17:31", "cell 2 expected within 10 km at about 17:52",
// "cell 3 moving away NE, 18 km, last strike within 10 km 14 min ago" (an early all clear's)
std::string ReasonText(const ThreatReason& reason, const WarningSettings& settings, const Units& units);
// What the state now stands on: in a warning, a strike within the warning
// distance while it holds the warning, else the threat now (a cell's
// forecast), else the latest; in the countdown the threat it counts from;
// in a caution the threat now. Not the period's reason at its start.
ThreatReason PresentReason(const WarningFigures& warning);
// "Warning: strike 7 km SW at 17:31. All clear at 18:01 if nothing strikes within 10 km."
// "Caution: cell 2 expected within 10 km at about 17:52, in 14 min." "All clear since 18:05."
// "All clear since 17:49: cell 3 moving away NE, 18 km, last strike within 10 km 14 min ago."
std::string WarningBanner(const WarningFigures& warning, const Units& units);
