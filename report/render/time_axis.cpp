#include "report/render/time_axis.h"

#include <algorithm>

#include "log/calendar.h"
#include "report/figures/wording.h"

namespace {

// At most eight ticks over the charts, at round times of the clock.
int64_t TickSeconds(int64_t spanSeconds)
{
    const int64_t minute = MINUTE_SECONDS, hour = HOUR_SECONDS, day = DAY_SECONDS;
    for (int64_t step : {5 * minute, 10 * minute, 15 * minute, 30 * minute, hour, 2 * hour, 3 * hour, 6 * hour,
                         12 * hour, day, 2 * day, 7 * day, 14 * day, 28 * day})
        if (spanSeconds / step <= 8) return step;
    return 91 * day;
}

// The least space between two labels, in ems.
constexpr double GAP_EM = 0.6;

// A label's width in ems, its letters as wide as the wider of the charts'
// fonts draws them (DejaVu Sans: a digit 0.636 em).
double WidthEm(const std::string& label)
{
    double em = 0;
    for (char c : label)
        em += c >= '0' && c <= '9' ? 0.636 : c == '-' ? 0.361 : c == ':' ? 0.337 : c == ' ' ? 0.318 : 0.7;
    return em;
}

// Whether the labels of every stride-th tick from the first-th on keep
// apart, and inside the picture, at this text size.
bool LabelsKeepApart(const std::vector<TimeTick>& ticks, size_t first, size_t stride, double textPx,
                     double pictureWidth)
{
    double rightOfLast = -1e9;
    for (size_t i = first; i < ticks.size(); i += stride) {
        const LabelSpan span = LabelExtent(ticks[i], textPx);
        if (span.left < 0 || span.right > pictureWidth || span.left < rightOfLast + GAP_EM * textPx) return false;
        rightOfLast = span.right;
    }
    return true;
}

struct Choice {
    size_t first, stride;
};

// The fewest ticks between labels that keep them apart at this size, the
// strides tried multiples of the one given (so that the labels kept are
// among those of the stride given) and starting among its labels.
Choice ChooseLabels(const std::vector<TimeTick>& ticks, Choice within, double textPx, double pictureWidth)
{
    for (size_t stride = within.stride; stride <= ticks.size(); stride += within.stride)
        for (size_t first = within.first; first < within.first + stride && first < ticks.size(); first += within.stride)
            if (LabelsKeepApart(ticks, first, stride, textPx, pictureWidth)) return {first, stride};
    return {ticks.size(), 1}; // no label fits
}

std::string LabelText(int64_t t, int64_t step, bool days)
{
    if (days && step < DAY_SECONDS) return DateTimeText(t).substr(5, 11); // "06-05 17:00"
    if (days) return DateTimeText(t).substr(0, 10);                       // "2026-06-05"
    return ClockText(t);
}

} // namespace

LabelSpan LabelExtent(const TimeTick& tick, double textPx)
{
    const double width = WidthEm(tick.label) * textPx;
    switch (tick.anchor) {
    case TimeTick::Anchor::Start: return {tick.labelX, tick.labelX + width};
    case TimeTick::Anchor::End: return {tick.labelX - width, tick.labelX};
    default: return {tick.labelX - width / 2, tick.labelX + width / 2};
    }
}

std::vector<TimeTick> TimeTicks(int64_t start, int64_t end, double plotLeft, double plotRight, double pictureWidth)
{
    std::vector<TimeTick> ticks;
    if (end <= start) return ticks;
    const int64_t step = TickSeconds(end - start);
    const bool days = end - start > DAY_SECONDS;
    for (int64_t t = (start + step - 1) / step * step; t <= end; t += step) {
        const double share = static_cast<double>(t - start) / static_cast<double>(end - start);
        TimeTick tick{t, plotLeft + (plotRight - plotLeft) * share, LabelText(t, step, days)};
        // Centred on its tick where it fits at the larger size; else starting
        // just before it (not under the values) or ending just past it.
        const double half = WidthEm(tick.label) * CHART_NARROW_TEXT_PX / 2;
        tick.anchor = tick.x - half < plotLeft - 4 ? TimeTick::Anchor::Start
                      : tick.x + half > pictureWidth ? TimeTick::Anchor::End
                                                     : TimeTick::Anchor::Middle;
        tick.labelX = tick.anchor == TimeTick::Anchor::Start ? tick.x - 4
                      : tick.anchor == TimeTick::Anchor::End ? std::min(tick.x + 12, pictureWidth)
                                                             : tick.x;
        ticks.push_back(tick);
    }
    const Choice wide = ChooseLabels(ticks, {0, 1}, CHART_TEXT_PX, pictureWidth);
    const Choice narrow = ChooseLabels(ticks, wide, CHART_NARROW_TEXT_PX, pictureWidth);
    for (size_t i = 0; i < ticks.size(); ++i) {
        const bool labelled = i >= wide.first && (i - wide.first) % wide.stride == 0;
        if (!labelled) ticks[i].label.clear();
        ticks[i].narrow = labelled && i >= narrow.first && (i - narrow.first) % narrow.stride == 0;
    }
    return ticks;
}
