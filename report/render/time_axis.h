// The charts' time axis: ticks at round times of the clock, and which of
// them are labelled so that no two labels overlap at either size the page
// draws them (larger on a narrow screen, where fewer are kept).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The charts' text, in their own units: as drawn, and as the page's style
// sets it on a narrow screen, where the charts are drawn smaller.
constexpr double CHART_TEXT_PX = 11, CHART_NARROW_TEXT_PX = 22;

struct TimeTick {
    int64_t t;
    double x;          // in the chart's units
    std::string label; // empty: a tick without one
    enum class Anchor { Middle, Start, End } anchor = Anchor::Middle;
    double labelX = 0;   // where the label is anchored
    bool narrow = false; // the label is kept on a narrow screen too
};

// The ticks from start to end (log seconds) over the plot's width, from
// plotLeft to plotRight, in a picture pictureWidth wide.
std::vector<TimeTick> TimeTicks(int64_t start, int64_t end, double plotLeft, double plotRight, double pictureWidth);

// A label's left and right edges at a text size (in pixels of the chart),
// as wide as its widest letters could be drawn.
struct LabelSpan {
    double left, right;
};
LabelSpan LabelExtent(const TimeTick& tick, double textPx);
