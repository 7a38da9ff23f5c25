// Reads back the daily logs that AppendCsvLine writes, and nothing else.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gate/gate_record.h"
// A log's events are timed by the logs' calendar.
#include "log/calendar.h"

// True when line, without its line end, is exactly a line that FormatCsvLine
// writes for a valid date; event then holds what it was written from (else
// anything).
bool ParseCsvLine(std::string_view line, StrikeEvent& event);
// As ParseCsvLine; on a line it does not take, the name of the first field
// that is wrong ("year" ... "distance", "line end"), else nullptr.
const char* ScanCsvLine(std::string_view line, StrikeEvent& event);

// Every line of one log, in file order; both line ends are read. On any
// other line error names the file and the line, and false is returned.
bool ReadCsvLog(const std::string& path, std::vector<StrikeEvent>& events, std::string& error);
