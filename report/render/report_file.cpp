#include "report/render/report_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "log/log_name.h"
#include "report/base/file_names.h"

namespace fs = std::filesystem;

namespace {

bool LooksLikeALog(const fs::path& path)
{
    return HasLogShape(TextOf(path.filename()), true);
}

} // namespace

bool ReplaceFileWith(const std::string& path, const std::string& text, std::string& error)
{
    const std::string temporary = path + ".tmp";
    FILE* file = OpenFile(temporary, "wb");
    if (file == nullptr) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    written = std::fflush(file) == 0 && written;
    const int writeErrno = errno;
    written = std::fclose(file) == 0 && written;
    std::error_code failed;
    if (written) fs::rename(PathOf(temporary), PathOf(path), failed);
    if (!written || failed) {
        const std::string reason = failed ? failed.message() : std::strerror(writeErrno);
        std::error_code ignored;
        fs::remove(PathOf(temporary), ignored);
        error = "cannot write " + path + ": " + reason;
        return false;
    }
    return true;
}

bool MayWriteReportTo(const std::string& path, const std::vector<std::string>& logs, std::string& error)
{
    std::error_code failed;
    const fs::path named = PathOf(path);
    const fs::path target = fs::weakly_canonical(named, failed);
    if (LooksLikeALog(named) || (!failed && LooksLikeALog(target)))
        return error = "will not write the report to " + path + ": it is named as a log (L*.csv)", false;
    for (const std::string& log : logs) {
        std::error_code unknown;
        if (fs::equivalent(named, PathOf(log), unknown))
            return error = "will not write the report to " + path + ": it is the log " + log, false;
    }
    return true;
}
