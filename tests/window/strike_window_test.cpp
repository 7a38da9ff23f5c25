/*
 * Drives the real window from start-up to exit. A test writes the settings file it needs, starts
 * AppRunner, which loads it, then puts records in the gate and calls Look so the window's thread
 * takes them. Results are read from the controls, the CSV file and, once WaitForExit has returned,
 * the saved settings. The gate holds one record at a time, so a write needs its Look before the
 * next. Separately, the dialog template is decoded from the program's resources and compared with
 * the same table as the live controls.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/settings_file.h"
#include "gate/gate_poller.h"
#include "res/resource.h"
#include "app_runner.h"
#include "../work_dir.h"

namespace {

constexpr int LIST = IDC_STRIKE_LIST;

// Builds a record as the gate carries it. The default time 25689 is in seconds: 7 * 3600 + 8 * 60
// + 9, shown as 07 08 09. The 905 is tenths of a degree, shown as 90.5. Kind 0 with polarity 0 is
// listed as " +CG", 1 with 1 as " -IC", -1 as noise, and -9 is a heartbeat.
std::string Record(unsigned sequence, int kind = 0, int polarity = 0, int distanceKm = 25,
                   unsigned timeOfDay = 25689)
{
    return std::to_string(sequence) + ",2026,6,5," + std::to_string(timeOfDay) + ",905," +
           std::to_string(distanceKm) + ",0,0,0,0,0,0," + std::to_string(kind) + "," +
           std::to_string(polarity);
}

std::vector<std::string> Row(const AppRunner& app, int row)
{
    std::vector<std::string> cells;
    for (int column = 0; column < 7; ++column) cells.push_back(app.Cell(row, column));
    return cells;
}

void SaveIni(const std::string& rect, const std::string& flags)
{
    WriteFileBytes(SETTINGS_FILE_NAME, "RECT " + rect + "\nFLAGS " + flags + "\n");
}

std::string Ini(const std::string& rect, const std::string& flags)
{
    return "RECT " + rect + EOL + "FLAGS " + flags + EOL;
}

class StrikeWindow : public ::testing::Test {
protected:
    TempWorkDir dir;
};

TEST_F(StrikeWindow, OpensAsSavedWithItsColumnsAndHeartbeatLine)
{
    // The order is left, right, top, bottom: a window 400 wide and 360 high. The flags 2, -1 and 1
    // all count as set.
    SaveIni("120,520,80,440", "2,-1,1,7,8,9");
    AppRunner app;
    char title[32] = {};
    ::GetWindowTextA(app.window(), title, sizeof title);
    EXPECT_STREQ(title, "Corvane");
    RECT window = app.WindowRect();
    EXPECT_EQ(window.left, 120);
    EXPECT_EQ(window.top, 80);
    EXPECT_EQ(window.right, 520);
    EXPECT_EQ(window.bottom, 440);

    const char* headings[] = {"D", "H", "M", "S", "Dir(deg)", "Dist(mile)", "Type"};
    const int widths[] = {24, 24, 24, 24, 60, 60, 45};
    for (int column = 0; column < 7; ++column) {
        EXPECT_EQ(app.ColumnHeading(column), headings[column]);
        EXPECT_EQ(app.ColumnWidth(column), widths[column]);
    }
    EXPECT_EQ(app.RowCount(), 0);
    EXPECT_EQ(app.Focus(), app.control(LIST));
    EXPECT_EQ(app.Text(IDC_HEARTBEAT), "Last heart beat : -- -- --");
    EXPECT_EQ(app.Text(IDC_SPARE_TEXT), "");
    // Any non-zero flag shows its mark; the first click stores 0.
    EXPECT_EQ(::SendMessageA(app.control(IDC_INCLUDE_NOISE), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(::SendMessageA(app.control(IDC_LOG_CSV), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(::SendMessageA(app.control(IDC_DIST_MILE), BM_GETCHECK, 0, 0), BST_CHECKED);
    app.Click(IDC_LOG_CSV);
    EXPECT_EQ(settings.logCsv, 0);
    EXPECT_EQ(::SendMessageA(app.control(IDC_LOG_CSV), BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

struct TemplateControl {
    int id;
    std::string className;
    DWORD style;
    short x, y, cx, cy;
    std::string text;
};

constexpr DWORD CHILD = WS_CHILD | WS_VISIBLE;
constexpr DWORD LABEL = CHILD | WS_GROUP | SS_LEFT;
// BS_CHECKBOX does not flip itself when clicked; the program sets the mark, which is why tests
// look at both the setting and the mark.
constexpr DWORD CHECK = CHILD | WS_TABSTOP | BS_CHECKBOX;

// In template order, which is also the order of creation: both tests that use this table step
// through it in parallel with the template or the child windows, so a new control must be added at
// its own place. Positions are in dialog units.
const TemplateControl TEMPLATE_CONTROLS[] = {
    {IDC_STRIKE_LIST, "SysListView32",
     CHILD | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_ALIGNLEFT | LVS_NOSORTHEADER,
     0, 44, 192, 112, ""},
    {IDC_STATIC, "Static", LABEL, 3, 3, 174, 8, "Corvane : Tessel IPC Listing Tool  V1.4 by Meridok"},
    {IDC_HEARTBEAT, "Static", LABEL, 4, 32, 86, 8, "Last heart beat : -- -- --"},
    {IDC_CLEAR, "Button", CHILD | WS_TABSTOP | BS_PUSHBUTTON, 162, 27, 29, 14, "Clear"},
    {IDC_INCLUDE_NOISE, "Button", CHECK, 4, 16, 59, 10, "Include Noise"},
    {IDC_LOG_CSV, "Button", CHECK, 72, 16, 53, 10, "Log CSV file"},
    {IDC_DIST_MILE, "Button", CHECK, 134, 16, 45, 10, "Dist(mile)"},
    {IDC_SPARE_TEXT, "Static", LABEL, 93, 32, 66, 8, ""},
};

// Reads an extended dialog template as the dialog manager does.
class TemplateReader {
public:
    explicit TemplateReader(const void* data) : at_(static_cast<const BYTE*>(data)) {}
    WORD Word() { WORD v; std::memcpy(&v, at_, 2); at_ += 2; return v; }
    DWORD Dword() { DWORD v; std::memcpy(&v, at_, 4); at_ += 4; return v; }
    short Short() { return static_cast<short>(Word()); }
    std::string Text()
    {
        std::string text;
        // Text is UTF-16 up to a zero word; keeping the low byte is enough for the ASCII texts
        // compared here.
        for (WORD c = Word(); c != 0; c = Word()) text += static_cast<char>(c);
        return text;
    }
    // A name or, after 0xFFFF, an ordinal (the predefined control classes).
    std::string NameOrOrdinal()
    {
        // Looks at the first word without moving, so that Text can start at it. An absent menu or
        // class is a single zero word and comes back as "".
        WORD first;
        std::memcpy(&first, at_, 2);
        if (first != 0xFFFF) return Text();
        Word();
        WORD ordinal = Word();
        if (ordinal == 0x0080) return "Button";
        if (ordinal == 0x0082) return "Static";
        return "ordinal";
    }
    // An address 2 past a boundary moves on by 2; the outer % 4 keeps an aligned one where it is
    // instead of adding 4.
    void AlignToDword() { at_ += (4 - reinterpret_cast<uintptr_t>(at_) % 4) % 4; }

private:
    const BYTE* at_;
};

TEST(StrikeTemplate, IsTheDesignedExtendedTemplate)
{
    HRSRC found = ::FindResourceA(nullptr, MAKEINTRESOURCEA(IDD_STRIKE_DIALOG), MAKEINTRESOURCEA(5));
    ASSERT_NE(found, nullptr);
    TemplateReader t(::LockResource(::LoadResource(nullptr, found)));
    EXPECT_EQ(t.Word(), 1);      // version
    EXPECT_EQ(t.Word(), 0xFFFF); // extended
    EXPECT_EQ(t.Dword(), 0u);    // help id
    EXPECT_EQ(t.Dword(), static_cast<DWORD>(WS_EX_APPWINDOW));
    // DS_SETFONT is what makes the size, weight, italic, character set and typeface follow the
    // title.
    EXPECT_EQ(t.Dword(), static_cast<DWORD>(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU |
                                            WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX |
                                            DS_SETFONT | DS_FIXEDSYS));
    const WORD count = t.Word();
    EXPECT_EQ(count, 8);
    EXPECT_EQ(t.Short(), 0);
    EXPECT_EQ(t.Short(), 0);
    EXPECT_EQ(t.Short(), 195);
    EXPECT_EQ(t.Short(), 159);
    EXPECT_EQ(t.NameOrOrdinal(), ""); // no menu
    EXPECT_EQ(t.NameOrOrdinal(), ""); // the standard dialog class
    EXPECT_EQ(t.Text(), "Corvane");
    EXPECT_EQ(t.Word(), 8);   // points
    EXPECT_EQ(t.Word(), 400); // weight
    // Two single bytes read as one word: italic is the low byte, the character set the high one.
    const WORD italicAndCharset = t.Word();
    EXPECT_EQ(italicAndCharset & 0xFF, 0);
    EXPECT_EQ(italicAndCharset >> 8, DEFAULT_CHARSET);
    EXPECT_EQ(t.Text(), "MS Shell Dlg");

    for (const TemplateControl& c : TEMPLATE_CONTROLS) {
        if (count == 0) break;
        // A control entry starts on a 4-byte boundary, while the texts before it can end at any
        // even address.
        t.AlignToDword();
        EXPECT_EQ(t.Dword(), 0u) << c.id; // help id
        EXPECT_EQ(t.Dword(), 0u) << c.id; // extended style
        EXPECT_EQ(t.Dword(), c.style) << c.id;
        EXPECT_EQ(t.Short(), c.x) << c.id;
        EXPECT_EQ(t.Short(), c.y) << c.id;
        EXPECT_EQ(t.Short(), c.cx) << c.id;
        EXPECT_EQ(t.Short(), c.cy) << c.id;
        // Through short, an id stored as 0xFFFF and one stored as 0xFFFFFFFF both read as -1.
        EXPECT_EQ(static_cast<int>(static_cast<short>(t.Dword())), c.id);
        EXPECT_STRCASEEQ(t.NameOrOrdinal().c_str(), c.className.c_str()) << c.id;
        EXPECT_EQ(t.NameOrOrdinal(), c.text) << c.id;
        EXPECT_EQ(t.Word(), 0) << c.id; // no creation data
    }
}

TEST_F(StrikeWindow, TheControlsStandWhereTheTemplatePutsThem)
{
    SaveIni("100,400,100,400", "1,1,1,0,0,0");
    AppRunner app;
    // The first child is the first control created, and GW_HWNDNEXT goes on in that order; the
    // walk must end exactly when the table does.
    HWND window = ::GetWindow(app.window(), GW_CHILD);
    for (const TemplateControl& c : TEMPLATE_CONTROLS) {
        ASSERT_NE(window, nullptr) << c.id;
        EXPECT_EQ(static_cast<short>(::GetDlgCtrlID(window)), c.id);
        char className[32] = {};
        ::GetClassNameA(window, className, sizeof className);
        EXPECT_EQ(className, c.className) << c.id;
        if (c.id != IDC_STRIKE_LIST) { // the list is laid out in pixels
            char text[64] = {};
            ::GetWindowTextA(window, text, sizeof text);
            EXPECT_EQ(text, c.text) << c.id;
            // Width and height stand in for right and bottom; MapDialogRect scales each number by
            // itself, so they come back as a pixel width and height.
            RECT expected = {c.x, c.y, c.cx, c.cy}; // mapped as the dialog manager maps them
            ::MapDialogRect(app.window(), &expected);
            RECT actual{};
            ::GetWindowRect(window, &actual);
            ::MapWindowPoints(nullptr, app.window(), reinterpret_cast<POINT*>(&actual), 2);
            EXPECT_EQ(actual.left, expected.left) << c.id;
            EXPECT_EQ(actual.top, expected.top) << c.id;
            EXPECT_EQ(actual.right - actual.left, expected.right) << c.id;
            EXPECT_EQ(actual.bottom - actual.top, expected.bottom) << c.id;
        }
        window = ::GetWindow(window, GW_HWNDNEXT);
    }
    EXPECT_EQ(window, nullptr) << "no further control";
}

TEST_F(StrikeWindow, TheListFollowsTheWindowSize)
{
    AppRunner app;
    for (SIZE size : {SIZE{300, 300}, SIZE{640, 480}, SIZE{200, 150}}) {
        ::MoveWindow(app.window(), 50, 60, size.cx, size.cy, TRUE);
        RECT client{};
        ::GetClientRect(app.window(), &client);
        // The list keeps 4 pixels free left, right and below and starts at 70: a client area of
        // 300 by 200 gives a list of 292 by 126.
        RECT list = app.ChildRect(LIST);
        EXPECT_EQ(list.left, 4);
        EXPECT_EQ(list.top, 70);
        EXPECT_EQ(list.right - list.left, client.right - 8) << size.cx;
        EXPECT_EQ(list.bottom - list.top, client.bottom - 74) << size.cy;
    }
    RECT clear = app.ChildRect(IDC_CLEAR);
    ::MoveWindow(app.window(), 50, 60, 700, 500, TRUE);
    RECT clearAfter = app.ChildRect(IDC_CLEAR);
    EXPECT_TRUE(::EqualRect(&clear, &clearAfter)) << "only the list moves";
}

TEST_F(StrikeWindow, GateRecordsBecomeTopRowsAndCsvLines)
{
    GateWriter gate; // the host was there first
    gate.Write(Record(7, 1, 1, 25));
    AppRunner app;
    // The record already in the gate is shown within two ticks of the real timer.
    ASSERT_TRUE(WaitUntil([&] { return app.RowCount() == 1; }));
    EXPECT_EQ(Row(app, 0), (std::vector<std::string>{"05", "07", "08", "09", "90.5", " 25", " -IC"}));

    // 3723 seconds are 01 02 03. A noise record's distance of 99 goes nowhere: its cells stay
    // empty and its CSV line says 0.
    gate.Write(Record(8, -1, 0, 99, 3723));
    app.Look();
    ASSERT_EQ(app.RowCount(), 2);
    EXPECT_EQ(Row(app, 0), (std::vector<std::string>{"05", "01", "02", "03", "", "", "noise"}));

    // 90061 is 25 * 3600 + 61, and the hours run on past 24. A heartbeat changes only its own line
    // of text, adding neither a row nor a CSV line.
    gate.Write(Record(9, -9, 0, 0, 90061));
    app.Look();
    EXPECT_EQ(app.Text(IDC_HEARTBEAT), "Last heart beat : 25 01 01");
    EXPECT_EQ(app.RowCount(), 2);
    app.Look();
    EXPECT_EQ(app.RowCount(), 2) << "the same record is handled once";

    // Named after the record's date and in order of arrival, where the list has the newest on top.
    // The distance has no padding here.
    EXPECT_EQ(ReadFileBytes("L20260605.csv"),
              std::string("2026,06,05,07,08,09,\" -IC\",90.5,25") + EOL +
                  "2026,06,05,01,02,03,\"noise\",0.0,0" + EOL);
}

TEST_F(StrikeWindow, TheCheckBoxesChangeWhatTheNextRecordDoes)
{
    GateWriter gate;
    AppRunner app;
    app.Click(IDC_INCLUDE_NOISE);
    EXPECT_EQ(settings.includeNoise, 0);
    EXPECT_EQ(::SendMessageA(app.control(IDC_INCLUDE_NOISE), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    gate.Write(Record(1, -1));
    app.Look();
    EXPECT_EQ(app.RowCount(), 0);

    app.Click(IDC_LOG_CSV);
    EXPECT_EQ(settings.logCsv, 0);
    gate.Write(Record(2));
    app.Look();
    EXPECT_EQ(app.RowCount(), 1);
    EXPECT_FALSE(std::filesystem::exists("L20260605.csv"));

    app.Click(IDC_LOG_CSV);
    app.Click(IDC_DIST_MILE);
    EXPECT_EQ(settings.useMiles, 1);
    EXPECT_EQ(::SendMessageA(app.control(IDC_DIST_MILE), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(app.ColumnHeading(5), "Dist(mile)");
    EXPECT_EQ(app.RowCount(), 0) << "a unit switch empties the list";
    app.Look();
    EXPECT_EQ(app.RowCount(), 0) << "the last record is not listed again";
    // 161 km times 0.621371 is 100.04, shown as 100. Mile distances go to a file with an M in its
    // name, which keeps the two units apart.
    gate.Write(Record(3, 0, 0, 161));
    app.Look();
    EXPECT_EQ(app.Cell(0, 5), "100");
    EXPECT_EQ(ReadFileBytes("L20260605M.csv"), std::string("2026,06,05,07,08,09,\" +CG\",90.5,100") + EOL);

    app.Click(IDC_DIST_MILE);
    EXPECT_EQ(app.ColumnHeading(5), "Dist(km)");
}

TEST_F(StrikeWindow, ClearAndTheCapAt501Rows)
{
    GateWriter gate;
    AppRunner app;
    app.Click(IDC_CLEAR);
    EXPECT_EQ(app.RowCount(), 0);
    // The distance equals the sequence number, so a cell tells which record its row came from.
    // Record 502 pushes out record 1, leaving 502 on top and 2 in the last row, 500.
    for (unsigned sequence = 1; sequence <= 502; ++sequence) {
        gate.Write(Record(sequence, 0, 0, static_cast<int>(sequence)));
        app.Look();
        if (sequence == 501) {
            EXPECT_EQ(app.RowCount(), 501);
        }
    }
    EXPECT_EQ(app.RowCount(), 501);
    EXPECT_EQ(app.Cell(0, 5), "502");
    EXPECT_EQ(app.Cell(500, 5), "  2") << "the oldest row went";
    app.Click(IDC_CLEAR);
    EXPECT_EQ(app.RowCount(), 0);
    // The gate still holds record 502, but its sequence number has been handled, so it is not
    // listed again.
    app.Look();
    EXPECT_EQ(app.RowCount(), 0) << "Clear brings nothing back";
    EXPECT_EQ(app.Text(IDC_HEARTBEAT), "Last heart beat : -- -- --");
}

TEST_F(StrikeWindow, TheCloseCommandSavesWhereTheWindowWas)
{
    AppRunner app;
    ::MoveWindow(app.window(), 30, 40, 350, 320, TRUE);
    app.Click(IDC_INCLUDE_NOISE);
    app.SendCloseCommand();
    // The close command is only posted; the file is complete once start-up has returned.
    app.WaitForExit();
    EXPECT_EQ(ReadFileBytes(SETTINGS_FILE_NAME), Ini("30,380,40,360", "0,1,0,0,0,0"));
}

TEST_F(StrikeWindow, EscapeAndEnterKeepTheLoadedRectangle)
{
    for (WPARAM key : {VK_ESCAPE, VK_RETURN}) {
        SaveIni("110,410,120,420", "1,1,0,7,8,9");
        AppRunner app;
        ::MoveWindow(app.window(), 30, 40, 350, 320, TRUE);
        app.Click(IDC_DIST_MILE);
        app.PressKey(key);
        app.WaitForExit();
        EXPECT_EQ(ReadFileBytes(SETTINGS_FILE_NAME), Ini("110,410,120,420", "1,1,1,7,8,9")) << key;
    }
}

TEST_F(StrikeWindow, ClosingWhileMinimizedSavesTheRestoredRectangle)
{
    AppRunner app;
    // Minimized as Windows keeps it: parked far off every screen, with its
    // restored place on the side. (Wine would leave it where it was.)
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    placement.flags = WPF_SETMINPOSITION;
    placement.showCmd = SW_SHOWMINIMIZED;
    placement.ptMinPosition = {-32000, -32000};
    // Left, top, right, bottom, unlike the file's order, so it is saved as 70,390,90,420.
    placement.rcNormalPosition = {70, 90, 390, 420};
    // Wine's modal loop restores the window once when its queue first runs
    // empty, so minimize until it stays minimized.
    ASSERT_TRUE(WaitUntil([&] {
        ::SetWindowPlacement(app.window(), &placement);
        ::Sleep(50);
        return ::IsIconic(app.window()) != FALSE;
    }));
    // Makes sure the window itself is elsewhere, so a saved left of 70 can only come from the
    // restored placement.
    ASSERT_NE(app.WindowRect().left, 70);
    app.SendCloseCommand();
    app.WaitForExit();
    EXPECT_EQ(ReadFileBytes(SETTINGS_FILE_NAME), Ini("70,390,90,420", "1,1,0,0,0,0"));
}

TEST_F(StrikeWindow, AWindowLeftWhereItWasFirstPlacedIsCentred)
{
    // Left and top of 0 do not hold, while the size of 300 by 200 does. In a work area of 1920 by
    // 1040 at 0, 0 the window would stand at 810, 420.
    SaveIni("0,300,0,200", "1,1,0,0,0,0");
    AppRunner app;
    RECT window = app.WindowRect();
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoA(::MonitorFromWindow(app.window(), MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& work = monitor.rcWork;
    EXPECT_EQ(window.right - window.left, 300);
    EXPECT_EQ(window.bottom - window.top, 200);
    EXPECT_EQ(window.left, work.left + (work.right - work.left - 300) / 2);
    EXPECT_EQ(window.top, work.top + (work.bottom - work.top - 200) / 2);
}

TEST_F(StrikeWindow, WithoutAGateTheWindowStillWorks)
{
    // Named kernel objects share one namespace, so while a mutex holds this name no file mapping
    // can be made under it and the gate has no view.
    HANDLE squatter = ::CreateMutexA(nullptr, FALSE, GATE_NAME); // the name taken by another kind
    ASSERT_NE(squatter, nullptr);
    {
        // The inner scope ends the application before the mutex is closed and the name is free
        // again.
        AppRunner app;
        EXPECT_EQ(gateRegion.View(), nullptr);
        for (int tick = 0; tick < 3; ++tick) app.Look();
        EXPECT_EQ(app.RowCount(), 0);
        app.Click(IDC_DIST_MILE);
        EXPECT_EQ(app.ColumnHeading(5), "Dist(mile)");
        app.SendCloseCommand();
        app.WaitForExit();
    }
    ::CloseHandle(squatter);
    EXPECT_EQ(ReadFileBytes(SETTINGS_FILE_NAME).substr(0, 4), "RECT");
}

} // namespace
