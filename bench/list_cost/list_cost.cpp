// What a new top row costs the strike list under this platform: Corvane's
// own dialog template and columns, the list full (501 rows), each way of
// adding a row timed over ROWS rows, and the paint that follows each.
//   list-cost [ROWS]
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "res/resource.h"
#include "ui/strike_rows.h"

namespace {

// Measures the list control by sending it the messages that add a row and timing them apart from
// the painting they cause. For each way of adding, main sets the style, refills the list, then
// adds rows one at a time: the add is timed first, and Pump then runs the pending paint under its
// own timing. A last loop times single window calls on the same list. This frequency is shared by
// each NowMs call, so main must query it before anything is timed.
LARGE_INTEGER frequency;

double NowMs()
{
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// TRUE for WM_INITDIALOG lets the dialog manager set the default focus; FALSE for the rest leaves
// them to its default handling.
INT_PTR CALLBACK DialogProcedure(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG;
}

// The message takes the row from wParam, and from the structure only the column and the text. The
// cast is needed because pszText is not const; setting a text only reads it.
void SetText(HWND list, int item, int subItem, const char* text)
{
    LVITEMA info{};
    info.iSubItem = subItem;
    info.pszText = const_cast<char*>(text);
    ::SendMessageA(list, LVM_SETITEMTEXTA, item, reinterpret_cast<LPARAM>(&info));
}

// Deletes before it inserts, so a full list stays at STRIKE_ROW_CAP + 1 rows. Indexes start at 0,
// so STRIKE_ROW_CAP is the bottom row. The insert carries only column 0; the other columns need a
// message each, sent to row 0, where the new row now stands.
void AddRow(HWND list, const StrikeRowTexts& row)
{
    if (RowCapReached(static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0))))
        ::SendMessageA(list, LVM_DELETEITEM, STRIKE_ROW_CAP, 0);
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.pszText = const_cast<char*>(row.cells[0]);
    ::SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    for (int column = 1; column < STRIKE_COLUMN_COUNT; ++column) SetText(list, 0, column, row.cells[column]);
}

void AddRowWithoutRedraw(HWND list, const StrikeRowTexts& row)
{
    ::SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    AddRow(list, row);
    ::SendMessageA(list, WM_SETREDRAW, TRUE, 0);
}

// The row's calls timed one by one: delete, insert, each text.
std::vector<double> callMs[STRIKE_COLUMN_COUNT + 1];

// Must send the same messages in the same order as AddRow, or its figures no longer explain that
// way's total. Slot 0 of callMs takes the delete with the count query before it, slot 1 the
// insert, and slot column + 1 each further text.
void AddRowTimingEachCall(HWND list, const StrikeRowTexts& row)
{
    double start = NowMs();
    if (RowCapReached(static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0))))
        ::SendMessageA(list, LVM_DELETEITEM, STRIKE_ROW_CAP, 0);
    // Also ends the delete's time, so the insert is timed from the same instant.
    double at = NowMs();
    callMs[0].push_back(at - start);
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.pszText = const_cast<char*>(row.cells[0]);
    ::SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    callMs[1].push_back(NowMs() - at);
    for (int column = 1; column < STRIKE_COLUMN_COUNT; ++column) {
        // Read afresh for each column, so storing the previous sample is not counted.
        at = NowMs();
        SetText(list, 0, column, row.cells[column]);
        callMs[column + 1].push_back(NowMs() - at);
    }
}

// One variant to measure: the label printed, the function that adds a row, and the extended style
// bits in force meanwhile.
struct Way {
    const char* name;
    void (*add)(HWND, const StrikeRowTexts&);
    DWORD extendedStyle;
};

// Returns once the queue is empty. Windows hands out WM_PAINT only when nothing else is waiting,
// so the list's pending paint has run by then.
void Pump()
{
    MSG message;
    while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&message);
}

// Takes the samples by value because it sorts them, and needs at least one. The ranks are plain
// indexes: 300 samples give 150 for the median, 270 for p90, 297 for p99 and 299 for the maximum.
void Print(const char* what, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    const size_t n = ms.size();
    std::printf("  %-6s median %7.2f ms  p90 %7.2f ms  p99 %7.2f ms  max %7.2f ms\n", what, ms[n / 2],
                ms[n * 9 / 10], ms[n * 99 / 100], ms[n - 1]);
}

} // namespace

