/*
 * Ties the strike window to the shared settings. Opening the dialog takes its rectangle and check
 * boxes from settings and then starts polling; closing stops polling and stores the rectangle. In
 * between, a click on a check box flips its setting first and then redraws the box from it, so the
 * setting decides what the box shows.
 */
#include "ui/strike_dlg.h"

#include "framework/paint_dc.h"
#include "res/resource.h"
#include "settings/settings.h"

CStrikeDlg::CStrikeDlg(CWnd* parent)
    : CDialog(IDD_STRIKE_DIALOG, parent),
      m_hIcon(::LoadIconA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_MAIN)))
{
}

CStrikeDlg::~CStrikeDlg() = default;

void CStrikeDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_STRIKE_LIST, m_list);
    DDX_Control(pDX, IDC_INCLUDE_NOISE, m_chkNoise);
    DDX_Control(pDX, IDC_LOG_CSV, m_chkCsv);
    DDX_Control(pDX, IDC_DIST_MILE, m_chkMiles);
}

BEGIN_MESSAGE_MAP(CStrikeDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_WM_SIZE()
    ON_BN_CLICKED(IDC_CLEAR, &CStrikeDlg::OnBnClickedClear)
    ON_WM_TIMER()
    ON_WM_CLOSE()
    ON_BN_CLICKED(IDC_INCLUDE_NOISE, &CStrikeDlg::OnBnClickedIncludeNoise)
    ON_BN_CLICKED(IDC_LOG_CSV, &CStrikeDlg::OnBnClickedLogCsv)
    ON_BN_CLICKED(IDC_DIST_MILE, &CStrikeDlg::OnBnClickedDistMile)
END_MESSAGE_MAP()

BOOL CStrikeDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    // Settings hold the four edges, while MoveWindow wants a width and height: edges at 100 and
    // 900 make a width of 800.
    MoveWindow(settings.rectLeft, settings.rectTop, settings.rectRight - settings.rectLeft,
               settings.rectBottom - settings.rectTop, TRUE);
    SetUpStrikeList();
    m_chkCsv.SetCheck(settings.logCsv);
    m_chkNoise.SetCheck(settings.includeNoise);
    m_chkMiles.SetCheck(settings.useMiles);
    // Comes last, once the list is set up and the boxes show the settings.
    StartPolling();
    return TRUE;
}

void CStrikeDlg::OnSize(UINT, int, int)
{
    Default();
    LayoutList();
}

// Pixels, not dialog units; nothing is clamped.
void CStrikeDlg::LayoutList()
{
    RECT client;
    GetClientRect(&client);
    // A size message can arrive before the list has its window, and there is nothing to move then.
    if (m_list.m_hWnd == nullptr) return;
    // Leaves 70 pixels above the list and 4 on the other sides: a client area of 600 by 400 gives
    // a list of 592 by 326.
    m_list.MoveWindow(4, 70, client.right - 8, client.bottom - 74, TRUE);
}

void CStrikeDlg::OnPaint()
{
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    // Made only when minimized, as the base class does its own painting otherwise. The background
    // is erased before the icon is drawn over it.
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    int cxIcon = ::GetSystemMetrics(SM_CXICON);
    int cyIcon = ::GetSystemMetrics(SM_CYICON);
    RECT client;
    GetClientRect(&client);
    // The added 1 rounds an odd remainder up: a 32-pixel icon in 37 pixels starts at 3.
    int x = (client.right - client.left - cxIcon + 1) / 2;
    int y = (client.bottom - client.top - cyIcon + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
}

HCURSOR CStrikeDlg::OnQueryDragIcon()
{
    return static_cast<HCURSOR>(m_hIcon);
}

namespace {

// A minimized window reports the platform's parking place, far off every
// screen; its restored rectangle is what the next start should open at.
RECT RectangleToRemember(HWND window)
{
    RECT rect;
    ::GetWindowRect(window, &rect);
    if (!::IsIconic(window)) return rect;

    WINDOWPLACEMENT placement{};
    // Windows needs the length filled in before the call. If the call fails, the window rectangle
    // read above is returned instead.
    placement.length = sizeof placement;
    if (!::GetWindowPlacement(window, &placement)) return rect;
    // The normal position is in work-area coordinates; move it to the screen's.
    rect = placement.rcNormalPosition;
    // With a 40-pixel taskbar along the top, the work area starts 40 below the monitor, so a top
    // of 100 becomes 140. With the taskbar at the bottom or right the shift is zero.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (::GetMonitorInfoA(::MonitorFromRect(&rect, MONITOR_DEFAULTTOPRIMARY), &monitor))
        ::OffsetRect(&rect, monitor.rcWork.left - monitor.rcMonitor.left,
                     monitor.rcWork.top - monitor.rcMonitor.top);
    return rect;
}

} // namespace

void CStrikeDlg::OnClose()
{
    StopPolling();
    // Read before Default runs, while the window still exists.
    RECT rect = RectangleToRemember(m_hWnd);
    settings.rectLeft = rect.left;
    settings.rectRight = rect.right;
    settings.rectTop = rect.top;
    settings.rectBottom = rect.bottom;
    Default();
}

void CStrikeDlg::OnBnClickedIncludeNoise()
{
    settings.includeNoise = !settings.includeNoise;
    m_chkNoise.SetCheck(settings.includeNoise);
}

void CStrikeDlg::OnBnClickedLogCsv()
{
    settings.logCsv = !settings.logCsv;
    m_chkCsv.SetCheck(settings.logCsv);
}

void CStrikeDlg::OnBnClickedDistMile()
{
    // The new unit is set before the heading is redrawn, and the switch ends by doing what the
    // Clear button does.
    settings.useMiles = !settings.useMiles;
    SetDistanceHeading();
    m_chkMiles.SetCheck(settings.useMiles);
    OnBnClickedClear();
}
