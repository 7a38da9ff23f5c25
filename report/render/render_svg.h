// The report's pictures as inline SVG: the radar, the strike rate by type,
// and the nearest strike over time.
#pragma once

#include <cstddef>
#include <string>

#include "report/figures/figures.h"
#include "report/figures/radar_figures.h"
#include "report/figures/wording.h"

extern const char* const AGE_COLOURS[AGE_CLASSES];      // newest first
extern const char* const TYPE_COLOURS[DISCHARGE_TYPES]; // by StrikeType
constexpr const char* RING_COLOUR = "#5b7590";

// The cells' tracks: drawn apart from every age colour of the marks.
constexpr const char* TRACK_COLOUR = "#3df5ff";

struct Radar {
    std::string svg;
    double range;                 // the outer ring, in the report's unit
    int64_t marked, shaded, beyond; // strikes drawn as marks, as squares, not at all
};
Radar DrawRadar(const ReportFigures& figures, const RadarFigures& radar, const Units& units);
inline Radar DrawRadar(const ReportFigures& figures, const Units& units)
{
    return DrawRadar(figures, RadarOf(figures, units), units);
}
// A type's mark as a small picture of its own, for the legend.
std::string MarkIcon(StrikeType type);
std::string RateSvg(const ReportFigures& figures);
std::string NearestSvg(const ReportFigures& figures, const Units& units);
