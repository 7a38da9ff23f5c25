/*
 * Supports a start by double-click: it detects a console of the program's own, opens the finished
 * report and picks the log to read when none was named.
 */
#include "report/launch.h"

#include <ctime>
#include <filesystem>

#include "log/csv_log.h"
#include "report/file_names.h"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

bool StartedFromExplorer()
{
#ifdef _WIN32
    DWORD processes[2];
    // The call returns how many processes share this console; 1 means this program alone, while a
    // terminal's shell would make it at least 2.
    return ::GetConsoleProcessList(processes, 2) == 1;
#else
    return false;
#endif
}

void OpenInBrowser(const std::string& path)
{
#ifdef _WIN32
    const std::filesystem::path absolute = std::filesystem::absolute(PathOf(path));
    ::ShellExecuteW(nullptr, L"open", absolute.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
#else
    (void)path;
#endif
}

std::string TodaysLogName()
{
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    StrikeEvent today{};
    today.year = static_cast<uint32_t>(local->tm_year + 1900);
    today.month = static_cast<uint32_t>(local->tm_mon + 1);
    today.day = static_cast<uint32_t>(local->tm_mday);
    char name[CSV_NAME_SIZE];
    FormatCsvFileName(today, 0, name);
    if (std::filesystem::exists(name)) return name;
    char miles[CSV_NAME_SIZE];
    FormatCsvFileName(today, 1, miles);
    // With neither file there, the first name is returned, so the caller must still expect a
    // missing log.
    return std::filesystem::exists(miles) ? miles : name;
}
