// Storm cells of a report: the stream's cells at the span's now described
// as figures.
#pragma once

#include <cstdint>
#include <vector>

#include "report/figures/figures.h"
#include "report/stream/cell_view.h"

// The cells shown in full are those seen in the span's last hours.
constexpr int64_t TRACKING_SECONDS = 3 * 3600;

// The figures of a cell as the stream reported it.
CellTrack CellFigures(const CellView& view);

// The cells of the figures' span, from the stream's cells up to the figures'
// now (Stream::Cells): the figures' cells and, for a span over a day long, its days.
void DescribeCells(const std::vector<CellView>& cells, ReportFigures& figures);
