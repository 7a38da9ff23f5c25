// Opening, polling and releasing the gate, as members of the main window.
#include "gate/gate_poller.h"

#include "gate/poll_cycle.h"
#include "gate/poll_trace.h"
#include "log/csv_log.h"
#include "ui/strike_dlg.h"

HANDLE gateMapping = nullptr;
void* gateView = nullptr;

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
    gateMapping = ::CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, GATE_SIZE,
                                       GATE_NAME);
    gateView = ::MapViewOfFile(gateMapping, FILE_MAP_WRITE, 0, 0, GATE_SIZE);
    m_timerId = SetTimer(POLL_TIMER_ID, POLL_PERIOD_MS);
}

void CStrikeDlg::PollGate()
{
    POLL_TRACE(TraceMark::CycleStart);
    WindowReceivers receivers(*this);
    RunPollCycle(static_cast<const volatile char*>(gateView), receivers);
}

void CStrikeDlg::StopPolling()
{
    KillTimer(m_timerId);
    ::UnmapViewOfFile(gateView);
    ::CloseHandle(gateMapping);
    gateView = nullptr;
    gateMapping = nullptr;
}

void CStrikeDlg::OnTimer(UINT_PTR)
{
    PollGate();
    Default();
}
