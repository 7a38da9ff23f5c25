/*
 * Routes a platform window's messages to its C++ object. SubclassWindow stores the object in the
 * window's user data and puts SubclassProc in front of the original procedure; each message then
 * passes through Dispatch to WindowProc, and from there to a mapped handler or to Default.
 */
#include "framework/window.h"

#include "framework/application.h"

LRESULT CWnd::Default()
{
    return ::CallWindowProcA(m_superProc, m_hWnd, m_currentMsg.message, m_currentMsg.wParam,
                             m_currentMsg.lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(message, wParam);
    if (entry != nullptr) return entry->call(this, wParam, lParam);
    return OnUnmappedMessage(message, wParam, lParam);
}

LRESULT CWnd::OnUnmappedMessage(UINT, WPARAM, LPARAM)
{
    return Default();
}

void CWnd::SubclassWindow(HWND hWnd)
{
    // The object is stored before the procedure is swapped, because SubclassProc uses that pointer
    // from its first message on.
    m_hWnd = hWnd;
    ::SetWindowLongPtrA(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_superProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassProc)));
}

LRESULT CWnd::Dispatch(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A handler may cause further messages to this window before it returns. Restoring the outer
    // one lets a later Default call still forward the right message.
    const MSG outer = m_currentMsg;
    m_currentMsg = MSG{m_hWnd, message, wParam, lParam, 0, {}};
    LRESULT result = 0;
    // No exception may cross into the window system.
    try {
        result = WindowProc(message, wParam, lParam);
    } catch (...) {
        result = 0;
    }
    m_currentMsg = outer;
    return result;
}

LRESULT CALLBACK CWnd::SubclassProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* window = reinterpret_cast<CWnd*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    // WM_NCDESTROY, the last message, bypasses Dispatch, so a map entry for it would not run.
    if (message != WM_NCDESTROY) return window->Dispatch(message, wParam, lParam);

    // The window is gone: unbind the object, and the application forgets it.
    WNDPROC superProc = window->m_superProc;
    ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(superProc));
    ::SetWindowLongPtrA(hWnd, GWLP_USERDATA, 0);
    window->m_hWnd = nullptr;
    CWinApp* app = AfxGetApp();
    if (app != nullptr && app->m_pMainWnd == window) app->m_pMainWnd = nullptr;
    return ::CallWindowProcA(superProc, hWnd, message, wParam, lParam);
}
