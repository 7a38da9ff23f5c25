// The report's pictures as inline SVG: the radar, the strike rate by type,
// and the nearest strike over time.
#pragma once

#include <cstddef>
#include <string>

#include "report/figures.h"
#include "report/wording.h"

// The radar's geometry: the station at the centre, the outer ring's radius.
constexpr int RADAR_SIZE = 640;
constexpr int RADAR_CENTRE = RADAR_SIZE / 2;
constexpr int RADAR_RADIUS = 290;
// Marks for the newest strikes; the older ones are shaded squares by count.
constexpr size_t MAX_MARKS = 3000;
constexpr int DENSITY_CELL_PX = 10;

constexpr int AGE_CLASSES = 6;
extern const char* const AGE_COLOURS[AGE_CLASSES];      // newest first
extern const char* const TYPE_COLOURS[DISCHARGE_TYPES]; // by StrikeType
constexpr const char* RING_COLOUR = "#5b7590";

// The radar's outer ring, in the report's unit: 20, 40, 60, 100 ... 1000,
// out to this share of the strikes and every cell; farther ones are left out.
constexpr size_t RANGE_SHARE_PERCENT = 99;
double RadarRange(const ReportFigures& figures, const Units& units);
// The time the age classes divide: from the oldest strike shown to now.
int64_t AgeSpanSeconds(const ReportFigures& figures);
// The age class of a strike at time t: 0 newest.
int AgeClass(const ReportFigures& figures, int64_t t);

struct Radar {
    std::string svg;
    double range;                 // the outer ring, in the report's unit
    int64_t marked, shaded, beyond; // strikes drawn as marks, as squares, not at all
};
Radar DrawRadar(const ReportFigures& figures, const Units& units);
// A type's mark as a small picture of its own, for the legend.
std::string MarkIcon(StrikeType type);
std::string RateSvg(const ReportFigures& figures);
std::string NearestSvg(const ReportFigures& figures, const Units& units);
