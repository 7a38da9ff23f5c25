// Storm cells of a report: the tracker run over the logs' strikes as a
// stream, its cells at the span's newest strike described as figures.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "report/figures/figures.h"
#include "report/reading/strikes.h"
#include "report/stream/stream_start.h"

// The cells shown in full are those seen in the span's last hours.
constexpr int64_t TRACKING_SECONDS = 3 * 3600;

// The figures of a cell as the stream told it.
CellTrack CellFigures(const CellView& view);

// The cells of the figures' span, from a tracker fed the strikes up to the
// figures' now (and advanced there): the figures' cells and, for a span over a
// day long, its days.
void DescribeCells(const Tracker& tracker, ReportFigures& figures);
// The same from the logs' strikes by time, streamed from StreamStartFor the span.
void FindCells(std::span<const Strike> strikes, ReportFigures& figures);
void FindCells(StrikeView strikes, ReportFigures& figures);
