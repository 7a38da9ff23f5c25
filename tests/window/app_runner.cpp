/*
 * Runs the application's dialog on a second thread and works it from the test's thread through
 * window messages. The constructor resets the globals, starts the thread and waits until the
 * dialog has the focus. Sent messages return only after the window's thread has handled them, so
 * their effects can be read at once; posted ones, used for keys and closing, need WaitForExit
 * before results are read. GateWriter fills the shared memory that the application polls.
 */
#include "app_runner.h"

#include <commctrl.h>

#include <cstring>
#include <stdexcept>

#include "app/strike_app.h"
#include "gate/gate_poller.h"
#include "gate/poll_cycle.h"
#include "settings/settings.h"

namespace {

// EnumThreadWindows calls this for one window after another until it returns FALSE; "#32770" is
// the system's class for dialogs.
BOOL CALLBACK FindDialog(HWND window, LPARAM found)
{
    char className[32] = {};
    ::GetClassNameA(window, className, sizeof className);
    if (std::strcmp(className, "#32770") != 0 || !::IsWindowVisible(window)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// Every look a tick after the one before, whoever sends the timer message.
class LooksATickApart : public LookClock {
public:
    long long Microseconds() override { return now_ += POLL_PERIOD_MS * 1000LL; }
    void Wait() override {}

private:
    long long now_ = 0;
};

LooksATickApart testClock;

} // namespace

AppRunner::AppRunner()
{
    // Set before the thread starts, so start-up sees these values and no two threads touch them at
    // once.
    windowLookClock = &testClock;
    looksOnTheWindowsTimer = true;
    settings = Settings{};
    gateRecord = GateRecord{};
    lastSequence = 0;
    gateLooks = GateLooks{};
    thread_ = std::thread([this] {
        threadId_ = ::GetCurrentThreadId();
        theApp.InitInstance();
        finished_ = true;
    });
    // Ready once creation has given the list the focus; the template's
    // WS_VISIBLE shows the window before that.
    bool shown = WaitUntil([this] {
        DWORD id = threadId_;
        HWND found = nullptr;
        if (id != 0) ::EnumThreadWindows(id, &FindDialog, reinterpret_cast<LPARAM>(&found));
        window_ = found;
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        // finished_ ends the wait early when start-up returns without leaving a window to wait
        // for.
        return (found != nullptr && ::GetGUIThreadInfo(id, &info) && info.hwndFocus != nullptr) ||
               finished_;
    });
    if (window_ != nullptr) ::SendMessageA(window_, WM_NULL, 0, 0); // the modal loop runs
    if (!shown) throw std::runtime_error("the main window did not appear");
}

AppRunner::~AppRunner()
{
    if (!finished_ && window_ != nullptr) ::PostMessageA(window_, WM_COMMAND, IDCANCEL, 0);
    WaitForExit();
}

void AppRunner::WaitForExit()
{
    // A test may have waited already before the destructor does, and a thread can be joined only
    // once.
    if (thread_.joinable()) thread_.join();
    // Leaving by Escape or Enter keeps the gate until the process ends: end it here.
    gateRegion.Close();
}

void AppRunner::PressKey(WPARAM key) const
{
    // Posted, not sent: a dialog's loop looks for Escape and Enter in messages it takes from the
    // queue. 0xC0000001 marks a key that was down and is now released.
    HWND target = Focus() != nullptr ? Focus() : window_;
    ::PostMessageA(target, WM_KEYDOWN, key, 1);
    ::PostMessageA(target, WM_KEYUP, key, 0xC0000001);
}

HWND AppRunner::Focus() const
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    ::GetGUIThreadInfo(threadId_, &info);
    return info.hwndFocus;
}

int AppRunner::RowCount() const
{
    return static_cast<int>(::SendMessageA(control(1000), LVM_GETITEMCOUNT, 0, 0));
}

std::string AppRunner::Cell(int row, int column) const
{
    char text[64] = {};
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    ::SendMessageA(control(1000), LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
    return text;
}

std::string AppRunner::ColumnHeading(int column) const
{
    char text[64] = {};
    LVCOLUMNA info{};
    info.mask = LVCF_TEXT;
    info.pszText = text;
    info.cchTextMax = sizeof text;
    ::SendMessageA(control(1000), LVM_GETCOLUMNA, column, reinterpret_cast<LPARAM>(&info));
    return text;
}

int AppRunner::ColumnWidth(int column) const
{
    return static_cast<int>(::SendMessageA(control(1000), LVM_GETCOLUMNWIDTH, column, 0));
}

std::string AppRunner::Text(int id) const
{
    char text[128] = {};
    ::GetWindowTextA(control(id), text, sizeof text);
    return text;
}

RECT AppRunner::WindowRect() const
{
    RECT rect{};
    ::GetWindowRect(window_, &rect);
    return rect;
}

RECT AppRunner::ChildRect(int id) const
{
    // MapWindowPoints treats the rectangle as two points, so both corners go from screen to client
    // coordinates.
    RECT rect{};
    ::GetWindowRect(control(id), &rect);
    ::MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

GateWriter::GateWriter()
{
    if (!gate_.Open()) throw std::runtime_error("cannot map the gate");
}

void GateWriter::Write(const std::string& text)
{
    // The zero byte ends a short record where a longer one's tail may still lie in the gate.
    WriteRaw(text.c_str(), text.size() + 1);
}

void GateWriter::WriteRaw(const void* bytes, size_t size)
{
    // Longer input is cut at GATE_SIZE, and may then lose its zero byte.
    std::memcpy(gate_.View(), bytes, size < GATE_SIZE ? size : GATE_SIZE);
}
