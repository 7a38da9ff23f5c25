// Starting from Explorer: a double-click, or a log dropped on the program.
#pragma once

#include <string>

// True when the program has a console of its own, as Explorer gives it;
// false in a terminal, and always on other systems.
bool StartedFromExplorer();
// Opens the file in the default browser (Windows only).
void OpenInBrowser(const std::string& path);
// Today's log in the working directory, as Corvane names it, by the computer's clock.
std::string TodaysLogName();
