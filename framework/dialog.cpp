/*
 * Runs a dialog from its template and gives OK, Cancel and F1 their default effect. DoModal passes
 * the object itself through DialogBoxParamA to DialogProc, which subclasses the new window, lets
 * OnInitDialog fill it and then centres it if nothing has moved it. From then on messages go
 * through the message map first, and what it leaves unbound reaches OnUnmappedMessage. UpdateData
 * runs DoDataExchange in either direction.
 */
#include "framework/dialog.h"

#include "framework/application.h"

void DDX_Control(CDataExchange* pDX, int id, CWnd& control)
{
    // An identifier without a control leaves the handle null, so the next exchange tries again.
    if (control.m_hWnd == nullptr) control.m_hWnd = ::GetDlgItem(pDX->m_pDlgWnd->m_hWnd, id);
}

INT_PTR CDialog::DoModal()
{
    HWND parent = m_pParentWnd != nullptr ? m_pParentWnd->m_hWnd : nullptr;
    return ::DialogBoxParamA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(m_nIDTemplate), parent,
                             &DialogProc, reinterpret_cast<LPARAM>(this));
}

BOOL CDialog::UpdateData(BOOL saveAndValidate)
{
    CDataExchange exchange(this, saveAndValidate);
    DoDataExchange(&exchange);
    return TRUE;
}

BOOL CDialog::OnInitDialog()
{
    // This first exchange binds the controls, so an override must call this before it uses them.
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (UpdateData(TRUE)) EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

LRESULT CDialog::OnUnmappedMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // BN_CLICKED is 0, so the commands the dialog manager sends for Enter and Esc land here as
    // well as real clicks.
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        if (LOWORD(wParam) == IDOK) {
            OnOK();
            return 0;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            OnCancel();
            return 0;
        }
    }
    // F1 without Shift, Ctrl or Alt is the application's Help command.
    if (message == WM_HELP && ::GetKeyState(VK_SHIFT) >= 0 && ::GetKeyState(VK_CONTROL) >= 0 &&
        ::GetKeyState(VK_MENU) >= 0) {
        CWinApp* app = AfxGetApp();
        if (app != nullptr && app->OnCmdMsg(ID_HELP)) return TRUE;
    }
    return CWnd::OnUnmappedMessage(message, wParam, lParam);
}

// Only WM_INITDIALOG is handled here; from then on the window runs through
// the subclass procedure, and this procedure answers "not handled".
INT_PTR CALLBACK CDialog::DialogProc(HWND hWnd, UINT message, WPARAM, LPARAM lParam)
{
    // Messages sent before WM_INITDIALOG, such as WM_SETFONT, do not carry the object in lParam.
    if (message != WM_INITDIALOG) return FALSE;
    auto* dialog = reinterpret_cast<CDialog*>(lParam);
    dialog->SubclassWindow(hWnd);
    // Taken before OnInitDialog, so that a move made there shows as a difference and is kept.
    RECT firstPlace;
    ::GetWindowRect(hWnd, &firstPlace);
    BOOL setFocus = TRUE;
    // An exception must not cross into the window system; the dialog then stays open and setFocus
    // stays TRUE.
    try {
        setFocus = dialog->OnInitDialog();
    } catch (...) {
    }
    dialog->CenterIfUnmoved({firstPlace.left, firstPlace.top});
    // TRUE lets the platform give the focus to the default control; FALSE keeps the focus set
    // during start-up.
    return setFocus;
}

// A dialog that its creation left where the platform first put it is
// centred on the work area of its monitor.
void CDialog::CenterIfUnmoved(POINT firstPlace)
{
    const LONG style = ::GetWindowLongA(m_hWnd, GWL_STYLE);
    if ((style & (DS_CENTER | DS_CENTERMOUSE | DS_ABSALIGN)) != 0) return;
    RECT now;
    GetWindowRect(&now);
    if (now.left != firstPlace.x || now.top != firstPlace.y) return;

    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoA(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& work = monitor.rcWork;
    const int width = now.right - now.left;
    const int height = now.bottom - now.top;
    // A work area from 0 to 1920 and a width of 400 give x = 760. A width of 2000 gives -40,
    // hanging over equally on both sides.
    const int x = work.left + (work.right - work.left - width) / 2;
    const int y = work.top + (work.bottom - work.top - height) / 2;
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
