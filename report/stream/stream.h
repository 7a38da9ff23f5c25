// The stream: strikes in time order through the tracker and the strike
// threat, and the warning as it would have been issued live, looked at every
// whole minute and at every discharge near enough to matter, from the strikes
// up to then only. The report's cells and its warning both come from it.
#pragma once

#include <cstdint>
#include <vector>

#include "report/stream/gone_threat.h"
#include "report/stream/strike_threat.h"
#include "report/stream/tracker.h"
#include "report/stream/warning.h"

class Stream {
public:
    explicit Stream(const WarningSettings& settings);
    // Strikes in time order.
    void Feed(const Strike& strike);
    // Looks at every whole minute up to now, and at now.
    void Tick(int64_t now);
    // Lets the cells age up to t (the tracker's frames are the minute's
    // whatever it is asked): changes nothing the warning sees.
    void AdvanceTo(int64_t t);

    // Every cell confirmed by now, lost ones as they were at their end, by id.
    std::vector<CellView> Cells(int64_t now) const { return tracker_.CellsUpTo(now); }
    // The cells followed now, placed only: what the warning looks at each minute.
    std::vector<CellView> Places(int64_t now) const { return tracker_.Places(now); }
    // The cells lost by now, in the order they were lost.
    const std::vector<CellView>& Lost() const { return tracker_.Lost(); }
    const WarningSettings& Settings() const { return settings_; }
    const Warning& Now() const { return warning_; }
    const Threat& ThreatNow() const { return threat_; }
    const std::vector<WarningPeriod>& Periods() const { return periods_; }
    // Why the warning in force was not seen gone at the last whole minute (GoneBlocker bits).
    unsigned GoneBlockers() const { return gone_.Blockers(); }
    // The state now and the periods that overlap from..to.
    WarningFigures Figures(int64_t from, int64_t to) const;

    // Streams resumed from a checkpoint made by a warm-up (StreamParts): what
    // this one reported so far is dropped, but for the warning's period going
    // on, so that it reports from t on.
    void StartReport(int64_t t);
    // Whether, its report started there, it goes on from where earlier came
    // to: the same warning, and no cell lost before then reacquired since.
    bool GoesOnFrom(const Stream& earlier) const;
    // What earlier reported before this one's report began goes first (moved
    // from earlier when it is given up).
    void ReportAfter(Stream earlier);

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
    int64_t reportFrom_ = INT64_MIN;
    Warning warningAtReport_; // the warning as the report began
};
