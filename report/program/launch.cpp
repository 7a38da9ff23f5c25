/*
 * Covers what a double-clicked start needs: telling whether the console is the program's own,
 * finding today's log, opening the report and showing the warning on the console.
 */
#include "report/program/launch.h"

#include <filesystem>

#include "log/csv_log.h"
#include "report/program/clock.h"
#include "report/base/file_names.h"
#include "report/figures/warning_text.h"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

bool StartedFromExplorer()
{
#ifdef _WIN32
    // A shell that started the program would be attached to the console as well and make the count
    // 2.
    DWORD processes[2];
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
    const StrikeEvent today = EventAt(ReportClock().Now());
    char name[CSV_NAME_SIZE];
    FormatCsvFileName(today, 0, name);
    // The first name wins when both files exist, and is the answer when neither does.
    if (std::filesystem::exists(name)) return name;
    char miles[CSV_NAME_SIZE];
    FormatCsvFileName(today, 1, miles);
    return std::filesystem::exists(miles) ? miles : name;
}

ConsoleShow ConsoleWarning::Next(const WarningFigures& now)
{
    const bool inForce = now.state.InForce();
    // Compares with the previous report, so inForce_ may be updated only after this.
    const ConsoleShow show{"Corvane: " + WarningBanner(now, units_), inForce && !inForce_};
    inForce_ = inForce;
    return show;
}

void ShowOnConsole(const ConsoleShow& show)
{
#ifdef _WIN32
    ::SetConsoleTitleA(show.title.c_str());
    if (show.sound) ::MessageBeep(MB_ICONWARNING);
#else
    (void)show;
#endif
}
