// The floor for Corvane's idle cost: the same framework and message loop,
// an empty dialog and a 15 ms timer whose ticks do nothing.
#include <windows.h>
#include <commctrl.h>

#include "framework/application.h"
#include "framework/dialog.h"

namespace {

constexpr UINT IDD_FLOOR = 202;

class CFloorDlg : public CDialog {
public:
    CFloorDlg() : CDialog(IDD_FLOOR, nullptr) {}

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        MoveWindow(100, 100, 300, 300, TRUE);
        SetTimer(69, 15);
        return TRUE;
    }
    void OnTimer(UINT_PTR) { Default(); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CFloorDlg, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

class CFloorApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        ::InitCommonControls();
        CFloorDlg dlg;
        m_pMainWnd = &dlg;
        dlg.DoModal();
        return FALSE;
    }
};

CFloorApp theFloorApp;

} // namespace
