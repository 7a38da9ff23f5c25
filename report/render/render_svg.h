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

// A cell's colour, by its number: its track, arrow, label and row alike.
const char* CellColour(int number);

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
// A warning state's band on the charts, and its distance's ring on the radar, for the legends.
std::string BandSwatch(WarningState state);
std::string RingSwatch(WarningState state);
std::string RateSvg(const ReportFigures& figures);
std::string NearestSvg(const ReportFigures& figures, const Units& units);
