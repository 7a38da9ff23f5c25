/*
 * Draws the report's two time charts as SVG text. Each finds the largest value of its bins, has
 * RoundAxis make a scale of it and OpenChart lay down the background, the warning's bands and both
 * axes, and then adds its own data, which so lies on top. Frame gives both the same plot, shared
 * out evenly among the bins, so that a moment has the same place in either. Both need at least one
 * bin, as the time axis reads the first and the last.
 */
#include "report/render/render_charts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "log/calendar.h"
#include "report/figures/warning_text.h"
#include "report/render/render_svg.h"
#include "report/render/time_axis.h"

namespace {

// A value axis from 0 to a round top, in round steps: 1, 2 or 5 times a
// power of ten, at most five of them.
struct ValueAxis {
    double top, step;
};
ValueAxis RoundAxis(double most)
{
    // Zero has no logarithm, so a chart without values gets an axis from 0 to 1. Written as a
    // negation, the test catches NaN as well.
    if (!(most > 0)) return {1, 0.25};
    // The power of ten at or below a fifth of most. For 37 that fifth is 7.4 and the magnitude 1;
    // five steps of 1, 2 or 5 reach 5, 10 or 25, too little, so the step is 10 and the top 40.
    const double magnitude = std::pow(10, std::floor(std::log10(most / 5)));
    for (double factor : {1.0, 2.0, 5.0, 10.0}) {
        const double step = factor * magnitude;
        // Taking off 1e-9 keeps a quotient that rounding left just above a whole number from
        // adding an empty step.
        if (step * 5 >= most) return {std::ceil(most / step - 1e-9) * step, step};
    }
    // Ten times the magnitude is more than a fifth of most, so only rounding could lead here.
    return {10 * magnitude * 5, 10 * magnitude};
}

struct Frame {
    // The margins leave a plot of 632 by 188, with the values written to its left and the times
    // below it.
    static constexpr int WIDTH = 700, HEIGHT = 240, LEFT = 56, RIGHT = 12, TOP = 12, BOTTOM = 40;
    double PlotWidth() const { return WIDTH - LEFT - RIGHT; }
    double PlotHeight() const { return HEIGHT - TOP - BOTTOM; }
};

// The warning's periods other than clear as bands along the time axis.
void AddWarningBands(std::string& svg, const ReportFigures& f)
{
    if (!f.warning.shown || f.bins.empty()) return;
    const Frame frame;
    const double start = static_cast<double>(f.bins.front().start);
    const double length = static_cast<double>(f.bins.size() * f.binSeconds);
    // Clamped to the plot, so that a period that began before the first bin or ends after the last
    // stops at the edge. One wholly outside has the same x at both ends and is skipped below.
    auto x = [&](int64_t t) {
        return Frame::LEFT + frame.PlotWidth() * std::clamp((static_cast<double>(t) - start) / length, 0.0, 1.0);
    };
    for (const WarningPeriod& p : f.warning.periods) {
        if (p.state == WarningState::Clear || x(p.end) <= x(p.start)) continue;
        Append(svg, "<rect class=\"band-%s\" x=\"%.2f\" y=\"%d\" width=\"%.2f\" height=\"%.1f\" fill=\"%s\" "
                    "fill-opacity=\"%g\"/>",
               WarningStateName(p.state), x(p.start), Frame::TOP, x(p.end) - x(p.start), frame.PlotHeight(),
               WarningColour(p.state), BAND_OPACITY);
    }
}

// The value axis: a line at each tick, its value, and the unit.
void AddValueAxis(std::string& svg, const ValueAxis& axis, const char* unit)
{
    const Frame frame;
    // Rounded rather than cut, as the quotient may fall just short of a whole number and the top
    // line would be lost.
    const int steps = static_cast<int>(std::lround(axis.top / axis.step));
    // SVG counts y downwards: tick 0 lies at the plot's foot, 200, and the last tick at its top,
    // 12.
    auto y = [&](int tick) { return Frame::TOP + frame.PlotHeight() * (1 - tick * axis.step / axis.top); };
    Append(svg, "<g stroke=\"%s\" stroke-opacity=\"0.5\">", RING_COLOUR);
    for (int tick = 0; tick <= steps; ++tick)
        Append(svg, "<path d=\"M%d %.1fh%.1f\"/>", Frame::LEFT, y(tick), frame.PlotWidth());
    svg += "</g>";
    Append(svg, "<g fill=\"%s\" font-size=\"%g\" text-anchor=\"end\">", TEXT_COLOUR, CHART_TEXT_PX);
    // A text's y is its baseline; 4 further down sets the figure about level with its line.
    for (int tick = 0; tick <= steps; ++tick)
        Append(svg, "<text x=\"%d\" y=\"%.1f\">%g</text>", Frame::LEFT - 6, y(tick) + 4, tick * axis.step);
    Append(svg, "<text x=\"%d\" y=\"%d\" text-anchor=\"start\">%s</text>", Frame::LEFT + 4, Frame::TOP + 14, unit);
    svg += "</g>";
}

// The time axis: a tick at round times of the clock, and a label at those
// of them that keep apart.
void AddTimeAxis(std::string& svg, const ReportFigures& f)
{
    // The axis runs to the end of the last bin, not to its start, as the bars and bands do.
    const int64_t start = f.bins.front().start, end = f.bins.back().start + f.binSeconds;
    Append(svg, "<g fill=\"%s\" font-size=\"%g\" text-anchor=\"middle\">", TEXT_COLOUR, CHART_TEXT_PX);
    for (const TimeTick& tick : TimeTicks(start, end, Frame::LEFT, Frame::WIDTH - Frame::RIGHT, Frame::WIDTH)) {
        // A tick without a label still gets its mark. A label that is not for narrow screens gets
        // the class wide-only, which ChartNarrowStyle hides.
        if (!tick.label.empty())
            Append(svg, "<text class=\"time%s\" x=\"%.1f\" y=\"%d\"%s>%s</text>", tick.narrow ? "" : " wide-only",
                   tick.labelX, Frame::HEIGHT - Frame::BOTTOM + 20,
                   tick.anchor == TimeTick::Anchor::End     ? " text-anchor=\"end\""
                   : tick.anchor == TimeTick::Anchor::Start ? " text-anchor=\"start\""
                                                            : "",
                   tick.label.c_str());
        Append(svg, "<path d=\"M%.1f %dv5\" stroke=\"%s\"/>", tick.x, Frame::HEIGHT - Frame::BOTTOM, RING_COLOUR);
    }
    svg += "</g>";
}

// A chart's picture up to its data: the background, the bands and both axes.
std::string OpenChart(const ReportFigures& f, const ValueAxis& axis, const char* unit, const char* label)
{
    std::string svg = OpenSvg(Frame::WIDTH, Frame::HEIGHT, "chart", label);
    Append(svg, "<rect width=\"%d\" height=\"%d\" fill=\"%s\"/>", Frame::WIDTH, Frame::HEIGHT, BACKGROUND);
    AddWarningBands(svg, f);
    AddValueAxis(svg, axis, unit);
    AddTimeAxis(svg, f);
    return svg;
}

} // namespace

