#include "report/render/render_svg.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "log/calendar.h"
#include "report/base/plane.h"
#include "report/figures/warning_text.h"

const char* const AGE_COLOURS[AGE_CLASSES] = {"#ffffff", "#ffe14d", "#ff9a1f", "#f0433a", "#c23bb0", "#6a5cff"};
const char* const TYPE_COLOURS[DISCHARGE_TYPES] = {"#e63946", "#f4a261", "#2a9d8f", "#4d8ff0"};

const char* CellColour(int number)
{
    // Light and apart from every age colour of the marks and from each other.
    static const char* const COLOURS[] = {"#3df5ff", "#7dff7a", "#ff8ad8", "#9fb8ff", "#f2e2a0", "#c9a6ff"};
    constexpr int COUNT = sizeof COLOURS / sizeof COLOURS[0];
    return COLOURS[((number - 1) % COUNT + COUNT) % COUNT];
}

namespace {

constexpr const char* TEXT_COLOUR = "#d0d8e2";
constexpr const char* BACKGROUND = "#0e1a27";

// Appends one short printf-style element; every number of the pictures goes
// through here.
void Add(std::string& svg, const char* format, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n > 0) svg.append(buffer, std::min(static_cast<size_t>(n), sizeof buffer - 1));
}

constexpr double MARK_STROKE_WIDTH = 1.6;

// Shapes by type, each known at a glance: + and x for ground strokes,
// a ring and a dot for discharges in the cloud.
void AddMark(std::string& svg, StrikeType type, Pixel p, const char* colour)
{
    switch (type) {
    case StrikeType::PositiveCG:
        Add(svg, "<path d=\"M%.1f %.1fh9M%.1f %.1fv9\" stroke=\"%s\"/>", p.x - 4.5, p.y, p.x, p.y - 4.5, colour);
        break;
    case StrikeType::NegativeCG:
        Add(svg, "<path d=\"M%.1f %.1fl7 7M%.1f %.1fl-7 7\" stroke=\"%s\"/>", p.x - 3.5, p.y - 3.5, p.x + 3.5,
            p.y - 3.5, colour);
        break;
    case StrikeType::PositiveIC:
        Add(svg, "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"4\" fill=\"none\" stroke=\"%s\"/>", p.x, p.y, colour);
        break;
    default:
        Add(svg, "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"2.6\" fill=\"%s\" stroke=\"none\"/>", p.x, p.y, colour);
        break;
    }
}

void AddRings(std::string& svg, double range, const Units& units)
{
    Add(svg, "<circle cx=\"%d\" cy=\"%d\" r=\"%d\" fill=\"%s\"/>", RADAR_CENTRE, RADAR_CENTRE, RADAR_RADIUS + 6,
        BACKGROUND);
    Add(svg, "<g stroke=\"%s\" stroke-opacity=\"0.45\"><path d=\"M%d %dv%dM%d %dh%d\"/></g>", RING_COLOUR,
        RADAR_CENTRE, RADAR_CENTRE - RADAR_RADIUS, 2 * RADAR_RADIUS, RADAR_CENTRE - RADAR_RADIUS, RADAR_CENTRE,
        2 * RADAR_RADIUS);
    Add(svg, "<g fill=\"none\" stroke=\"%s\" stroke-width=\"1.5\">", RING_COLOUR);
    for (int ring = 1; ring <= 4; ++ring)
        Add(svg, "<circle cx=\"%d\" cy=\"%d\" r=\"%.1f\"/>", RADAR_CENTRE, RADAR_CENTRE, RADAR_RADIUS * ring / 4.0);
    svg += "</g>";
    // Baselines low enough for the larger text of a narrow screen (no renderer's
    // baseline alignment is needed).
    Add(svg, "<g fill=\"%s\" font-size=\"12\">", TEXT_COLOUR);
    for (int ring = 1; ring <= 4; ++ring)
        Add(svg, "<text x=\"%.1f\" y=\"%.1f\">%g %s</text>", RADAR_CENTRE + 4.0,
            RADAR_CENTRE - RADAR_RADIUS * ring / 4.0 + 17, range * ring / 4, units.DistanceName());
    svg += "</g>";
    Add(svg, "<g fill=\"%s\" font-size=\"16\" font-weight=\"bold\" text-anchor=\"middle\">", TEXT_COLOUR);
    Add(svg, "<text x=\"%d\" y=\"%d\">N</text><text x=\"%d\" y=\"%d\">S</text>", RADAR_CENTRE,
        RADAR_CENTRE - RADAR_RADIUS - 10, RADAR_CENTRE, RADAR_CENTRE + RADAR_RADIUS + 24);
    Add(svg, "<text x=\"%d\" y=\"%d\">E</text><text x=\"%d\" y=\"%d\">W</text>", RADAR_CENTRE + RADAR_RADIUS + 17,
        RADAR_CENTRE + 6, RADAR_CENTRE - RADAR_RADIUS - 17, RADAR_CENTRE + 6);
    svg += "</g>";
    Add(svg, "<rect x=\"%d\" y=\"%d\" width=\"6\" height=\"6\" fill=\"none\" stroke=\"%s\"/>", RADAR_CENTRE - 3,
        RADAR_CENTRE - 3, TEXT_COLOUR);
}

