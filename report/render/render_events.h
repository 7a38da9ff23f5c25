// The served report's event stream, as server-sent events: a "report" event
// for each new report, a "warning" event for each change of the warning's
// state. Each names the report's number, so that a page can tell whether it
// already shows that report.
#pragma once

#include <cstdint>
#include <string>

#include "report/figures/figures.h"

// data: {"version":N,"state":S}, S null when the report shows no warning.
std::string ReportEvent(int64_t version, const WarningFigures& warning);
// data: {"version":N,"previous_state":P, and the warning's fields now}.
std::string WarningEvent(int64_t version, const WarningFigures& now, WarningState previous);
// Sent first on a new stream: how soon a dropped stream is to try again.
std::string RetryEvent(int64_t milliseconds);
// A comment line, which keeps an idle stream open and finds a gone client.
extern const char* const KEEP_ALIVE_EVENT;
