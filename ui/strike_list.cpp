// The strike list and the heartbeat line of the main window.
#include "res/resource.h"
#include "settings/settings.h"
#include "ui/strike_dlg.h"
#include "ui/strike_rows.h"

void CStrikeDlg::SetUpStrikeList()
{
    for (int column = 0; column < STRIKE_COLUMN_COUNT; ++column) {
        const char* heading = column == DISTANCE_COLUMN ? DistanceHeading(settings.useMiles)
                                                        : STRIKE_COLUMNS[column].heading;
        m_list.InsertColumn(column, heading, LVCFMT_LEFT, STRIKE_COLUMNS[column].width);
    }
    // Only asks the control to reserve room; the cap is STRIKE_ROW_CAP.
    m_list.SetItemCountEx(STRIKE_ROW_HINT, 0);
    m_list.DeleteAllItems();
}

// The mask marks only the text as valid, so the column keeps its width, and rows already listed
// keep the distance texts they were given.
void CStrikeDlg::SetDistanceHeading()
{
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT;
    // The field is not const, but setting a column only reads the text.
    column.pszText = const_cast<char*>(DistanceHeading(settings.useMiles));
    m_list.SetColumn(DISTANCE_COLUMN, &column);
}

void CStrikeDlg::AddStrikeRow(const StrikeEvent& event)
{
    // At 501 rows the one at index 500 goes and the insert brings the count back to 501, the most
    // the list holds. New rows enter at 0, so the last index is the oldest.
    if (RowCapReached(m_list.GetItemCount())) m_list.DeleteItem(STRIKE_ROW_CAP);
    const StrikeRowTexts row = FormatStrikeRow(event);
    // The row has to exist before SetItemText can fill its other cells.
    m_list.InsertItem(0, row.cells[0]);
    m_list.SetItemText(0, 1, row.cells[1]);
    m_list.SetItemText(0, 2, row.cells[2]);
    m_list.SetItemText(0, 3, row.cells[3]);
    if (event.kind != StrikeKind::Noise) {
        m_list.SetItemText(0, 4, row.cells[4]);
        m_list.SetItemText(0, 5, row.cells[5]);
    }
    m_list.SetItemText(0, 6, row.cells[6]);
}

void CStrikeDlg::ShowHeartbeat(const StrikeEvent& event)
{
    char text[HEARTBEAT_TEXT_SIZE];
    FormatHeartbeat(event, text);
    SetDlgItemText(IDC_HEARTBEAT, text);
}

void CStrikeDlg::OnBnClickedClear()
{
    m_list.DeleteAllItems();
}
