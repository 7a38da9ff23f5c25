// The warning of a report: as it would have been issued live over the
// strikes up to now, shown over the span.
#pragma once

#include <cstdint>
#include <vector>

#include "report/figures.h"
#include "report/strikes.h"
#include "report/warning.h"

// strikes by time, those after now left out; the warning shown over the
// figures' span and on to now, and the figures' cells from the same stream
// at the figures' now: one pass over the strikes.
void TrackAndWarn(const std::vector<Strike>& strikes, int64_t now, const WarningSettings& settings,
                  ReportFigures& figures);
