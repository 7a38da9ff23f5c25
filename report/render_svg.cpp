/*
 * Draws the report's radar, its two charts over time and the legend's marks as SVG text. DrawRadar
 * settles the range first, since the ring labels, squares, marks and cells are all scaled by it,
 * then adds its layers from back to front, as SVG paints in document order. RateSvg and NearestSvg
 * each find their greatest value, make an axis of it with RoundAxis and give that to AddAxes, so
 * that the data and the ticks share one scale. Both charts need at least one bin, and the radar
 * needs the strikes in order of time, oldest first.
 */
#include "report/render_svg.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <vector>

const char* const AGE_COLOURS[AGE_CLASSES] = {"#ffffff", "#ffe14d", "#ff9a1f", "#f0433a", "#c23bb0", "#6a5cff"};
const char* const TYPE_COLOURS[DISCHARGE_TYPES] = {"#e63946", "#f4a261", "#2a9d8f", "#4d8ff0"};

namespace {

constexpr double PI = 3.14159265358979323846;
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
    // n is the length the whole text needs, not what was stored, so it is held to the 511
    // characters the buffer can have; on an error n is negative and svg stays as it was.
    if (n > 0) svg.append(buffer, std::min(static_cast<size_t>(n), sizeof buffer - 1));
}

struct Pixel {
    double x, y;
};

// Bearings run clockwise from north while the screen's y grows downward, hence sine for x and
// minus cosine for y. Bearing 90 at half the range lands half a radius to the right of the centre,
// level with it. Distance and range must be in the same unit, and range above 0.
Pixel RadarPixel(double bearingDeg, double distance, double range)
{
    const double r = distance / range * RADAR_RADIUS, b = bearingDeg * PI / 180;
    return {RADAR_CENTRE + r * std::sin(b), RADAR_CENTRE - r * std::cos(b)};
}

// Set by the group around the marks, not by AddMark, so whoever draws marks must open such a
// group.
constexpr double MARK_STROKE_WIDTH = 1.6;

// Shapes by type, each told apart at a glance: + and x for ground strokes,
// a ring and a dot for discharges in the cloud.
void AddMark(std::string& svg, StrikeType type, Pixel p, const char* colour)
{
    // The offsets centre each shape on p: the plus starts 4.5 to the left and runs 9, the cross
    // starts 3.5 left and up and runs 7 each way.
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
    // A filled dot, so the colour goes into the fill and the group's stroke is turned off.
    default:
        Add(svg, "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"2.6\" fill=\"%s\" stroke=\"none\"/>", p.x, p.y, colour);
        break;
    }
}

