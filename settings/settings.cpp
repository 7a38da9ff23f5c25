#include "settings/settings.h"

// Holds its defaults before any code runs.
Settings settings;
