/*
 * Replaces a file in one step: the whole text goes to a temporary neighbour, and only after a
 * clean write, flush and close is that renamed into place.
 */
#include "report/report_file.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

bool ReplaceFileWith(const std::string& path, const std::string& text, std::string& error)
{
    const std::string temporary = path + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        error = "cannot write " + temporary;
        return false;
    }
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Each call stands before "&& written", so the file is closed even after a short write.
    written = std::fflush(file) == 0 && written;
    written = std::fclose(file) == 0 && written;
    std::error_code failed;
    if (written) std::filesystem::rename(temporary, path, failed);
    if (!written || failed) {
        std::filesystem::remove(temporary, failed);
        error = "cannot write " + path;
        return false;
    }
    return true;
}
