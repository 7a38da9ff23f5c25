// The texts the strike list and the heartbeat line show, apart from the
// controls that show them.
#pragma once

#include <cstddef>

#include "gate/gate_record.h"

constexpr int STRIKE_COLUMN_COUNT = 7;
constexpr int DISTANCE_COLUMN = 5;
// Past this many rows the row at this position, the oldest, makes room.
constexpr int STRIKE_ROW_CAP = 500;
constexpr int STRIKE_ROW_HINT = 512;

struct StrikeColumn {
    const char* heading;
    int width; // pixels
};

// The distance heading stands in for entry DISTANCE_COLUMN's.
extern const StrikeColumn STRIKE_COLUMNS[STRIKE_COLUMN_COUNT];
const char* DistanceHeading(int useMiles);

constexpr std::size_t CELL_TEXT_SIZE = 48; // any float in "%.1f"
constexpr std::size_t HEARTBEAT_TEXT_SIZE = 64;

struct StrikeRowTexts {
    char cells[STRIKE_COLUMN_COUNT][CELL_TEXT_SIZE];
};

// Cells 4 and 5 stay empty in a noise row.
StrikeRowTexts FormatStrikeRow(const StrikeEvent& event);
void FormatHeartbeat(const StrikeEvent& event, char (&text)[HEARTBEAT_TEXT_SIZE]);

// Whether the row at STRIKE_ROW_CAP goes before a new row is inserted.
bool RowCapReached(int rowCount);
