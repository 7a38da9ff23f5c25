// Whether the threat of a warning in force has plainly gone, so that its all
// clear need not wait out the clear time: the cell that made it moving away,
// beyond the warning distance with its uncertainty, nothing within the
// distance lately; never where the stream cannot tell (a cell standing near,
// a storm still forming, a cell that is only quiet).
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "report/reading/strikes.h"
#include "report/stream/cell_view.h"
#include "report/stream/strike_threat.h"
#include "report/stream/warning.h"

class GoneThreat {
public:
    explicit GoneThreat(const WarningSettings& settings);
    // Strikes in time order; noise is ignored.
    void Add(const Strike& strike);
    // At a whole minute, with the cells known then and the threat the
    // warning in force counts from (source None: none in force): source Gone
    // with the cell that made it, or None.
    ThreatReason Minute(const std::vector<CellView>& cells, const ThreatReason& latest, int64_t now);
    // Whether a discharge is one a cell seen moving away at the last minute
    // explains, read within the warning distance by the detector's scatter
    // (never one read within half of it): it tells no threat coming back.
    bool Departing(const ThreatReason& strike) const;

private:
    WarningSettings settings_;
    LikelyWithin withinWarning_;
    int64_t lastNearAt_ = 0;         // the latest discharge likely within the warning distance
    std::deque<Strike> recent_;      // read within GONE_FORMING_KM, the last GONE_QUIET_SECONDS
    std::vector<CellView> departing_; // moving away and beyond reach, at the last minute
    // Cells seen so while still striking, and when: one gone quiet since is
    // not only quiet, it went.
    std::deque<std::pair<int, int64_t>> seenGoing_;
    bool SeenGoing(int id) const;
};