// The warning and caution distances, dashed in their states' colours.
void AddWarningRings(std::string& svg, const ReportFigures& f, double range, const Units& units)
{
    if (!f.warning.shown) return;
    const struct {
        double km;
        WarningState state;
        const char* name;
    } rings[] = {{f.warning.settings.warningKm, WarningState::Warning, "warning"},
                 {f.warning.settings.cautionKm, WarningState::Caution, "caution"}};
    for (const auto& ring : rings) {
        const double r = units.Distance(ring.km) / range * RADAR_RADIUS;
        if (r > RADAR_RADIUS) continue;
        Add(svg, "<circle class=\"%s-ring\" cx=\"%d\" cy=\"%d\" r=\"%.1f\" fill=\"none\" stroke=\"%s\" "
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
            Add(svg, "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill-opacity=\"%.2f\"/>",
                cx * DENSITY_CELL_PX, cy * DENSITY_CELL_PX, DENSITY_CELL_PX, DENSITY_CELL_PX, opacity);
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

// An uncertainty ellipse of one sigma, in the radar's pixels.
void AddEllipse(std::string& svg, const CellPlace& place, double range, const Units& units)
{
    const Pixel c = RadarPixel(place.bearingDeg, units.Distance(place.distanceKm), range);
    const double scale = RADAR_RADIUS / range;
    const double rx = std::max(2.0, units.Distance(place.sigmaMajorKm) * scale);
    const double ry = std::max(2.0, units.Distance(place.sigmaMinorKm) * scale);
    // The major axis at its compass bearing, turned from the picture's x axis.
    Add(svg, "<ellipse cx=\"%.1f\" cy=\"%.1f\" rx=\"%.1f\" ry=\"%.1f\" transform=\"rotate(%.1f %.1f %.1f)\"/>", c.x,
        c.y, rx, ry, place.majorBearingDeg - 90, c.x, c.y);
}

// Tracks, arrows and ellipses end at the radar's edge.
constexpr const char* RADAR_CLIP_ID = "radar-disc";

void AddCells(std::string& svg, const ReportFigures& f, double range, const Units& units)
{
    Add(svg, "<clipPath id=\"%s\"><circle cx=\"%d\" cy=\"%d\" r=\"%d\"/></clipPath>", RADAR_CLIP_ID, RADAR_CENTRE,
        RADAR_CENTRE, RADAR_RADIUS);
    // Tracks first, each in its cell's colour with a dark edge, so that the newest marks do not hide them.
    Add(svg, "<g fill=\"none\" stroke-linecap=\"round\" stroke-linejoin=\"round\" clip-path=\"url(#%s)\">",
        RADAR_CLIP_ID);
    for (const CellTrack& cell : f.cells) {
        std::string trail;
        for (const CellPlace& place : cell.trail) {
            const Pixel p = RadarPixel(place.bearingDeg, units.Distance(place.distanceKm), range);
            Add(trail, "%s%.1f %.1f", trail.empty() ? "M" : "L", p.x, p.y);
        }
        if (cell.trail.size() < 2) continue;
        // A trail is longer than one element's buffer: its points go in whole.
        svg += "<path d=\"" + trail + "\" stroke=\"" + BACKGROUND + "\" stroke-width=\"5\" stroke-opacity=\"0.8\"/>";
        svg += "<path d=\"" + trail + "\" stroke=\"" + CellColour(cell.number) +
               "\" stroke-width=\"2\" stroke-dasharray=\"4 3\"/>";
    }
    for (const CellTrack& cell : f.cells) {
        if (cell.trend == Trend::Stationary || cell.ended) continue;
        const char* colour = CellColour(cell.number);
        Add(svg, "<g fill=\"%s\" fill-opacity=\"0.15\" stroke=\"%s\" stroke-width=\"1.5\" stroke-dasharray=\"5 3\">",
            colour, colour);
        AddEllipse(svg, cell.farForecast, range, units);
        svg += "</g>";
        const Pixel p = RadarPixel(cell.bearingDeg, units.Distance(cell.distanceKm), range);
        const Pixel tip = RadarPixel(cell.farForecast.bearingDeg, units.Distance(cell.farForecast.distanceKm), range);
        double ux = tip.x - p.x, uy = tip.y - p.y;
        const double length = std::hypot(ux, uy);
        if (length < 1) continue;
        ux /= length, uy /= length;
        for (const auto& [stroke, width] : {std::pair{BACKGROUND, 6.0}, std::pair{colour, 2.5}})
            Add(svg, "<path d=\"M%.1f %.1fL%.1f %.1f\" stroke=\"%s\" stroke-width=\"%.1f\"/>", p.x, p.y, tip.x, tip.y,
                stroke, width);
        Add(svg, "<path d=\"M%.1f %.1fL%.1f %.1fL%.1f %.1fz\" fill=\"%s\" stroke=\"%s\"/>", tip.x + ux * 4,
            tip.y + uy * 4, tip.x - ux * 7 - uy * 5, tip.y - uy * 7 + ux * 5, tip.x - ux * 7 + uy * 5,
            tip.y - uy * 7 - ux * 5, colour, BACKGROUND);
    }
    svg += "</g>";
    std::vector<Box> taken = RingLabelBoxes();
    Add(svg, "<g font-size=\"13\" font-weight=\"bold\">");
    for (const CellTrack& cell : f.cells) {
        // A cell beyond the outer ring is in the table only.
        if (units.Distance(cell.distanceKm) > range) continue;
        const char* colour = CellColour(cell.number);
        const Pixel p = RadarPixel(cell.bearingDeg, units.Distance(cell.distanceKm), range);
        Add(svg, "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"5\" fill=\"%s\" stroke=\"%s\" stroke-width=\"2\"%s/>", p.x, p.y,
            cell.ended ? BACKGROUND : colour, cell.ended ? colour : BACKGROUND,
            cell.trend == Trend::Stationary ? " stroke-dasharray=\"3 2\"" : "");
        char label[32];
        std::snprintf(label, sizeof label, "Cell %d", cell.number);
        const double width = LARGEST_LABEL_CHAR * static_cast<double>(std::strlen(label));
        const Pixel at = LabelPlace(p, width, taken);
        Add(svg, "<text class=\"cell-label\" x=\"%.1f\" y=\"%.1f\" fill=\"%s\" stroke=\"%s\" stroke-width=\"3\" "
                 "paint-order=\"stroke\">%s</text>",
            at.x, at.y, colour, BACKGROUND, label);
    }
    svg += "</g>";
}

// A value axis from 0 to a round top, in round steps: 1, 2 or 5 times a
// power of ten, at most five of them.
struct ValueAxis {
    double top, step;
};
ValueAxis RoundAxis(double most)
{
    if (!(most > 0)) return {1, 0.25};
    const double magnitude = std::pow(10, std::floor(std::log10(most / 5)));
    for (double factor : {1.0, 2.0, 5.0, 10.0}) {
        const double step = factor * magnitude;
        if (step * 5 >= most) return {std::ceil(most / step - 1e-9) * step, step};
    }
    return {10 * magnitude * 5, 10 * magnitude};
}

// Time ticks at round times of the clock, at most eight over the charts.
int64_t TimeTickSeconds(int64_t spanSeconds)
{
    const int64_t minute = MINUTE_SECONDS, hour = HOUR_SECONDS, day = DAY_SECONDS;
    for (int64_t step : {5 * minute, 10 * minute, 15 * minute, 30 * minute, hour, 2 * hour, 3 * hour, 6 * hour,
                         12 * hour, day, 2 * day, 7 * day, 14 * day, 28 * day})
        if (spanSeconds / step <= 8) return step;
    return 91 * day;
}

struct Frame {
    static constexpr int WIDTH = 700, HEIGHT = 240, LEFT = 56, RIGHT = 12, TOP = 12, BOTTOM = 40;
    double PlotWidth() const { return WIDTH - LEFT - RIGHT; }
    double PlotHeight() const { return HEIGHT - TOP - BOTTOM; }
};

constexpr double BAND_OPACITY = 0.3;

// The warning's periods other than clear as bands along the time axis.
void AddWarningBands(std::string& svg, const ReportFigures& f)
{
    if (!f.warning.shown || f.bins.empty()) return;
    const Frame frame;
    const double start = static_cast<double>(f.bins.front().start);
    const double length = static_cast<double>(f.bins.size() * f.binSeconds);
    auto x = [&](int64_t t) {
        return Frame::LEFT + frame.PlotWidth() * std::clamp((static_cast<double>(t) - start) / length, 0.0, 1.0);
    };
    for (const WarningPeriod& p : f.warning.periods) {
        if (p.state == WarningState::Clear || x(p.end) <= x(p.start)) continue;
        Add(svg, "<rect class=\"band-%s\" x=\"%.2f\" y=\"%d\" width=\"%.2f\" height=\"%.1f\" fill=\"%s\" "
                 "fill-opacity=\"%g\"/>",
            WarningStateName(p.state), x(p.start), Frame::TOP, x(p.end) - x(p.start), frame.PlotHeight(),
            WarningColour(p.state), BAND_OPACITY);
    }
}

// Axes, the value ticks and the time labels of a chart over the bins.
void AddAxes(std::string& svg, const ReportFigures& f, const ValueAxis& axis, const char* unit)
{
    const Frame frame;
    const int steps = static_cast<int>(std::lround(axis.top / axis.step));
    auto y = [&](int tick) { return Frame::TOP + frame.PlotHeight() * (1 - tick * axis.step / axis.top); };
    Add(svg, "<rect width=\"%d\" height=\"%d\" fill=\"%s\"/>", Frame::WIDTH, Frame::HEIGHT, BACKGROUND);
    AddWarningBands(svg, f);
    Add(svg, "<g stroke=\"%s\" stroke-opacity=\"0.5\">", RING_COLOUR);
    for (int tick = 0; tick <= steps; ++tick) Add(svg, "<path d=\"M%d %.1fh%.1f\"/>", Frame::LEFT, y(tick), frame.PlotWidth());
    svg += "</g>";
    Add(svg, "<g fill=\"%s\" font-size=\"11\" text-anchor=\"end\">", TEXT_COLOUR);
    for (int tick = 0; tick <= steps; ++tick)
        Add(svg, "<text x=\"%d\" y=\"%.1f\">%g</text>", Frame::LEFT - 6, y(tick) + 4, tick * axis.step);
    Add(svg, "<text x=\"%d\" y=\"%d\" text-anchor=\"start\">%s</text>", Frame::LEFT + 4, Frame::TOP + 14, unit);
    svg += "</g>";

    const int64_t start = f.bins.front().start, end = f.bins.back().start + f.binSeconds;
    const int64_t step = TimeTickSeconds(end - start);
    const bool days = end - start > DAY_SECONDS;
    Add(svg, "<g fill=\"%s\" font-size=\"11\" text-anchor=\"middle\">", TEXT_COLOUR);
    bool odd = false;
    for (int64_t t = (start + step - 1) / step * step; t <= end; t += step, odd = !odd) {
        const double x = Frame::LEFT + frame.PlotWidth() * static_cast<double>(t - start) / static_cast<double>(end - start);
        const std::string when = days && step < DAY_SECONDS ? DateTimeText(t).substr(5, 11)
                                 : days                ? DateTimeText(t).substr(0, 10)
                                                       : ClockText(t);
        // A label at the chart's left end starts there and one at its right end ends there, so
        // that neither runs into the values or off the picture; where the text is set larger,
        // a label every other tick.
        const bool atStart = x < Frame::LEFT + 30, atEnd = x > Frame::WIDTH - Frame::RIGHT - 40;
        Add(svg, "<text x=\"%.1f\" y=\"%d\"%s%s>%s</text>", atEnd ? x + Frame::RIGHT : atStart ? x - 4 : x,
            Frame::HEIGHT - Frame::BOTTOM + 20, atEnd ? " text-anchor=\"end\"" : atStart ? " text-anchor=\"start\"" : "",
            odd ? " class=\"odd\"" : "", when.c_str());
        Add(svg, "<path d=\"M%.1f %dv5\" stroke=\"%s\"/>", x, Frame::HEIGHT - Frame::BOTTOM, RING_COLOUR);
    }
    svg += "</g>";
}

// kind: "radar" or "chart", for the page's style.
std::string Open(int width, int height, const char* kind, const char* label)
{
    std::string svg;
    Add(svg,
        "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"%s\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\" "
        "font-family=\"DejaVu Sans, Arial, sans-serif\" role=\"img\" aria-label=\"%s\">",
        kind, width, height, width, height, label);
    return svg;
}

} // namespace

Radar DrawRadar(const ReportFigures& f, const RadarFigures& radar, const Units& units)
{
    const double range = radar.range;
    std::string svg = Open(RADAR_SIZE, RADAR_SIZE, "radar", "Radar of the strikes by bearing and distance");
    AddRings(svg, range, units);
    AddWarningRings(svg, f, range, units);
    AddDensity(svg, radar);

    Add(svg, "<g fill=\"none\" stroke-width=\"%g\">", MARK_STROKE_WIDTH);
    for (size_t k = 0; k < radar.marked.size(); ++k) {
        const Strike s = f.strikes[radar.marked[k]];
        AddMark(svg, s.type, StrikePixel(s, units, range), AGE_COLOURS[radar.markAge[k]]);
    }
    svg += "</g>";
    AddCells(svg, f, range, units);
    return {svg + "</svg>", range, static_cast<int64_t>(radar.marked.size()), radar.shaded,
            radar.beyond};
}

std::string MarkIcon(StrikeType type)
{
    std::string svg;
    Add(svg, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"14\" height=\"14\"><g fill=\"none\" stroke-width=\"%g\">",
        MARK_STROKE_WIDTH);
    AddMark(svg, type, {7, 7}, "#ffffff");
    return svg + "</g></svg>";
}

std::string BandSwatch(WarningState state)
{
    std::string svg;
    Add(svg, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"14\" height=\"14\"><rect width=\"14\" height=\"14\" "
             "fill=\"%s\"/><rect x=\"0.5\" y=\"0.5\" width=\"13\" height=\"13\" fill=\"%s\" fill-opacity=\"%g\" "
             "stroke=\"%s\"/></svg>",
        BACKGROUND, WarningColour(state), BAND_OPACITY, WarningColour(state));
    return svg;
}

std::string RingSwatch(WarningState state)
{
    std::string svg;
    Add(svg, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"28\" height=\"14\"><path d=\"M1 7h26\" stroke=\"%s\" "
             "stroke-width=\"2.5\" stroke-dasharray=\"8 5\"/></svg>",
        WarningColour(state));
    return svg;
}

std::string RateSvg(const ReportFigures& f)
{
    const Frame frame;
    const double binMinutes = static_cast<double>(f.binSeconds) / 60;
    double most = 0;
    for (const TimeBin& bin : f.bins) most = std::max(most, static_cast<double>(bin.counts.Discharges()) / binMinutes);
    const ValueAxis axis = RoundAxis(most);
    const double top = axis.top;
    std::string svg = Open(Frame::WIDTH, Frame::HEIGHT, "chart", "Strikes per minute by type over time");
    AddAxes(svg, f, axis, "per min");
    const double width = frame.PlotWidth() / static_cast<double>(f.bins.size());
    for (size_t i = 0; i < f.bins.size(); ++i) {
        double base = Frame::TOP + frame.PlotHeight();
        for (int type = 0; type < DISCHARGE_TYPES; ++type) {
            const double height = static_cast<double>(f.bins[i].counts.discharges[type]) / binMinutes / top *
                                  frame.PlotHeight();
            if (height <= 0) continue;
            base -= height;
            Add(svg, "<rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\" fill=\"%s\"/>",
                Frame::LEFT + width * static_cast<double>(i), base, std::max(width - 1, 0.6), height,
                TYPE_COLOURS[type]);
        }
    }
    return svg + "</svg>";
}

std::string NearestSvg(const ReportFigures& f, const Units& units)
{
    const Frame frame;
    double most = 0;
    for (const TimeBin& bin : f.bins) most = std::max(most, units.Distance(bin.nearestKm));
    const ValueAxis axis = RoundAxis(most);
    const double top = axis.top;
    std::string svg = Open(Frame::WIDTH, Frame::HEIGHT, "chart", "The nearest strike of each time bin");
    AddAxes(svg, f, axis, units.DistanceName());
    const double width = frame.PlotWidth() / static_cast<double>(f.bins.size());
    std::string line;
    bool drawing = false;
    std::string dots;
    for (size_t i = 0; i < f.bins.size(); ++i) {
        if (f.bins[i].nearestKm < 0) {
            drawing = false;
            continue;
        }
        const double x = Frame::LEFT + width * (static_cast<double>(i) + 0.5);
        const double y = Frame::TOP + frame.PlotHeight() * (1 - units.Distance(f.bins[i].nearestKm) / top);
        Add(line, "%s%.1f %.1f", drawing ? "L" : "M", x, y);
        Add(dots, "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"2.5\"/>", x, y);
        drawing = true;
    }
    if (!line.empty()) svg += "<path d=\"" + line + "\" fill=\"none\" stroke=\"#ffe14d\" stroke-width=\"1.5\"/>";
    return svg + "<g fill=\"#ffe14d\">" + dots + "</g></svg>";
}
