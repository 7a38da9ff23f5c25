#include "app/strike_app.h"

#include <windows.h>
#include <commctrl.h>

#include "app/settings_file.h"
#include "log/csv_log.h"
#include "ui/strike_dlg.h"

CStrikeApp theApp;

CStrikeApp::CStrikeApp() = default;
CStrikeApp::~CStrikeApp() = default;

BEGIN_MESSAGE_MAP(CStrikeApp, CWinApp)
    ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

// False: the window has ended, and with it the application.
BOOL CStrikeApp::InitInstance()
{
    ::InitCommonControls();
    CWinApp::InitInstance();
    AfxEnableControlContainer();
    LoadSettings();
    CStrikeDlg dlg(nullptr);
    m_pMainWnd = &dlg;
    dlg.DoModal();
    SaveSettings();
    FlushCsvBacklog(); // a last try for lines a locked file refused
    return FALSE;
}