std::string ChartNarrowStyle()
{
    char style[128];
    std::snprintf(style, sizeof style, "svg.chart text{font-size:%gpx}svg.chart text.wide-only{display:none}",
                  CHART_NARROW_TEXT_PX);
    return style;
}

std::string RateSvg(const ReportFigures& f)
{
    const Frame frame;
    const double binMinutes = static_cast<double>(f.binSeconds) / 60;
    double most = 0;
    // The types are stacked, so the axis must hold a bin's discharges together, not the largest
    // type. 30 in a bin of 5 minutes are 6 per minute.
    for (const TimeBin& bin : f.bins) most = std::max(most, static_cast<double>(bin.counts.Discharges()) / binMinutes);
    const ValueAxis axis = RoundAxis(most);
    std::string svg = OpenChart(f, axis, "per min", "Strikes per minute by type over time");
    const double width = frame.PlotWidth() / static_cast<double>(f.bins.size());
    for (size_t i = 0; i < f.bins.size(); ++i) {
        // The foot of the stack. Each type's bar moves base up by its height, so the next one
        // stands on it; types without strikes take no room.
        double base = Frame::TOP + frame.PlotHeight();
        for (int type = 0; type < DISCHARGE_TYPES; ++type) {
            const double height = static_cast<double>(f.bins[i].counts.discharges[type]) / binMinutes / axis.top *
                                  frame.PlotHeight();
            if (height <= 0) continue;
            base -= height;
            // A gap of one unit parts the bins. Where they are so many that nothing would be left,
            // the bar stays 0.6 wide.
            Append(svg, "<rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\" fill=\"%s\"/>",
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
    std::string svg = OpenChart(f, axis, units.DistanceName(), "The nearest strike of each time bin");
    const double width = frame.PlotWidth() / static_cast<double>(f.bins.size());
    std::string line, dots;
    bool drawing = false;
    for (size_t i = 0; i < f.bins.size(); ++i) {
        // A negative distance marks a bin without a strike. The line breaks there, and the next
        // bin with one starts a new piece with M instead of L.
        if (f.bins[i].nearestKm < 0) {
            drawing = false;
            continue;
        }
        // The middle of the bin: with ten bins of 63.2 the first point lies at 56 + 31.6 = 87.6.
        const double x = Frame::LEFT + width * (static_cast<double>(i) + 0.5);
        const double y = Frame::TOP + frame.PlotHeight() * (1 - units.Distance(f.bins[i].nearestKm) / axis.top);
        Append(line, "%s%.1f %.1f", drawing ? "L" : "M", x, y);
        Append(dots, "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"2.5\"/>", x, y);
        drawing = true;
    }
    if (!line.empty()) svg += "<path d=\"" + line + "\" fill=\"none\" stroke=\"#ffe14d\" stroke-width=\"1.5\"/>";
    // The dots come after the line and so lie on it. A bin with gaps on both sides has no line at
    // all, and its dot alone shows it.
    return svg + "<g fill=\"#ffe14d\">" + dots + "</g></svg>";
}
