// The page's own alert, one small script: the tab's title carries the
// warning's state, and once someone has clicked the page, a warning that
// begins sounds a short alarm and shows a notification where the browser
// permits one. A page that reloads calls it on each load; a page updated in
// place calls corvaneAlert(state, title, text) after each update.
#pragma once

#include <string>

#include "report/figures/figures.h"
#include "report/figures/wording.h"

// The script that defines corvaneAlert, for the page's head.
extern const char* const PAGE_ALERT_SCRIPT;
// The call for this warning, as a script element; empty when none is shown.
std::string PageAlertCall(const WarningFigures& warning, const Units& units);
// text as a JavaScript string literal that may stand inside an HTML script element.
std::string ScriptString(const std::string& text);
