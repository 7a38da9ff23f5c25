// The radar as inline SVG: the strikes by bearing and distance, the warning's
// rings, and the cells with their tracks, forecasts and labels.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "report/figures/figures.h"
#include "report/figures/radar_figures.h"
#include "report/figures/wording.h"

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

// The radar's dashed rings, for the picture and its legend alike.
struct WarningRing {
    WarningState state;
    double km;
    const char* name; // "warning": the warning distance
};
std::array<WarningRing, 2> WarningRings(const WarningSettings& settings);
