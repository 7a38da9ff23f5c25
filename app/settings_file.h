// The settings kept in "corvane.ini" in the working directory.
#pragma once

#include "settings/settings.h"

constexpr const char* SETTINGS_FILE_NAME = "corvane.ini";

// Overwrites the fields the file supplies; a missing or odd file is no error.
void LoadSettings();
// Replaces the file only once the new one is written in full.
void SaveSettings();