void AddRings(std::string& svg, double range, const Units& units)
{
    // The disc reaches 6 past the outer ring, so that the ring's line lies wholly on the
    // background.
    Add(svg, "<circle cx=\"%d\" cy=\"%d\" r=\"%d\" fill=\"%s\"/>", RADAR_CENTRE, RADAR_CENTRE, RADAR_RADIUS + 6,
        BACKGROUND);
    Add(svg, "<g stroke=\"%s\" stroke-opacity=\"0.45\"><path d=\"M%d %dv%dM%d %dh%d\"/></g>", RING_COLOUR,
        RADAR_CENTRE, RADAR_CENTRE - RADAR_RADIUS, 2 * RADAR_RADIUS, RADAR_CENTRE - RADAR_RADIUS, RADAR_CENTRE,
        2 * RADAR_RADIUS);
    Add(svg, "<g fill=\"none\" stroke=\"%s\" stroke-width=\"1.5\">", RING_COLOUR);
    // Dividing by 4.0 makes the radius a double, as %.1f requires; the other arguments are ints
    // for %d.
    for (int ring = 1; ring <= 4; ++ring)
        Add(svg, "<circle cx=\"%d\" cy=\"%d\" r=\"%.1f\"/>", RADAR_CENTRE, RADAR_CENTRE, RADAR_RADIUS * ring / 4.0);
    svg += "</g>";
    Add(svg, "<g fill=\"%s\" font-size=\"12\">", TEXT_COLOUR);
    // Each label stands just right of the upright line and 14 below the top of its ring, so inside
    // it. With a range of 60 they read 15, 30, 45 and 60.
    for (int ring = 1; ring <= 4; ++ring)
        Add(svg, "<text x=\"%.1f\" y=\"%.1f\">%g %s</text>", RADAR_CENTRE + 4.0,
            RADAR_CENTRE - RADAR_RADIUS * ring / 4.0 + 14, range * ring / 4, units.DistanceName());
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

// The strikes too many for marks, as squares brighter where more fell.
void AddDensity(std::string& svg, const std::vector<const Strike*>& strikes, double range, const Units& units)
{
    constexpr int cells = RADAR_SIZE / DENSITY_CELL_PX;
    // One count for each square, row after row: column cx of row cy is at cy * cells + cx.
    std::vector<int> counts(cells * cells, 0);
    for (const Strike* s : strikes) {
        const Pixel p = RadarPixel(s->bearingDeg, units.Distance(s->distanceKm), range);
        const int cx = static_cast<int>(p.x) / DENSITY_CELL_PX, cy = static_cast<int>(p.y) / DENSITY_CELL_PX;
        // The sign is tested on p itself, because the cast to int cuts toward zero and would put
        // -3 into square 0.
        if (p.x >= 0 && p.y >= 0 && cx < cells && cy < cells) ++counts[static_cast<size_t>(cy * cells + cx)];
    }
    const int most = *std::max_element(counts.begin(), counts.end());
    // Besides saving an empty group, this keeps log1p(most), the divisor below, from being 0.
    if (most == 0) return;
    svg += "<g fill=\"#9fb4c8\">";
    for (int cy = 0; cy < cells; ++cy)
        for (int cx = 0; cx < cells; ++cx) {
            const int n = counts[static_cast<size_t>(cy * cells + cx)];
            if (n == 0) continue;
            // The logarithm keeps thin squares visible beside a very full one. With most at 100, a
            // square of 1 strike gets 0.21, one of 10 gets 0.43 and the fullest 0.72.
            const double opacity = 0.12 + 0.6 * std::log1p(n) / std::log1p(most);
            Add(svg, "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill-opacity=\"%.2f\"/>",
                cx * DENSITY_CELL_PX, cy * DENSITY_CELL_PX, DENSITY_CELL_PX, DENSITY_CELL_PX, opacity);
        }
    svg += "</g>";
}

void AddCells(std::string& svg, const ReportFigures& f, double range, const Units& units)
{
    svg += "<g stroke=\"#ffffff\" stroke-width=\"2\" fill=\"#ffffff\" font-size=\"13\" font-weight=\"bold\">";
    for (const CellTrack& cell : f.cells) {
        const Pixel p = RadarPixel(cell.bearingDeg, units.Distance(cell.distanceKm), range);
        if (cell.trend == Trend::Stationary) {
            Add(svg, "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"9\" fill=\"none\" stroke-dasharray=\"3 3\"/>", p.x, p.y);
        } else {
            // Where the cell will be in half an hour, at least long enough to see.
            const double half = units.Distance(cell.speedKmh) / 2 / range * RADAR_RADIUS;
            const double length = std::max(half, 14.0), h = cell.headingDeg * PI / 180;
            // The heading as a unit vector on the screen, turned as in RadarPixel: heading 0 gives
            // (0, -1), straight up.
            const double ux = std::sin(h), uy = -std::cos(h);
            const Pixel tip = {p.x + ux * length, p.y + uy * length};
            Add(svg, "<path d=\"M%.1f %.1fL%.1f %.1f\"/>", p.x, p.y, tip.x, tip.y);
            // The arrow's head: its point lies 4 beyond the tip, its base 6 behind it and 5 to
            // either side, where (-uy, ux) is the heading turned by a right angle. For heading 0
            // the corners are (0, -4), (5, 6) and (-5, 6) from the tip.
            Add(svg, "<path d=\"M%.1f %.1fL%.1f %.1fL%.1f %.1fz\" stroke=\"none\"/>", tip.x + ux * 4, tip.y + uy * 4,
                tip.x - ux * 6 - uy * 5, tip.y - uy * 6 + ux * 5, tip.x - ux * 6 + uy * 5, tip.y - uy * 6 - ux * 5);
        }
        // paint-order puts the thick outline in the background's colour behind the letters, so
        // that the label stays readable over marks and squares.
        Add(svg, "<text x=\"%.1f\" y=\"%.1f\" stroke=\"%s\" stroke-width=\"3\" paint-order=\"stroke\">Cell %d</text>",
            p.x + 10, p.y - 10, BACKGROUND, cell.number);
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
    // Written as a negation so that NaN is caught too; it also keeps 0 away from log10. Such a
    // chart runs from 0 to 1 in quarters.
    if (!(most > 0)) return {1, 0.25};
    // The power of ten at or below a fifth of the greatest value. For 37 that fifth is 7.4 and the
    // magnitude 1; steps of 1, 2 and 5 reach only 5, 10 and 25, so the step is 10 and the top 40.
    const double magnitude = std::pow(10, std::floor(std::log10(most / 5)));
    for (double factor : {1.0, 2.0, 5.0, 10.0}) {
        const double step = factor * magnitude;
        // Taking off 1e-9 keeps a division that comes out a hair above a whole number from adding
        // an empty step at the top.
        if (step * 5 >= most) return {std::ceil(most / step - 1e-9) * step, step};
    }
    // In exact arithmetic the loop has returned before this, since ten magnitudes are more than a
    // fifth of most; it covers rounding.
    return {10 * magnitude * 5, 10 * magnitude};
}

// Time ticks at round times of the clock, at most eight over the charts.
int64_t TimeTickSeconds(int64_t spanSeconds)
{
    const int64_t minute = 60, hour = 3600, day = 86400;
    // The first step that fits wins, so they must stay in rising order. Two hours hold 24 steps of
    // 5 minutes, 12 of 10 and 8 of 15, and so get 15.
    for (int64_t step : {5 * minute, 10 * minute, 15 * minute, 30 * minute, hour, 2 * hour, 3 * hour, 6 * hour,
                         12 * hour, day, 2 * day, 7 * day, 14 * day, 28 * day})
        if (spanSeconds / step <= 8) return step;
    // For spans of 252 days, nine steps of 28, and longer.
    return 91 * day;
}

// The size and margins that the axes and the data both use, so that they meet on the same plot of
// 632 by 188.
struct Frame {
    static constexpr int WIDTH = 700, HEIGHT = 240, LEFT = 56, RIGHT = 12, TOP = 12, BOTTOM = 40;
    double PlotWidth() const { return WIDTH - LEFT - RIGHT; }
    double PlotHeight() const { return HEIGHT - TOP - BOTTOM; }
};

// Axes, the value ticks and the time labels of a chart over the bins.
void AddAxes(std::string& svg, const ReportFigures& f, const ValueAxis& axis, const char* unit)
{
    const Frame frame;
    // Rounded, not cut: the top is a whole number of steps, but the division may come out just
    // below it, and the top line would be lost.
    const int steps = static_cast<int>(std::lround(axis.top / axis.step));
    // Tick 0 falls on the plot's lower edge and the last one on its upper edge, as y grows
    // downward.
    auto y = [&](int tick) { return Frame::TOP + frame.PlotHeight() * (1 - tick * axis.step / axis.top); };
    Add(svg, "<rect width=\"%d\" height=\"%d\" fill=\"%s\"/>", Frame::WIDTH, Frame::HEIGHT, BACKGROUND);
    Add(svg, "<g stroke=\"%s\" stroke-opacity=\"0.5\">", RING_COLOUR);
    for (int tick = 0; tick <= steps; ++tick) Add(svg, "<path d=\"M%d %.1fh%.1f\"/>", Frame::LEFT, y(tick), frame.PlotWidth());
    svg += "</g>";
    Add(svg, "<g fill=\"%s\" font-size=\"11\" text-anchor=\"end\">", TEXT_COLOUR);
    // The text is set 4 below its line because y is the baseline; this brings the digits level
    // with the line.
    for (int tick = 0; tick <= steps; ++tick)
        Add(svg, "<text x=\"%d\" y=\"%.1f\">%g</text>", Frame::LEFT - 6, y(tick) + 4, tick * axis.step);
    Add(svg, "<text x=\"%d\" y=\"%d\" text-anchor=\"start\">%s</text>", Frame::LEFT + 4, Frame::TOP + 12, unit);
    svg += "</g>";

    // The last bin's own length is added so that the axis covers it to its end. Without any bin
    // front and back would be undefined.
    const int64_t start = f.bins.front().start, end = f.bins.back().start + f.binSeconds;
    const int64_t step = TimeTickSeconds(end - start);
    const bool days = end - start > 86400;
    Add(svg, "<g fill=\"%s\" font-size=\"11\" text-anchor=\"middle\">", TEXT_COLOUR);
    // Rounds the start up to a multiple of the step: with a step of 900, a start of 1000 gives
    // 1800, while 1800 stays as it is.
    for (int64_t t = (start + step - 1) / step * step; t <= end; t += step) {
        const double x = Frame::LEFT + frame.PlotWidth() * static_cast<double>(t - start) / static_cast<double>(end - start);
        // Past a day the clock alone would not tell which day is meant, so the label has month,
        // day and time, or just the date once the steps are whole days.
        const std::string when = days && step < 86400 ? DateTimeText(t).substr(5, 11)
                                 : days                ? DateTimeText(t).substr(0, 10)
                                                       : ClockText(t);
        // A label at the chart's right end ends there, so that it is not cut off.
        const bool atEnd = x > Frame::WIDTH - Frame::RIGHT - 20;
        Add(svg, "<text x=\"%.1f\" y=\"%d\"%s>%s</text>", atEnd ? x + Frame::RIGHT : x, Frame::HEIGHT - Frame::BOTTOM + 16,
            atEnd ? " text-anchor=\"end\"" : "", when.c_str());
        Add(svg, "<path d=\"M%.1f %dv5\" stroke=\"%s\"/>", x, Frame::HEIGHT - Frame::BOTTOM, RING_COLOUR);
    }
    svg += "</g>";
}

// The svg element is left open: each caller adds its content and then the closing tag.
std::string Open(int width, int height, const char* label)
{
    std::string svg;
    Add(svg,
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\" "
        "font-family=\"DejaVu Sans, Arial, sans-serif\" role=\"img\" aria-label=\"%s\">",
        width, height, width, height, label);
    return svg;
}

} // namespace

double RadarRange(const ReportFigures& f, const Units& units)
{
    // Most of the strikes and every cell, not the farthest stray strike.
    std::vector<float> distances;
    for (const Strike& s : f.strikes)
        if (s.type != StrikeType::Noise) distances.push_back(s.distanceKm);
    double farthest = 0;
    if (!distances.empty()) {
        // The index, in order of distance, of the strike that sets the range; the farthest n *
        // (100 - RANGE_SHARE_PERCENT) / 100, rounded down, are passed over. If the share were 95,
        // 50 strikes would pass over 2 and take index 47. With few strikes none is passed over.
        const size_t n = distances.size(), at = n - 1 - n * (100 - RANGE_SHARE_PERCENT) / 100;
        // Puts in place just the value that a full sort would have at this index, which is all
        // that is read.
        std::nth_element(distances.begin(), distances.begin() + static_cast<long>(at), distances.end());
        farthest = distances[at];
    }
    for (const CellTrack& cell : f.cells) farthest = std::max(farthest, cell.distanceKm);
    // Converted before the range is chosen, so that the outer ring is a round number in the
    // report's own unit.
    farthest = units.Distance(farthest);
    // The smallest range that reaches far enough: 65 gets 100, and exactly 60 stays at 60.
    for (double range : {20.0, 40.0, 60.0, 100.0, 200.0, 300.0, 400.0, 600.0})
        if (farthest <= range) return range;
    // The widest range there is; DrawRadar counts strikes farther than this as beyond.
    return 1000;
}

// Takes the first strike as the oldest, and the report's start when there are no strikes. At least
// 1, because AgeClass divides by it.
int64_t AgeSpanSeconds(const ReportFigures& f)
{
    return std::max<int64_t>(1, f.now - (f.strikes.empty() ? f.from : f.strikes.front().time));
}

int AgeClass(const ReportFigures& f, int64_t t)
{
    const double span = static_cast<double>(AgeSpanSeconds(f));
    // The age as a share of the whole span, cut into equal classes: with six of them, a strike
    // half the span old gets 3.
    const int age = static_cast<int>(static_cast<double>(f.now - t) / span * AGE_CLASSES);
    // The oldest strike comes out at exactly AGE_CLASSES, one past the last colour, and a time
    // well after now below 0; both are brought back into the table.
    return std::clamp(age, 0, AGE_CLASSES - 1);
}

Radar DrawRadar(const ReportFigures& f, const Units& units)
{
    const double range = RadarRange(f, units);
    std::string svg = Open(RADAR_SIZE, RADAR_SIZE, "Radar of the strikes by bearing and distance");
    AddRings(svg, range, units);

    // Pointers into f.strikes, in the same order, so the strikes stay sorted by time for the split
    // below.
    std::vector<const Strike*> placed;
    int64_t beyond = 0;
    for (const Strike& s : f.strikes) {
        if (s.type == StrikeType::Noise) continue;
        if (units.Distance(s.distanceKm) <= range)
            placed.push_back(&s);
        else
            ++beyond;
    }
    // The newest strikes, up to MAX_MARKS, become marks and those before them squares. If the
    // limit were 1000, 1200 placed strikes would leave the first 200 to AddDensity; with fewer
    // than the limit, older is empty and no square is drawn.
    const size_t marked = std::min(placed.size(), MAX_MARKS);
    const std::vector<const Strike*> older(placed.begin(), placed.end() - static_cast<long>(marked));
    AddDensity(svg, older, range, units);

    Add(svg, "<g fill=\"none\" stroke-width=\"%g\">", MARK_STROKE_WIDTH);
    // From older to newer, so that a new strike's mark covers an old one's where they meet.
    for (size_t i = placed.size() - marked; i < placed.size(); ++i) {
        const Strike& s = *placed[i];
        AddMark(svg, s.type, RadarPixel(s.bearingDeg, units.Distance(s.distanceKm), range),
                AGE_COLOURS[AgeClass(f, s.time)]);
    }
    svg += "</g>";
    AddCells(svg, f, range, units);
    // The three counts together make up the strikes that are not noise.
    return {svg + "</svg>", range, static_cast<int64_t>(marked), static_cast<int64_t>(older.size()), beyond};
}

std::string MarkIcon(StrikeType type)
{
    std::string svg;
    Add(svg, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"14\" height=\"14\"><g fill=\"none\" stroke-width=\"%g\">",
        MARK_STROKE_WIDTH);
    // The middle of the 14 by 14 picture, which leaves room around the largest shape.
    AddMark(svg, type, {7, 7}, "#ffffff");
    return svg + "</g></svg>";
}

std::string RateSvg(const ReportFigures& f)
{
    const Frame frame;
    // Turns a bin's count into a rate: 10 strikes in a bin of 5 minutes are 2 per minute.
    const double binMinutes = static_cast<double>(f.binSeconds) / 60;
    double most = 0;
    // Measured on all types together, as the bars are stacked and the whole stack has to fit under
    // the axis's top.
    for (const TimeBin& bin : f.bins) most = std::max(most, static_cast<double>(bin.counts.Discharges()) / binMinutes);
    const ValueAxis axis = RoundAxis(most);
    const double top = axis.top;
    std::string svg = Open(Frame::WIDTH, Frame::HEIGHT, "Strikes per minute by type over time");
    AddAxes(svg, f, axis, "per min");
    const double width = frame.PlotWidth() / static_cast<double>(f.bins.size());
    for (size_t i = 0; i < f.bins.size(); ++i) {
        // The upper edge of the stack so far. It starts at the plot's bottom, and each type moves
        // it up by its own height before its bar is drawn down from there.
        double base = Frame::TOP + frame.PlotHeight();
        for (int type = 0; type < DISCHARGE_TYPES; ++type) {
            const double height = static_cast<double>(f.bins[i].counts.discharges[type]) / binMinutes / top *
                                  frame.PlotHeight();
            if (height <= 0) continue;
            base -= height;
            // One unit is left free between neighbouring bars; with very many bins the bar keeps a
            // width of 0.6, so that it does not vanish.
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
    std::string svg = Open(Frame::WIDTH, Frame::HEIGHT, "The nearest strike of each time bin");
    AddAxes(svg, f, axis, units.DistanceName());
    const double width = frame.PlotWidth() / static_cast<double>(f.bins.size());
    std::string line;
    bool drawing = false;
    std::string dots;
    for (size_t i = 0; i < f.bins.size(); ++i) {
        // A bin without a strike breaks the line: the next point starts a new stretch with M, so
        // that no line is drawn across the gap.
        if (f.bins[i].nearestKm < 0) {
            drawing = false;
            continue;
        }
        // The middle of the bin, since the nearest strike stands for the whole of it.
        const double x = Frame::LEFT + width * (static_cast<double>(i) + 0.5);
        const double y = Frame::TOP + frame.PlotHeight() * (1 - units.Distance(f.bins[i].nearestKm) / top);
        Add(line, "%s%.1f %.1f", drawing ? "L" : "M", x, y);
        Add(dots, "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"2.5\"/>", x, y);
        drawing = true;
    }
    // A bin alone between empty ones adds an M without an L, which draws no line; its dot still
    // shows it.
    if (!line.empty()) svg += "<path d=\"" + line + "\" fill=\"none\" stroke=\"#ffe14d\" stroke-width=\"1.5\"/>";
    return svg + "<g fill=\"#ffe14d\">" + dots + "</g></svg>";
}
