#include "report/live_warning.h"

#include <algorithm>

#include "report/cells.h"
#include "report/warning_history.h"

void TrackAndWarn(const std::vector<Strike>& strikes, int64_t now, const WarningSettings& settings,
                  ReportFigures& figures)
{
    WarningHistory history(settings);
    size_t i = 0;
    for (; i < strikes.size() && strikes[i].time <= figures.now; ++i) history.Feed(strikes[i]);
    DescribeCells(history.StreamAt(figures.now), figures);
    for (; i < strikes.size() && strikes[i].time <= now; ++i) history.Feed(strikes[i]);
    history.Tick(now);
    figures.warning = history.Figures(figures.from, std::max(figures.to, now));
}
