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

// strikes: all the logs' strikes by time (the cells' numbers come from
// the whole stream); from..now is the span. Fills the figures' cells and,
// for a span over a day long, its days.
void FindCells(const std::vector<Strike>& strikes, ReportFigures& figures);
