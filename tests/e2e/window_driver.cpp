// Drives a running corvane.exe from outside, as a user would: waits for its
// window, reads its row count, moves it, presses keys, closes it.
#include <windows.h>
#include <commctrl.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// EnumWindows calls this once per top-level window. TRUE asks for the next window, and FALSE ends
// the search at the first match, whose handle goes out through the pointer packed in found.
// Without a match that variable keeps whatever the caller put there.
BOOL CALLBACK FindCorvane(HWND window, LPARAM found)
{
    char title[32] = {}, className[32] = {};
    ::GetWindowTextA(window, title, sizeof title);
    ::GetClassNameA(window, className, sizeof className);
    // Title and class must both match: #32770 is the class Windows gives to dialog boxes, so
    // another kind of window that happens to be titled Corvane is passed over.
    if (std::strcmp(title, "Corvane") != 0 || std::strcmp(className, "#32770") != 0) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

HWND Corvane()
{
    // Stays null when no window matches, which is what the wait-exit and watch commands test for.
    HWND found = nullptr;
    ::EnumWindows(&FindCorvane, reinterpret_cast<LPARAM>(&found));
    return found;
}

// The window once it has finished creation: the list holds the focus.
HWND ReadyCorvane()
{
    HWND window = Corvane();
    if (window == nullptr) return nullptr;
    GUITHREADINFO info{};
    // The call fails unless the structure states its own size. It can ask about a thread of
    // another process, whereas GetFocus would only see the driver's own.
    info.cbSize = sizeof info;
    if (!::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &info) ||
        info.hwndFocus == nullptr)
        return nullptr;
    return window;
}

// Handles the process holds, from the system's handle table (Wine answers
// GetProcessHandleCount with 0).
unsigned long HandleCount(DWORD pid)
{
    // The layout must match what ntdll writes, field for field; the pointer-sized member makes an
    // entry longer in a 64-bit build.
    struct Entry {
        ULONG ownerPid;
        BYTE objectType, flags;
        USHORT value;
        PVOID object;
        ULONG access;
    };
    // The single entry stands for count of them, laid out one after another in the buffer.
    struct Table {
        ULONG count;
        Entry entries[1];
    };
    using Query = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);
    auto query = reinterpret_cast<Query>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation")));
    if (query == nullptr) return 0;
    std::string buffer(1 << 16, '\0');
    ULONG needed = 0;
    // The size a table needs can change between two calls, so the buffer simply doubles until one
    // fits: 64 KB, 128 KB, 256 KB and so on. The reported size in needed is not used.
    while (query(16 /* handle table */, buffer.data(), static_cast<ULONG>(buffer.size()), &needed) ==
           static_cast<LONG>(0xC0000004 /* too small */))
        buffer.resize(buffer.size() * 2);
    const auto* table = reinterpret_cast<const Table*>(buffer.data());
    unsigned long count = 0;
    // The comparison adds 1 for each entry owned by pid and 0 for the others.
    for (ULONG i = 0; i < table->count; ++i) count += table->entries[i].ownerPid == pid;
    return count;
}

int Rows(HWND window)
{
    // This message carries no pointers, so it works across processes. SendMessage returns only
    // after the window's thread has answered.
    return static_cast<int>(::SendMessageA(::GetDlgItem(window, 1000), LVM_GETITEMCOUNT, 0, 0));
}

// One line of the window's figures: rows, handles, GUI objects, memory.
void PrintStats(HWND window)
{
    DWORD pid = 0;
    ::GetWindowThreadProcessId(window, &pid);
    HANDLE process = ::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
    // The process handle opened just above belongs to the driver, so it does not raise this count,
    // which goes by owner.
    const unsigned long handles = HandleCount(pid);
    PROCESS_MEMORY_COUNTERS memory{};
    ::GetProcessMemoryInfo(process, &memory, sizeof memory);
    std::printf("rows %d handles %lu gdi %lu user %lu working_set %llu pagefile %llu\n",
                Rows(window), handles, ::GetGuiResources(process, GR_GDIOBJECTS),
                ::GetGuiResources(process, GR_USEROBJECTS),
                static_cast<unsigned long long>(memory.WorkingSetSize),
                static_cast<unsigned long long>(memory.PagefileUsage));
    // Output into a pipe or file is buffered in blocks; flushing lets a reader see each line of a
    // long watch as it is taken.
    std::fflush(stdout);
    ::CloseHandle(process);
}

// Tries the condition every 10 ms and once more after the last sleep, so a timeout of 0 still
// tests once. Only the sleeps here count towards timeoutMs, not the time the condition takes: 5000
// means 500 tries and a final one.
template <typename Condition>
bool WaitFor(int timeoutMs, Condition condition)
{
    for (int waited = 0; waited < timeoutMs; waited += 10) {
        if (condition()) return true;
        ::Sleep(10);
    }
    return condition();
}

