// The report's figures as JSON, for other programs; distances in km.
#pragma once

#include <string>
#include <vector>

#include "report/figures/figures.h"
#include "report/figures/radar_figures.h"

// radar: in km.
std::string ReportJson(const ReportFigures& figures, const RadarFigures& radar, const std::vector<std::string>& files);
inline std::string ReportJson(const ReportFigures& figures, const std::vector<std::string>& files)
{
    return ReportJson(figures, RadarOf(figures, Units{}), files);
}

// text as a JSON string, quoted; the characters of alsoEscaped written as
// \u escapes as well.
std::string JsonString(const std::string& text, const char* alsoEscaped = "");

// The warning's state now as JSON fields, without the braces: "state", "at",
// "since", "in_force_since", "all_clear_at", "nearest_km", "reason", "text", "title",
// "settings". The report's "warning" holds them and its history.
std::string WarningNowFields(const WarningFigures& warning);
