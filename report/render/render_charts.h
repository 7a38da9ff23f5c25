// The report's charts over its time bins as inline SVG: the strike rate by
// type and the nearest strike, each with the warning's bands.
#pragma once

#include <string>

#include "report/figures/figures.h"
#include "report/figures/wording.h"

// The charts' rules for the page's narrow-screen style: their text set
// larger (they are drawn smaller there), and fewer time labels.
std::string ChartNarrowStyle();

std::string RateSvg(const ReportFigures& figures);
std::string NearestSvg(const ReportFigures& figures, const Units& units);
