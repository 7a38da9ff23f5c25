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
    POLL_TRACE_LIST_PAINTS(m_list.m_hWnd);
    m_gateReader.Start(gateRegion.View(), m_hWnd, *windowLookClock);
    m_timerId = SetTimer(POLL_TIMER_ID, POLL_PERIOD_MS);
}

// A look, and what it or the reader's thread took handed on. Under Wine a
// row costs the list two updates of its scroll bars, 20 ms: the rows of one
// tick are drawn at once, so that a busy list catches up.
void CStrikeDlg::PollGate()
{
    POLL_TRACE(TraceMark::CycleStart);
    m_gateReader.LookOnTheTimer();
    HandOnTakenRecords();
    POLL_TRACE(TraceMark::CycleEnd);
}

void CStrikeDlg::HandOnTakenRecords()
{
    if (m_gateReader.Taken().Empty()) return;
    WindowReceivers receivers(*this);
    m_list.SetRedraw(FALSE);
    HandleTakenRecords(m_gateReader.Taken(), receivers);
    m_list.SetRedraw(TRUE);
}

// What the reader's thread took after the last tick is listed and logged
// still: its timer message would come after the window has gone.
void CStrikeDlg::StopPolling()
{
    KillTimer(m_timerId);
    m_gateReader.Stop();
    HandOnTakenRecords();
    gateRegion.Close();
}

void CStrikeDlg::OnTimer(UINT_PTR)
{
    PollGate();
    Default();
}
