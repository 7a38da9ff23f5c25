// CPaintDC: BeginPaint when made, EndPaint when it goes.
#pragma once

#include <windows.h>

#include "framework/window.h"

// Make one only while handling WM_PAINT: BeginPaint validates the update region, without which the
// platform keeps sending WM_PAINT. The handle is kept so that EndPaint gets the same window.
class CPaintDC {
public:
    explicit CPaintDC(CWnd* window) : m_window(window->m_hWnd) { m_hDC = ::BeginPaint(m_window, &m_ps); }
    ~CPaintDC() { ::EndPaint(m_window, &m_ps); }
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;

    HDC GetSafeHdc() const { return m_hDC; }
    BOOL DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }

private:
    HDC m_hDC;
    HWND m_window;
    PAINTSTRUCT m_ps{};
};
