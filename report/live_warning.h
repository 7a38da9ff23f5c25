// The warning of a report issued anew: as it would have been issued live
// over the strikes up to now, shown over a span.
#pragma once

#include <cstdint>
#include <vector>

#include "report/packed_strikes.h"
#include "report/warning.h"

// strikes by time; those after now are left out.
WarningFigures LiveWarning(const PackedStrikes& strikes, int64_t now, int64_t from, int64_t to,
                           const WarningSettings& settings);
