// The cells of figures' span as a report finds them: a stream fed the strikes
// (by time) from the span's stream start up to its now.
#pragma once

#include "report/figures/cells.h"
#include "report/stream/stream.h"
#include "report/stream/stream_start.h"

template <class Strikes>
void StreamCells(const Strikes& strikes, ReportFigures& f)
{
    Stream stream{WarningSettings{}};
    const int64_t start = StreamStartFor(f.from);
    for (const Strike& s : strikes) {
        if (s.time > f.now) break;
        if (s.time >= start) stream.Feed(s);
    }
    stream.AdvanceTo(f.now);
    DescribeCells(stream.Cells(f.now), f);
}
