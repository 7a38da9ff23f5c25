// Whether the threat of a warning in force has plainly gone, so that its all
// clear need not wait out the clear time: the cell that made it moving away,
// beyond the warning distance with its uncertainty, nothing within the
// distance lately; never where the stream cannot tell (a cell standing near,
// a storm still forming, a cell that is only quiet).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "report/reading/strikes.h"
#include "report/stream/cell_view.h"
#include "report/stream/strike_threat.h"
#include "report/stream/warning.h"

// Why the threat of a warning in force was not seen gone at a minute: the
// checks it failed, a bit each (for the benchmarks that weigh them).
enum GoneBlocker : unsigned {
    GONE_NO_MAKER = 1,        // no cell explains the latest threat
    GONE_MAKER_NOT_AWAY = 2,  // the maker not moving away
    GONE_MAKER_WITHIN = 4,    // the maker not beyond reach
    GONE_MAKER_QUIET = 8,     // the maker gone, but not seen so while still striking
    GONE_OTHER_CELL = 16,     // another cell could come within reach in the clear time
    GONE_NEAR_DISCHARGE = 32, // a discharge within the distance lately, not the scatter of one moving away
    GONE_UNEXPLAINED = 64,    // a discharge near that no cell explains
    GONE_NOT_STEADY = 128,    // seen gone, but not yet for GONE_STEADY_SECONDS
};

class GoneThreat {
public:
    explicit GoneThreat(const WarningSettings& settings);
    // Strikes in time order; noise is ignored.
    void Add(const Strike& strike);
    // At a whole minute, with the cells known then, the threat the warning
    // in force counts from (source None: none in force) and the latest
    // discharge likely within the warning distance (0: none): source Gone
    // with the cell that made it, or None.
    ThreatReason Minute(const std::vector<CellView>& cells, const ThreatReason& latest, int64_t lastNearAt, int64_t now);
    // Whether a strike at warning level is only such scatter for the warning
    // at now: of any cell moving away while a warning is in force, of the cell
    // that ended it early within the clear time since (a cell forming near
    // still warns: it comes in nearer, or more often than scatter).
    bool OnlyScatter(const ThreatReason& strike, const Warning& warning, int64_t now) const;
    // The checks the last minute's threat failed (GoneBlocker bits); 0 when seen gone or none in force.
    unsigned Blockers() const { return blockers_; }

private:
    WarningSettings settings_;
    LikelyWithin withinWarning_;
    std::deque<Strike> recent_;      // read within GONE_FORMING_KM, the last GONE_QUIET_SECONDS
    // Read at any distance, the last GONE_QUIET_SECONDS before the last
    // minute (the first aroundAtMinute_ of them) and since.
    std::deque<Strike> around_;
    std::size_t aroundAtMinute_ = 0;
    // Moving away and beyond reach at the last minute; each excuses a strike
    // only where its strikes then lay about its tracked place (fits_, worked
    // out when first asked: 1 yes, 0 no, -1 not yet).
    std::vector<CellView> departing_;
    mutable std::vector<signed char> fits_;
    unsigned blockers_ = 0;
    int steadyCell_ = -1; // the cell seen gone at each minute since goneSince_, up to lastGoneAt_
    int64_t goneSince_ = 0, lastGoneAt_ = 0;
    // Cells seen so while still striking, and when: one gone quiet since is
    // not only quiet, it went.
    std::deque<std::pair<int, int64_t>> seenGoing_;
    bool SeenGoing(int id) const;
    // Whether a discharge is one a cell seen moving away at the last minute
    // explains, read within the warning distance by the detector's scatter
    // (GONE_OWN_SIGMAS, GONE_OWN_NEAREST_SHARE, no more of them than its rate
    // gives): it tells no threat coming back. Of one cell only, by its
    // number, when cell is not 0.
    bool Departing(const ThreatReason& strike, int cell = 0) const;
    bool FitsAt(std::size_t departing) const;
    bool Explains(const CellView& cell, const ThreatReason& strike) const;
    double ScatterAllowed(const CellView& cell) const;
    unsigned BlockersOf(const std::vector<CellView>& cells, const CellView* maker, int64_t now) const;
};