// Returns the exit code, so that a caller can report and leave in one statement.
int Fail(const std::string& message)
{
    std::fprintf(stderr, "window-driver: %s\n", message.c_str());
    return 1;
}

// The caption buttons are glyphs of the symbol font Marlett; where the
// prefix lacks it, another face stands in and the buttons read "0 1 r".
std::string CaptionFontFace()
{
    LOGFONTA font{};
    font.lfHeight = -12;
    font.lfCharSet = SYMBOL_CHARSET;
    std::strcpy(font.lfFaceName, "Marlett");
    HFONT handle = ::CreateFontIndirectA(&font);
    HDC dc = ::CreateCompatibleDC(nullptr);
    // A font must not be deleted while a device context has it selected, so the old object is kept
    // and put back before the clean-up. GetTextFace names the face really chosen, not the one
    // asked for.
    HGDIOBJ old = ::SelectObject(dc, handle);
    char face[LF_FACESIZE] = {};
    ::GetTextFaceA(dc, sizeof face, face);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::DeleteObject(handle);
    return face;
}

} // namespace

// The first three commands run without a ready window, because they wait for one, wait for its end
// or need none. The commands after them act on a window that must already hold the focus. The exit
// code is 0 on success and 1 after Fail.
int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    // A missing argument gives the fallback, but one that is not a number gives 0, as atoi does.
    auto number = [&](int index, int fallback) {
        return argc > index ? std::atoi(argv[index]) : fallback;
    };
    if (command == "wait") {
        if (!WaitFor(number(2, 20000), [] { return ReadyCorvane() != nullptr; }))
            return Fail("no Corvane window appeared");
        return 0;
    }
    if (command == "wait-exit") {
        if (!WaitFor(number(2, 20000), [] { return Corvane() == nullptr; }))
            return Fail("the Corvane window is still there");
        return 0;
    }
    if (command == "caption-font") {
        const std::string face = CaptionFontFace();
        if (face != "Marlett")
            return Fail("the caption buttons are drawn in \"" + face + "\", not Marlett: they show letters");
        return 0;
    }
    HWND window = ReadyCorvane();
    if (window == nullptr) return Fail("no Corvane window");
    if (command == "rows") {
        std::printf("%d\n", Rows(window));
    } else if (command == "heartbeat") {
        char text[64] = {};
        ::GetDlgItemTextA(window, 1001, text, sizeof text);
        std::printf("%s\n", text);
    } else if (command == "stats") {
        PrintStats(window);
    } else if (command == "watch") {
        // One process for a whole run: starting a Wine process every few
        // seconds would itself disturb what is measured.
        const int period = number(2, 5) * 1000;
        // The window is looked up anew each round, so the loop ends by itself, with exit code 0,
        // once Corvane has closed.
        while (Corvane() != nullptr) {
            PrintStats(window);
            ::Sleep(period);
        }
    } else if (command == "rect") {
        RECT rect;
        ::GetWindowRect(window, &rect);
        // Prints left, top, width and height, the order the move command takes: edges 100, 50,
        // 500, 350 print as "100 50 400 300".
        std::printf("%ld %ld %ld %ld\n", rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top);
    } else if (command == "wait-rows") {
        const int wanted = number(2, 1);
        if (!WaitFor(number(3, 20000), [&] { return Rows(window) >= wanted; }))
            return Fail("the list holds " + std::to_string(Rows(window)) + " rows, not " +
                        std::to_string(wanted));
    } else if (command == "move" && argc == 6) {
        ::MoveWindow(window, number(2, 0), number(3, 0), number(4, 0), number(5, 0), TRUE);
    } else if (command == "minimize") {
        // The modal loop restores the window once at its first idle moment.
        if (!WaitFor(5000, [&] {
                ::PostMessageA(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
                ::Sleep(100);
                // The pause before this gives the window time to act on the posted message; if it
                // is not minimized by then, the next try posts again.
                return ::IsIconic(window) != FALSE;
            }))
            return Fail("the window would not minimize");
    } else if (command == "close") {
        ::PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    } else if (command == "key" && argc == 3) {
        // Any word other than "escape" sends Enter.
        const WPARAM key = std::strcmp(argv[2], "escape") == 0 ? VK_ESCAPE : VK_RETURN;
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        ::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &info);
        ::PostMessageA(info.hwndFocus, WM_KEYDOWN, key, 1);
        ::PostMessageA(info.hwndFocus, WM_KEYUP, key, 0xC0000001);
    } else {
        // Also reached when a known command has the wrong number of arguments, such as move with
        // three numbers.
        return Fail("usage: window-driver wait|wait-exit [MS] | caption-font | rows | heartbeat | stats | watch SECONDS | rect | wait-rows N [MS] | "
                    "move X Y W H | minimize | close | key escape|enter");
    }
    return 0;
}
