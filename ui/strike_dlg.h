// The main window: the strike list, the heartbeat line, Clear and the three
// option check boxes. It also hosts the gate's poll timer.
#pragma once

#include "framework/controls.h"
#include "framework/dialog.h"
#include "gate/gate_poller.h"
#include "gate/gate_record.h"

class CStrikeDlg : public CDialog {
public:
    explicit CStrikeDlg(CWnd* parent = nullptr);
    ~CStrikeDlg() override;

    // Receivers of the poll cycle (strike_list.cpp).
    void AddStrikeRow(const StrikeEvent& event);
    void ShowHeartbeat(const StrikeEvent& event);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    // strike_dlg.cpp
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnSize(UINT type, int width, int height);
    void OnClose();
    void OnBnClickedIncludeNoise();
    void OnBnClickedLogCsv();
    void OnBnClickedDistMile();
    void LayoutList();

    // strike_list.cpp
    void SetUpStrikeList();
    void SetDistanceHeading();
    void OnBnClickedClear();

    // strike_polling.cpp
    void StartPolling();
    void PollGate();
    void HandOnTakenRecords();
    void StopPolling();
    void OnTimer(UINT_PTR timerId);

    DECLARE_MESSAGE_MAP()

private:
    HICON m_hIcon;
    CListCtrl m_list;
    UINT_PTR m_timerId = 0;
    CGateReader m_gateReader; // stops with the window object at the latest
    CButton m_chkNoise;
    CButton m_chkCsv;
    CButton m_chkMiles;
};
