// The name of a daily log, L<date>[M].csv: "L20260618.csv", or
// "L20260618M.csv" when its distances are in miles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

constexpr std::size_t LOG_NAME_SIZE = 64;

struct LogName {
    uint32_t year, month, day;
    bool miles;
};

void FormatLogName(const LogName& log, char (&name)[LOG_NAME_SIZE]);
// The log a file name is exactly the name of, for a date of the calendar;
// none for any other name.
std::optional<LogName> ParseLogName(std::string_view fileName);

// True for a mile log's name, "...M.csv" (a path may stand before it).
bool IsMileLogName(std::string_view path);
// "L*.csv", the names a folder's logs are listed by; with anyCase in any
// case too ("l*.CSV"), as a system that ignores case would open them.
bool HasLogShape(std::string_view fileName, bool anyCase = false);
