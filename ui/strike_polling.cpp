// Opening, polling and releasing the gate, as members of the main window.
#include "gate/gate_poller.h"
#include "gate/poll_cycle.h"
#include "gate/poll_trace.h"
#include "log/csv_log.h"
#include "ui/strike_dlg.h"

namespace {

// The window shows; the log writes.
class WindowReceivers : public StrikeReceivers {
public:
    explicit WindowReceivers(CStrikeDlg& window) : window_(window) {}
    void ShowHeartbeat(const StrikeEvent& event) override { window_.ShowHeartbeat(event); }
    void AddStrikeRow(const StrikeEvent& event) override
    {
        POLL_TRACE(TraceMark::RowStart, &event);
        window_.AddStrikeRow(event);
        POLL_TRACE(TraceMark::RowEnd);
    }
    void AppendCsvLine(const StrikeEvent& event) override
    {
        ::AppendCsvLine(event);
        POLL_TRACE(TraceMark::CsvEnd);
    }

private:
    CStrikeDlg& window_;
};

} // namespace

void CStrikeDlg::StartPolling()
{
    gateRegion.Open();
    m_timerId = SetTimer(POLL_TIMER_ID, POLL_PERIOD_MS);
}

void CStrikeDlg::PollGate()
{
    POLL_TRACE(TraceMark::CycleStart);
    WindowReceivers receivers(*this);
    RunPollCycle(gateRegion.View(), receivers, *windowLookClock);
}

void CStrikeDlg::StopPolling()
{
    KillTimer(m_timerId);
    gateRegion.Close();
}

void CStrikeDlg::OnTimer(UINT_PTR)
{
    PollGate();
    Default();
}
