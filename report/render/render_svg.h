// What the report's pictures (inline SVG) are drawn with: their colours, an
// element at a time, a strike's mark; and the legends' small pictures.
#pragma once

#include <string>

#include "report/figures/radar_figures.h"
#include "report/stream/warning.h"

extern const char* const AGE_COLOURS[AGE_CLASSES];      // newest first
extern const char* const TYPE_COLOURS[DISCHARGE_TYPES]; // by StrikeType
constexpr const char* RING_COLOUR = "#5b7590";
constexpr const char* TEXT_COLOUR = "#d0d8e2";
constexpr const char* BACKGROUND = "#0e1a27";
// The warning's bands on the charts, and their swatches.
constexpr double BAND_OPACITY = 0.3;

// A cell's colour, by its number: its track, arrow, label and row alike.
const char* CellColour(int number);

// Appends one short printf-style piece; every number of the pictures goes
// through here.
void Append(std::string& svg, const char* format, ...);
// A picture's opening tag; kind: "radar" or "chart", for the page's style.
std::string OpenSvg(int width, int height, const char* kind, const char* label);
// A strike's mark at p, its shape by type; inside a group of no fill and
// MARK_STROKE_WIDTH.
void AddMark(std::string& svg, StrikeType type, Pixel p, const char* colour);
constexpr double MARK_STROKE_WIDTH = 1.6;

// A type's mark as a small picture of its own, for the legend.
std::string MarkIcon(StrikeType type);
// A warning state's band on the charts, and its distance's ring on the radar, for the legends.
std::string BandSwatch(WarningState state);
std::string RingSwatch(WarningState state);