int main(int argc, char** argv)
{
    const int rows = argc > 1 ? std::atoi(argv[1]) : 300;
    ::QueryPerformanceFrequency(&frequency);
    ::InitCommonControls();
    HWND dialog = ::CreateDialogParamA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_STRIKE_DIALOG), nullptr,
                                       &DialogProcedure, 0);
    if (dialog == nullptr) {
        std::fprintf(stderr, "list-cost: cannot create the dialog\n");
        return 1;
    }
    ::MoveWindow(dialog, 100, 100, 300, 300, TRUE);
    RECT client;
    ::GetClientRect(dialog, &client);
    HWND list = ::GetDlgItem(dialog, IDC_STRIKE_LIST);
    ::MoveWindow(list, 4, 70, client.right - 8, client.bottom - 74, TRUE);
    for (int column = 0; column < STRIKE_COLUMN_COUNT; ++column) {
        LVCOLUMNA info{};
        info.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
        info.fmt = LVCFMT_LEFT;
        info.cx = STRIKE_COLUMNS[column].width;
        info.pszText = const_cast<char*>(column == DISTANCE_COLUMN ? DistanceHeading(0) : STRIKE_COLUMNS[column].heading);
        ::SendMessageA(list, LVM_INSERTCOLUMNA, column, reinterpret_cast<LPARAM>(&info));
    }
    ::ShowWindow(dialog, SW_SHOW);
    Pump();

    // The first way comes again as the fifth: a difference between those two shows drift during
    // the run, not an effect of the way rows are added.
    const Way ways[] = {
        {"as now: insert, six texts", &AddRow, 0},
        {"WM_SETREDRAW off around the row", &AddRowWithoutRedraw, 0},
        {"LVS_EX_DOUBLEBUFFER", &AddRow, LVS_EX_DOUBLEBUFFER},
        {"both", &AddRowWithoutRedraw, LVS_EX_DOUBLEBUFFER},
        {"as now again", &AddRow, 0},
        {"as now, each call timed", &AddRowTimingEachCall, 0},
    };
    StrikeEvent event{2026, 6, 5, 1, 0, 0, 90.5f, 25.0f, StrikeKind::CloudToGround, " +CG"};
    // The style message changes only the bits in its mask, so a way with style 0 switches double
    // buffering off again after one that had it on.
    for (const Way& way : ways) {
        ::SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_DOUBLEBUFFER, way.extendedStyle);
        ::SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
        // Runs STRIKE_ROW_CAP + 1 times to fill the list, so that the timed adds start from a full
        // one.
        for (int i = 0; i <= STRIKE_ROW_CAP; ++i) AddRow(list, FormatStrikeRow(event));
        // Paints the fill now; otherwise the first timed row would be charged for it.
        Pump();
        std::vector<double> add, paint;
        for (int i = 0; i < rows; ++i) {
            event.seconds = i % 60;
            // Runs from 1 to 500 and starts over, so successive rows differ in their texts.
            event.distance = static_cast<float>(i % 500 + 1);
            // Formatted before the clock is read, so only the control's work is timed.
            const StrikeRowTexts row = FormatStrikeRow(event);
            const double start = NowMs();
            way.add(list, row);
            const double added = NowMs();
            Pump();
            const double painted = NowMs();
            add.push_back(added - start);
            paint.push_back(painted - added);
            ::Sleep(5);
        }
        std::printf("%s, %d rows:\n", way.name, rows);
        Print("row", add);
        Print("paint", paint);
        std::fflush(stdout);
    }
    // What the control does after each insert and delete: its scroll bars
    // set, twice each, and its header placed again, twice.
    HWND header = reinterpret_cast<HWND>(::SendMessageA(list, LVM_GETHEADER, 0, 0));
    std::vector<double> scroll, place, redrawOn;
    for (int i = 0; i < rows; ++i) {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE;
        // With the minimum left at 0, the range 0 to STRIKE_ROW_CAP stands for the rows of a full
        // list.
        info.nMax = STRIKE_ROW_CAP;
        info.nPage = 10;
        double at = NowMs();
        ::SetScrollInfo(list, SB_VERT, &info, TRUE);
        scroll.push_back(NowMs() - at);
        RECT rect;
        ::GetWindowRect(header, &rect);
        // GetWindowRect gives screen coordinates, while a child window is placed in its parent's
        // client coordinates.
        POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
        ::MapWindowPoints(HWND_DESKTOP, list, corners, 2);
        at = NowMs();
        ::SetWindowPos(header, nullptr, corners[0].x, corners[0].y, corners[1].x, corners[1].y,
                       SWP_SHOWWINDOW | SWP_NOZORDER | SWP_NOACTIVATE);
        place.push_back(NowMs() - at);
        ::SendMessageA(list, WM_SETREDRAW, FALSE, 0);
        // Only switching redraw back on is timed, not switching it off.
        at = NowMs();
        ::SendMessageA(list, WM_SETREDRAW, TRUE, 0);
        redrawOn.push_back(NowMs() - at);
        // Clears the paints this round caused, so they do not pile up into the next one.
        Pump();
    }
    Print("scroll", scroll);
    Print("header", place);
    Print("redraw", redrawOn);
    // The labels follow the slots of callMs and must number STRIKE_COLUMN_COUNT + 1; a new column
    // needs a new label here.
    const char* calls[] = {"delete", "insert", "text 1", "text 2", "text 3", "text 4", "text 5", "text 6"};
    for (int call = 0; call <= STRIKE_COLUMN_COUNT; ++call) Print(calls[call], callMs[call]);
    ::DestroyWindow(dialog);
    return 0;
}
