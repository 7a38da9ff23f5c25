// Writing the report so that a reader never sees half of one.
#pragma once

#include <string>

// Writes text to "<path>.tmp" beside path, then renames it over path; on any
// failure the old file stays as it was and the temporary one is removed.
bool ReplaceFileWith(const std::string& path, const std::string& text, std::string& error);
