// One CSV line per listed event, appended to the file of the event's date.
#pragma once

#include <cstddef>

#include "gate/gate_record.h"
#include "log/log_name.h"

// Lines that could not be written (the file held locked by another program)
// wait in memory, oldest dropped first past this many.
constexpr std::size_t CSV_BACKLOG_LIMIT = 100000;

constexpr std::size_t CSV_NAME_SIZE = LOG_NAME_SIZE;
constexpr std::size_t CSV_LINE_SIZE = 192;

// The log of the event's date, in miles while useMiles is non-zero.
void FormatCsvFileName(const StrikeEvent& event, int useMiles, char (&name)[CSV_NAME_SIZE]);
void FormatCsvLine(const StrikeEvent& event, char (&line)[CSV_LINE_SIZE]);

// Writes any waiting lines first, then this event's line; reads useMiles.
void AppendCsvLine(const StrikeEvent& event);
// One more try at the waiting lines, for the end of the program.
void FlushCsvBacklog();
std::size_t CsvBacklogSize();
