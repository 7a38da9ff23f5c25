// The span of a report and the figures that are counts: per type, per time
// bin, the rate and the closest strike.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "report/figures/figures.h"
#include "report/reading/packed_strikes.h"
#include "report/reading/strikes.h"

// The bin length for a span: 5, 10, 15, 30 or 60 minutes.
int64_t BinSecondsFor(int64_t spanSeconds);

// The strikes from..to (inclusive) of strikes sorted by time.
StrikeView StrikesBetween(const PackedStrikes& strikes, int64_t from, int64_t to);

// Counts, bins, rate and the closest strike of the span's strikes (sorted,
// at least one); cells are left to DescribeCells.
ReportFigures Summarise(std::vector<Strike> strikes, int64_t from, int64_t to);
// The same for strikes, a part of kept, which the figures then share; with
// chartsTo, now is that moment (when later than the newest strike) and the
// bins run to it, so that the strikes may be none.
ReportFigures Summarise(std::shared_ptr<const PackedStrikes> kept, StrikeView strikes, int64_t from, int64_t to,
                        int64_t chartsTo = INT64_MIN);
