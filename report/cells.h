// Storm cells of a report: the tracker run over the logs' strikes as a
// stream, its cells at the span's newest strike described as figures.
#pragma once

#include <cstdint>
#include <vector>

#include "report/figures.h"
#include "report/strikes.h"
#include "report/tracker.h"

// The cells shown in full are those seen in the span's last hours.
constexpr int64_t TRACKING_SECONDS = 3 * 3600;

// The figures of a cell as the stream told it.
CellTrack CellFigures(const CellView& view);

// Every cell told by now, ended ones as they were at their end, by id.
std::vector<CellView> CellsUpTo(const Tracker& tracker, int64_t now);

// The cells of the figures' span, from a tracker fed the strikes up to the
// figures' now (and advanced there): the figures' cells and, for a span over a
// day long, its days.
void DescribeCells(const Tracker& tracker, ReportFigures& figures);
// The same from all the logs' strikes by time (the cells' numbers come from
// the whole stream).
void FindCells(const std::vector<Strike>& strikes, ReportFigures& figures);
