/*
 * Turns a log's date and unit into its file name and back, and sorts log names from others.
 * Reading a name back checks its length and both ends first, then cuts the date at fixed places
 * and asks the calendar. The looser checks look at the ends alone, so they also take names that
 * hold no date.
 */
#include "log/log_name.h"

#include <cstdio>

#include "log/calendar.h"

namespace {

constexpr std::string_view PREFIX = "L", MILE_MARK = "M", EXTENSION = ".csv";
constexpr std::size_t DATE_DIGITS = 8;

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameText(std::string_view a, std::string_view b, bool anyCase)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && !(anyCase && Lower(a[i]) == Lower(b[i]))) return false;
    return true;
}

bool EndsWith(std::string_view text, std::string_view end, bool anyCase = false)
{
    return text.size() >= end.size() && SameText(text.substr(text.size() - end.size()), end, anyCase);
}

// The digits as a number; false on anything else.
bool ReadDigits(std::string_view digits, uint32_t& number)
{
    number = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        number = number * 10 + static_cast<uint32_t>(c - '0');
    }
    return true;
}

} // namespace

void FormatLogName(const LogName& log, char (&name)[LOG_NAME_SIZE])
{
    // The widths are minimums: a year past 9999 prints five digits, which ParseLogName refuses for
    // the length.
    const char* format = log.miles ? "L%04d%02d%02dM.csv" : "L%04d%02d%02d.csv";
    std::snprintf(name, sizeof name, format, static_cast<int>(log.year), static_cast<int>(log.month),
                  static_cast<int>(log.day));
}

std::optional<LogName> ParseLogName(std::string_view name)
{
    const bool miles = IsMileLogName(name);
    // 1 + 8 + 4 = 13 characters, or 14 with the mile mark; the exact length keeps the cuts below
    // inside the name.
    const std::size_t size = PREFIX.size() + DATE_DIGITS + (miles ? MILE_MARK.size() : 0) + EXTENSION.size();
    if (name.size() != size || !name.starts_with(PREFIX) || !EndsWith(name, EXTENSION)) return std::nullopt;
    const std::string_view date = name.substr(PREFIX.size(), DATE_DIGITS);
    LogName log{0, 0, 0, miles};
    if (!ReadDigits(date.substr(0, 4), log.year) || !ReadDigits(date.substr(4, 2), log.month) ||
        !ReadDigits(date.substr(6, 2), log.day) || !IsCalendarDate(log.year, log.month, log.day))
        return std::nullopt;
    return log;
}

bool IsMileLogName(std::string_view path)
{
    // The extension is tested first, so the subtraction cannot wrap on a shorter path.
    return EndsWith(path, EXTENSION) && EndsWith(path.substr(0, path.size() - EXTENSION.size()), MILE_MARK);
}

bool HasLogShape(std::string_view name, bool anyCase)
{
    // Strictly longer, so "L.csv" with nothing between its ends is refused.
    return name.size() > PREFIX.size() + EXTENSION.size() && SameText(name.substr(0, PREFIX.size()), PREFIX, anyCase) &&
           EndsWith(name, EXTENSION, anyCase);
}
