// The span of a report and the figures that are counts: per type, per time
// bin, the rate and the closest strike.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "report/figures.h"
#include "report/strikes.h"

// The bin length for a span: 5, 10, 15, 30 or 60 minutes.
int64_t BinSecondsFor(int64_t spanSeconds);

// The strikes from..to (inclusive) of strikes sorted by time.
std::span<const Strike> StrikesBetween(const std::vector<Strike>& strikes, int64_t from, int64_t to);

// Counts, bins, rate and the closest strike of the span's strikes (sorted,
// at least one); cells are left to FindCells.
ReportFigures Summarise(std::vector<Strike> strikes, int64_t from, int64_t to);
// The same for strikes, a part of kept, which the figures then share.
ReportFigures Summarise(std::shared_ptr<const std::vector<Strike>> kept, std::span<const Strike> strikes, int64_t from,
                        int64_t to);
