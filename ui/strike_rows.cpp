/*
 * Turns a strike event into the texts of a list row or of the heartbeat line, and holds the column
 * table and the row cap test, without touching a control.
 */
#include "ui/strike_rows.h"

#include <cstdio>

const StrikeColumn STRIKE_COLUMNS[STRIKE_COLUMN_COUNT] = {
    {"D", 24}, {"H", 24}, {"M", 24}, {"S", 24}, {"Dir(deg)", 60}, {"Dist(km)", 60}, {"Type", 45},
};

const char* DistanceHeading(int useMiles)
{
    return useMiles != 0 ? "Dist(mile)" : "Dist(km)";
}

namespace {

// Taking the array by reference keeps sizeof at the full cell size; 7 becomes 07.
void FormatTwoDigits(uint32_t value, char (&cell)[CELL_TEXT_SIZE])
{
    std::snprintf(cell, sizeof cell, "%02d", static_cast<int>(value));
}

} // namespace

StrikeRowTexts FormatStrikeRow(const StrikeEvent& event)
{
    StrikeRowTexts row{};
    FormatTwoDigits(event.day, row.cells[0]);
    FormatTwoDigits(event.hours, row.cells[1]);
    FormatTwoDigits(event.minutes, row.cells[2]);
    FormatTwoDigits(event.seconds, row.cells[3]);
    if (event.kind != StrikeKind::Noise) {
        std::snprintf(row.cells[4], CELL_TEXT_SIZE, "%.1f", static_cast<double>(event.direction));
        // Rounds to a whole number padded to three places, so 7.6 gives two spaces and an 8; no
        // unit is converted here.
        std::snprintf(row.cells[5], CELL_TEXT_SIZE, "%3.0f", static_cast<double>(event.distance));
    }
    std::snprintf(row.cells[6], CELL_TEXT_SIZE, "%s", event.label);
    return row;
}

void FormatHeartbeat(const StrikeEvent& event, char (&text)[HEARTBEAT_TEXT_SIZE])
{
    std::snprintf(text, sizeof text, "Last heart beat : %02d %02d %02d",
                  static_cast<int>(event.hours), static_cast<int>(event.minutes),
                  static_cast<int>(event.seconds));
}

bool RowCapReached(int rowCount)
{
    // False at 500 and true at 501, so index 500 exists whenever this holds.
    return rowCount > STRIKE_ROW_CAP;
}
