// Storm cells of a report: the tracker run over the logs' strikes as a
// stream, its cells at the span's newest strike described as figures.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "report/figures.h"
#include "report/strikes.h"
#include "report/tracker.h"

// The cells shown in full are those seen in the span's last hours.
constexpr int64_t TRACKING_SECONDS = 3 * 3600;

// The stream for a span starts this long before the midnight that begins the
// day before the span's first, in every report. A stream started cold tells
// cells that a longer stream had told before; within a few hours (longer
// than cells live and are kept) it has come to the same cells, so from that
// midnight on it tells and numbers cells as a longer stream does: those of
// the span's days and of the day before (still seen in the span).
constexpr int64_t STREAM_WARM_UP_SECONDS = 6 * 3600;
int64_t StreamStartFor(int64_t from);

// The figures of a cell as the stream told it.
CellTrack CellFigures(const CellView& view);

// Every cell told by now, ended ones as they were at their end, by id.
std::vector<CellView> CellsUpTo(const Tracker& tracker, int64_t now);

// The cells of the figures' span, from a tracker fed the strikes up to the
// figures' now (and advanced there): the figures' cells and, for a span over a
// day long, its days.
void DescribeCells(const Tracker& tracker, ReportFigures& figures);
// The same from the logs' strikes by time, streamed from StreamStartFor the span.
void FindCells(std::span<const Strike> strikes, ReportFigures& figures);
