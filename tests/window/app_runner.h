// Runs Corvane's start-up (theApp.InitInstance) on a thread of its own, so a
// test can drive the real window from outside as a user would.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

#include "gate/gate_mapping.h"

class AppRunner {
public:
    // Resets the process-wide state, as a fresh process would have it.
    AppRunner();
    ~AppRunner();
    AppRunner(const AppRunner&) = delete;
    AppRunner& operator=(const AppRunner&) = delete;

    HWND window() const { return window_; }
    HWND control(int id) const { return ::GetDlgItem(window_, id); }

    // One poll cycle, run by the window's own thread.
    void Tick() const { ::SendMessageA(window_, WM_TIMER, 69, 0); }
    // The two ticks a new record needs: one keeps its text, the next takes it
    // (every look reads the clock a tick after the one before).
    void Look() const { Tick(), Tick(); }
    void Click(int id) const { ::SendMessageA(control(id), BM_CLICK, 0, 0); }
    // A key as the dialog's keyboard handling sees it, at the focused control.
    void PressKey(WPARAM key) const;
    void SendCloseCommand() const { ::PostMessageA(window_, WM_SYSCOMMAND, SC_CLOSE, 0); }

    // Waits until start-up has returned.
    void WaitForExit();

    HWND Focus() const;
    int RowCount() const;
    std::string Cell(int row, int column) const;
    std::string ColumnHeading(int column) const;
    int ColumnWidth(int column) const;
    std::string Text(int id) const;
    RECT WindowRect() const;
    // The control's place in the window's client area.
    RECT ChildRect(int id) const;

private:
    std::atomic<DWORD> threadId_{0};
    std::atomic<bool> finished_{false};
    std::thread thread_;
    HWND window_ = nullptr;
};

// The gate as the detector host holds it.
class GateWriter {
public:
    GateWriter();

    void Write(const std::string& text);      // with its zero byte
    void WriteRaw(const void* bytes, size_t size);

private:
    CGateMapping gate_;
};

// Polls a condition for up to a few seconds; false if it never held.
template <typename Condition>
bool WaitUntil(Condition condition, int timeoutMs = 5000)
{
    for (int waited = 0; waited < timeoutMs; waited += 5) {
        if (condition()) return true;
        ::Sleep(5);
    }
    return condition();
}
