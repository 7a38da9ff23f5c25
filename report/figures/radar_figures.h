// What the radar shows, worked out once for the page and the JSON alike:
// its range, which strikes are marks (and of which age), which are shaded,
// and how many lie beyond.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "report/figures/figures.h"
#include "report/figures/wording.h"

// Marks for the newest strikes; the older ones are shaded squares by count.
constexpr size_t MAX_MARKS = 3000;
constexpr int AGE_CLASSES = 6;
// The radar's outer ring, in the report's unit: 20, 40, 60, 100 ... 1000,
// out to every cell (now and half an hour on) and the nearest strike; with no
// cell, out to this share of the strikes. Farther ones are left out.
constexpr size_t RANGE_SHARE_PERCENT = 99;

// The radar's geometry: the station at the centre, the outer ring's radius;
// the shaded strikes are counted in squares of so many pixels.
constexpr int RADAR_SIZE = 640;
constexpr int RADAR_CENTRE = RADAR_SIZE / 2;
constexpr int RADAR_RADIUS = 290;
constexpr int DENSITY_CELL_PX = 10;
constexpr int DENSITY_CELLS = RADAR_SIZE / DENSITY_CELL_PX; // a row's

struct Pixel {
    double x, y;
};
// Where a place (a distance in the radar's unit) lies on a radar of this range.
Pixel RadarPixel(double bearingDeg, double distance, double range);
// The same for a logged strike, of which there are many (PlaneOfLogged: the same pixel).
Pixel StrikePixel(const Strike& s, const Units& units, double range);

struct RadarFigures {
    double range = 0;             // the outer ring, in the report's unit
    std::vector<size_t> marked;   // indices into the figures' strikes, oldest first
    std::vector<int> markAge;     // each mark's age class, 0 newest
    size_t shadedBefore = 0;      // the strikes on the radar before this index are shaded
    int64_t shaded = 0;           // so many, drawn as squares by count
    std::vector<int> density;     // the shaded strikes in each square, rows from the top (none: no strike shaded)
    int64_t beyond = 0;           // not drawn at all
    int64_t ageSpan = 1;          // seconds (AgeSpanSeconds): class k is k..k+1 of AGE_CLASSES of it, back from now
};

double RadarRange(const ReportFigures& figures, const Units& units);
// Whether a strike is drawn on a radar of this range (a discharge within it).
bool OnRadar(const Strike& strike, double range, const Units& units);
// The time the age classes divide: from the oldest strike shown to now.
int64_t AgeSpanSeconds(const ReportFigures& figures);
// The age class of a strike at time t: 0 newest.
int AgeClass(const ReportFigures& figures, int64_t t);
RadarFigures RadarOf(const ReportFigures& figures, const Units& units);
