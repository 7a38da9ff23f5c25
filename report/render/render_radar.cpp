#include "report/render/render_radar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "report/figures/warning_text.h"
#include "report/render/render_svg.h"

std::array<WarningRing, 2> WarningRings(const WarningSettings& settings)
{
    return {{{WarningState::Warning, settings.warningKm, "warning"},
             {WarningState::Caution, settings.cautionKm, "caution"}}};
}

namespace {

void AddRings(std::string& svg, double range, const Units& units)
{
    Append(svg, "<circle cx=\"%d\" cy=\"%d\" r=\"%d\" fill=\"%s\"/>", RADAR_CENTRE, RADAR_CENTRE, RADAR_RADIUS + 6,
           BACKGROUND);
    Append(svg, "<g stroke=\"%s\" stroke-opacity=\"0.45\"><path d=\"M%d %dv%dM%d %dh%d\"/></g>", RING_COLOUR,
           RADAR_CENTRE, RADAR_CENTRE - RADAR_RADIUS, 2 * RADAR_RADIUS, RADAR_CENTRE - RADAR_RADIUS, RADAR_CENTRE,
           2 * RADAR_RADIUS);
    Append(svg, "<g fill=\"none\" stroke=\"%s\" stroke-width=\"1.5\">", RING_COLOUR);
    for (int ring = 1; ring <= 4; ++ring)
        Append(svg, "<circle cx=\"%d\" cy=\"%d\" r=\"%.1f\"/>", RADAR_CENTRE, RADAR_CENTRE, RADAR_RADIUS * ring / 4.0);
    svg += "</g>";
    // Baselines low enough for the larger text of a narrow screen (no renderer's
    // baseline alignment is needed).
    Append(svg, "<g fill=\"%s\" font-size=\"12\">", TEXT_COLOUR);
    for (int ring = 1; ring <= 4; ++ring)
        Append(svg, "<text x=\"%.1f\" y=\"%.1f\">%g %s</text>", RADAR_CENTRE + 4.0,
               RADAR_CENTRE - RADAR_RADIUS * ring / 4.0 + 17, range * ring / 4, units.DistanceName());
    svg += "</g>";
    Append(svg, "<g fill=\"%s\" font-size=\"16\" font-weight=\"bold\" text-anchor=\"middle\">", TEXT_COLOUR);
    Append(svg, "<text x=\"%d\" y=\"%d\">N</text><text x=\"%d\" y=\"%d\">S</text>", RADAR_CENTRE,
           RADAR_CENTRE - RADAR_RADIUS - 10, RADAR_CENTRE, RADAR_CENTRE + RADAR_RADIUS + 24);
    Append(svg, "<text x=\"%d\" y=\"%d\">E</text><text x=\"%d\" y=\"%d\">W</text>", RADAR_CENTRE + RADAR_RADIUS + 17,
           RADAR_CENTRE + 6, RADAR_CENTRE - RADAR_RADIUS - 17, RADAR_CENTRE + 6);
    svg += "</g>";
    Append(svg, "<rect x=\"%d\" y=\"%d\" width=\"6\" height=\"6\" fill=\"none\" stroke=\"%s\"/>", RADAR_CENTRE - 3,
           RADAR_CENTRE - 3, TEXT_COLOUR);
}

// The warning and caution distances, dashed in their states' colours.
void AddWarningRings(std::string& svg, const ReportFigures& f, double range, const Units& units)
{
    if (!f.warning.shown) return;
    for (const WarningRing& ring : WarningRings(f.warning.settings)) {
        const double r = units.Distance(ring.km) / range * RADAR_RADIUS;
        if (r > RADAR_RADIUS) continue;
        Append(svg, "<circle class=\"%s-ring\" cx=\"%d\" cy=\"%d\" r=\"%.1f\" fill=\"none\" stroke=\"%s\" "
                    "stroke-width=\"2.5\" stroke-dasharray=\"8 5\"/>",
               ring.name, RADAR_CENTRE, RADAR_CENTRE, r, WarningColour(ring.state));
    }
}

// The strikes too many for marks, as squares brighter where more fell.
void AddDensity(std::string& svg, const RadarFigures& radar)
{
    if (radar.density.empty()) return;
    const int most = *std::max_element(radar.density.begin(), radar.density.end());
    if (most == 0) return;
    svg += "<g fill=\"#9fb4c8\">";
    for (int cy = 0; cy < DENSITY_CELLS; ++cy)
        for (int cx = 0; cx < DENSITY_CELLS; ++cx) {
            const int n = radar.density[static_cast<size_t>(cy * DENSITY_CELLS + cx)];
            if (n == 0) continue;
            const double opacity = 0.12 + 0.6 * std::log1p(n) / std::log1p(most);
            Append(svg, "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill-opacity=\"%.2f\"/>",
                   cx * DENSITY_CELL_PX, cy * DENSITY_CELL_PX, DENSITY_CELL_PX, DENSITY_CELL_PX, opacity);
        }
    svg += "</g>";
}

void AddMarks(std::string& svg, const ReportFigures& f, const RadarFigures& radar, const Units& units)
{
    Append(svg, "<g fill=\"none\" stroke-width=\"%g\">", MARK_STROKE_WIDTH);
    for (size_t k = 0; k < radar.marked.size(); ++k) {
        const Strike s = f.strikes[radar.marked[k]];
        AddMark(svg, s.type, StrikePixel(s, units, radar.range), AGE_COLOURS[radar.markAge[k]]);
    }
    svg += "</g>";
}

// On a narrow screen the page's style sets the pictures' text larger (it is
// drawn smaller there); labels keep apart at that size, in the radar's units.
constexpr double LARGEST_LABEL_PX = 20, LARGEST_LABEL_CHAR = 12.5;

struct Box {
    double left, top, right, bottom;
    bool Overlaps(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

// The ring labels' boxes, which no cell label may cover.
std::vector<Box> RingLabelBoxes()
{
    std::vector<Box> boxes;
    for (int ring = 1; ring <= 4; ++ring) {
        const double baseline = RADAR_CENTRE - RADAR_RADIUS * ring / 4.0 + 17;
        boxes.push_back({RADAR_CENTRE + 2.0, baseline - LARGEST_LABEL_PX, RADAR_CENTRE + 4.0 + 6 * LARGEST_LABEL_CHAR,
                         baseline + 4});
    }
    return boxes;
}

// The nearest of the places around p, farther out ring by ring, where the
// label covers no label drawn before and stays inside the picture.
Pixel LabelPlace(Pixel p, double width, std::vector<Box>& taken)
{
    const double height = LARGEST_LABEL_PX;
    for (double reach = 10; reach < RADAR_SIZE; reach += height) {
        const Pixel offsets[] = {{reach, -reach}, {reach, reach + height}, {-reach - width, -reach},
                                 {-reach - width, reach + height}, {-width / 2, -reach - 4}, {-width / 2, reach + height + 6},
                                 {reach + 4, height / 2}, {-reach - 4 - width, height / 2}};
        for (const Pixel& o : offsets) {
            const Box box = {p.x + o.x, p.y + o.y - height + 4, p.x + o.x + width, p.y + o.y + 4};
            bool free = box.left >= 0 && box.right <= RADAR_SIZE && box.top >= 0 && box.bottom <= RADAR_SIZE;
            for (const Box& t : taken) free = free && !box.Overlaps(t);
            if (!free) continue;
            taken.push_back(box);
            return {box.left, p.y + o.y};
        }
    }
    return {p.x + 10, p.y - 10}; // more labels than the picture holds
}

// Tracks, arrows and ellipses end at the radar's edge.
constexpr const char* RADAR_CLIP_ID = "radar-disc";

// Each cell's trail in its colour with a dark edge, drawn before the arrows
// so that the newest marks do not hide them.
void AddTrails(std::string& svg, const ReportFigures& f, double range, const Units& units)
{
    for (const CellTrack& cell : f.cells) {
        std::string trail;
        for (const CellPlace& place : cell.trail) {
            const Pixel p = RadarPixel(place.bearingDeg, units.Distance(place.distanceKm), range);
            Append(trail, "%s%.1f %.1f", trail.empty() ? "M" : "L", p.x, p.y);
        }
        if (cell.trail.size() < 2) continue;
        // A trail is longer than one element's buffer: its points go in whole.
        svg += "<path d=\"" + trail + "\" stroke=\"" + BACKGROUND + "\" stroke-width=\"5\" stroke-opacity=\"0.8\"/>";
        svg += "<path d=\"" + trail + "\" stroke=\"" + CellColour(cell.number) +
               "\" stroke-width=\"2\" stroke-dasharray=\"4 3\"/>";
    }
}

// An uncertainty ellipse of one sigma, in the radar's pixels.
void AddEllipse(std::string& svg, const CellPlace& place, double range, const Units& units)
{
    const Pixel c = RadarPixel(place.bearingDeg, units.Distance(place.distanceKm), range);
    const double scale = RADAR_RADIUS / range;
    const double rx = std::max(2.0, units.Distance(place.sigmaMajorKm) * scale);
    const double ry = std::max(2.0, units.Distance(place.sigmaMinorKm) * scale);
    // The major axis at its compass bearing, turned from the picture's x axis.
    Append(svg, "<ellipse cx=\"%.1f\" cy=\"%.1f\" rx=\"%.1f\" ry=\"%.1f\" transform=\"rotate(%.1f %.1f %.1f)\"/>", c.x,
           c.y, rx, ry, place.majorBearingDeg - 90, c.x, c.y);
}

// A moving cell's place in half an hour, as an ellipse, and an arrow to it.
void AddForecast(std::string& svg, const CellTrack& cell, double range, const Units& units)
{
    const char* colour = CellColour(cell.number);
    Append(svg, "<g fill=\"%s\" fill-opacity=\"0.15\" stroke=\"%s\" stroke-width=\"1.5\" stroke-dasharray=\"5 3\">",
           colour, colour);
    AddEllipse(svg, cell.farForecast, range, units);
    svg += "</g>";
    const Pixel p = RadarPixel(cell.bearingDeg, units.Distance(cell.distanceKm), range);
    const Pixel tip = RadarPixel(cell.farForecast.bearingDeg, units.Distance(cell.farForecast.distanceKm), range);
    double ux = tip.x - p.x, uy = tip.y - p.y;
    const double length = std::hypot(ux, uy);
    if (length < 1) return;
    ux /= length, uy /= length;
    for (const auto& [stroke, width] : {std::pair{BACKGROUND, 6.0}, std::pair{colour, 2.5}})
        Append(svg, "<path d=\"M%.1f %.1fL%.1f %.1f\" stroke=\"%s\" stroke-width=\"%.1f\"/>", p.x, p.y, tip.x, tip.y,
               stroke, width);
    Append(svg, "<path d=\"M%.1f %.1fL%.1f %.1fL%.1f %.1fz\" fill=\"%s\" stroke=\"%s\"/>", tip.x + ux * 4,
           tip.y + uy * 4, tip.x - ux * 7 - uy * 5, tip.y - uy * 7 + ux * 5, tip.x - ux * 7 + uy * 5,
           tip.y - uy * 7 - ux * 5, colour, BACKGROUND);
}

// Each cell on the radar as a dot where it is, and its label where it
// covers no other.
void AddCellDots(std::string& svg, const ReportFigures& f, double range, const Units& units)
{
    std::vector<Box> taken = RingLabelBoxes();
    Append(svg, "<g font-size=\"13\" font-weight=\"bold\">");
    for (const CellTrack& cell : f.cells) {
        // A cell beyond the outer ring is in the table only.
        if (units.Distance(cell.distanceKm) > range) continue;
        const char* colour = CellColour(cell.number);
        const Pixel p = RadarPixel(cell.bearingDeg, units.Distance(cell.distanceKm), range);
        Append(svg, "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"5\" fill=\"%s\" stroke=\"%s\" stroke-width=\"2\"%s/>", p.x,
               p.y, cell.ended ? BACKGROUND : colour, cell.ended ? colour : BACKGROUND,
               cell.trend == Trend::Stationary ? " stroke-dasharray=\"3 2\"" : "");
        char label[32];
        std::snprintf(label, sizeof label, "Cell %d", cell.number);
        const double width = LARGEST_LABEL_CHAR * static_cast<double>(std::strlen(label));
        const Pixel at = LabelPlace(p, width, taken);
        Append(svg, "<text class=\"cell-label\" x=\"%.1f\" y=\"%.1f\" fill=\"%s\" stroke=\"%s\" stroke-width=\"3\" "
                    "paint-order=\"stroke\">%s</text>",
               at.x, at.y, colour, BACKGROUND, label);
    }
    svg += "</g>";
}

void AddCells(std::string& svg, const ReportFigures& f, double range, const Units& units)
{
    Append(svg, "<clipPath id=\"%s\"><circle cx=\"%d\" cy=\"%d\" r=\"%d\"/></clipPath>", RADAR_CLIP_ID, RADAR_CENTRE,
           RADAR_CENTRE, RADAR_RADIUS);
    Append(svg, "<g fill=\"none\" stroke-linecap=\"round\" stroke-linejoin=\"round\" clip-path=\"url(#%s)\">",
           RADAR_CLIP_ID);
    AddTrails(svg, f, range, units);
    for (const CellTrack& cell : f.cells)
        if (cell.trend != Trend::Stationary && !cell.ended) AddForecast(svg, cell, range, units);
    svg += "</g>";
    AddCellDots(svg, f, range, units);
}

} // namespace

Radar DrawRadar(const ReportFigures& f, const RadarFigures& radar, const Units& units)
{
    const double range = radar.range;
    std::string svg = OpenSvg(RADAR_SIZE, RADAR_SIZE, "radar", "Radar of the strikes by bearing and distance");
    AddRings(svg, range, units);
    AddWarningRings(svg, f, range, units);
    AddDensity(svg, radar);
    AddMarks(svg, f, radar, units);
    AddCells(svg, f, range, units);
    return {svg + "</svg>", range, static_cast<int64_t>(radar.marked.size()), radar.shaded, radar.beyond};
}
