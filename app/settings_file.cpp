#include "app/settings_file.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

constexpr const char* RECT_FORMAT = "RECT %d,%d,%d,%d\n";
constexpr const char* FLAGS_FORMAT = "FLAGS %d,%d,%d,%d,%d,%d\n";

// A file we could not open for writing (read-only, a directory) is left alone.
bool TargetIsWritable(const char* name)
{
    FILE* probe = std::fopen(name, "r+");
    if (probe == nullptr) return errno == ENOENT;
    std::fclose(probe);
    return true;
}

bool WriteSettingsTo(FILE* file)
{
    const Settings& s = settings;
    bool ok = std::fprintf(file, RECT_FORMAT, s.rectLeft, s.rectRight, s.rectTop, s.rectBottom) > 0;
    ok = ok && std::fprintf(file, FLAGS_FORMAT, s.includeNoise, s.logCsv, s.useMiles,
                            s.reserved1, s.reserved2, s.reserved3) > 0;
    ok = ok && std::fflush(file) == 0;
    return ok && std::ferror(file) == 0;
}

} // namespace

void LoadSettings()
{
    FILE* file = std::fopen(SETTINGS_FILE_NAME, "r");
    if (file == nullptr) return;
    Settings& s = settings;
    // The scans store field by field and stop at the first mismatch; what
    // they did not reach keeps its value.
    std::fscanf(file, RECT_FORMAT, &s.rectLeft, &s.rectRight, &s.rectTop, &s.rectBottom);
    std::fscanf(file, FLAGS_FORMAT, &s.includeNoise, &s.logCsv, &s.useMiles,
                &s.reserved1, &s.reserved2, &s.reserved3);
    std::fclose(file);
}

void SaveSettings()
{
    if (!TargetIsWritable(SETTINGS_FILE_NAME)) return;

    const std::string temporary = std::string(SETTINGS_FILE_NAME) + ".new";
    FILE* file = std::fopen(temporary.c_str(), "w");
    if (file == nullptr) return;
    bool written = WriteSettingsTo(file);
    written = std::fclose(file) == 0 && written;

    std::error_code error;
    if (written) std::filesystem::rename(temporary, SETTINGS_FILE_NAME, error);
    if (!written || error) std::remove(temporary.c_str());
}
