// The warning as it would have been issued live: the stream of strikes
// through the tracker, the warning looked at every whole minute and at
// every discharge near enough to matter, from the strikes up to then only.
#pragma once

#include <cstdint>
#include <vector>

#include "report/stream/gone_threat.h"
#include "report/stream/strike_threat.h"
#include "report/stream/tracker.h"
#include "report/stream/warning.h"

class WarningHistory {
public:
    explicit WarningHistory(const WarningSettings& settings);
    // Strikes in time order.
    void Feed(const Strike& strike);
    // Looks at every whole minute up to now, and at now.
    void Tick(int64_t now);

    const WarningSettings& Settings() const { return settings_; }
    const Warning& Now() const { return warning_; }
    const Threat& ThreatNow() const { return threat_; }
    const std::vector<WarningPeriod>& Periods() const { return periods_; }
    // The tracker under it: the report's cells come from the same stream.
    // Advancing it to t (its frames are the minute's whatever it is asked)
    // changes nothing the warning sees.
    void AdvanceStreamTo(int64_t t);
    const Tracker& Stream() const { return tracker_; }
    // Where the stream stands at t, for a stream run in parts: the cells it has
    // forgotten and found anew, the start of the period going on (t when none is).
    struct Cut {
        size_t finished = 0, revived = 0;
        int64_t periodStart = INT64_MIN;
    };
    Cut CutAt(int64_t t) const;
    // Whether the cells forgotten by the cut are still so, none found anew since.
    bool KeptSince(const Cut& cut) const;
    // What earlier parts told goes before what this one told from its cut on.
    void TakeOn(std::vector<CellView> finished, std::vector<WarningPeriod> periods, const Cut& own);
    // The state now and the periods that overlap from..to.
    WarningFigures Figures(int64_t from, int64_t to) const;

private:
    void LookAt(int64_t t, bool wholeMinute);
    void MinutesBefore(int64_t t);

    WarningSettings settings_;
    LikelyWithin withinWarning_;
    Tracker tracker_;
    StrikeThreat strikes_;
    GoneThreat gone_;
    ThreatReason goneAtMinute_; // as of the last whole minute
    std::vector<CellView> cells_;
    Threat cellThreat_;
    Threat threat_;
    Warning warning_;
    std::vector<WarningPeriod> periods_;
    int64_t lastMinute_ = INT64_MIN; // the last whole minute looked at
    int64_t lastLook_ = 0;
};
