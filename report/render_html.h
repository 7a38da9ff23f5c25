// The report as one self-contained HTML page: no script, nothing from
// outside, the pictures inline.
#pragma once

#include <string>
#include <vector>

#include "report/figures.h"
#include "report/radar_figures.h"
#include "report/wording.h"

// Text for the page, with &, <, >, " and ' escaped.
std::string EscapeHtml(const std::string& text);

// refreshSeconds > 0: the page reloads itself, for a tab beside Corvane.
std::string ReportHtml(const ReportFigures& figures, const RadarFigures& radar, const Units& units,
                       const std::vector<std::string>& files, double refreshSeconds);
inline std::string ReportHtml(const ReportFigures& figures, const Units& units, const std::vector<std::string>& files,
                              double refreshSeconds)
{
    return ReportHtml(figures, RadarOf(figures, units), units, files, refreshSeconds);
}
