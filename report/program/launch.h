// Starting from Explorer: a double-click, or a log dropped on the program.
#pragma once

#include <string>

#include "report/stream/warning.h"
#include "report/figures/wording.h"

// True when the program has a console of its own, as Explorer gives it;
// false in a terminal, and always on other systems.
bool StartedFromExplorer();
// Opens the file in the default browser (Windows only).
void OpenInBrowser(const std::string& path);
// Today's log in the working directory, as Corvane names it, by the computer's clock.
std::string TodaysLogName();

// The double-click mode's console: the state in its title at each report,
// the warning sound once when a warning begins (not again through its
// countdown).
struct ConsoleShow {
    std::string title;
    bool sound;
};
class ConsoleWarning {
public:
    explicit ConsoleWarning(Units units) : units_(units) {}
    ConsoleShow Next(const WarningFigures& now);

private:
    Units units_;
    bool inForce_ = false;
};
// Sets the title and plays the sound (Windows only).
void ShowOnConsole(const ConsoleShow& show);
