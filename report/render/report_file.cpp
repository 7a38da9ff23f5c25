#include "report/render/report_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include "log/log_name.h"
#include "report/base/file_names.h"

namespace fs = std::filesystem;

namespace {

bool LooksLikeALog(const fs::path& path)
{
    return HasLogShape(TextOf(path.filename()), true);
}

bool WriteAll(FILE* file, const std::string& text, std::string& reason)
{
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    written = std::fflush(file) == 0 && written;
    const int writeErrno = errno;
    written = std::fclose(file) == 0 && written;
    if (!written) reason = std::strerror(writeErrno);
    return written;
}

// A regular file, or a name not taken yet: a new file beside it, renamed over it.
bool RenameOver(const std::string& path, const std::string& text, std::string& reason)
{
    const std::string temporary = path + ".tmp";
    FILE* file = OpenFile(temporary, "wb");
    if (file == nullptr) return reason = std::strerror(errno), false;
    bool written = WriteAll(file, text, reason);
    std::error_code failed;
    if (written) fs::rename(PathOf(temporary), PathOf(path), failed);
    if (written && !failed) return true;
    if (failed) reason = failed.message();
    std::error_code ignored;
    fs::remove(PathOf(temporary), ignored);
    return false;
}

// A character device (/dev/null, a terminal) is written to as it is: a rename
// would put a regular file in its place.
bool WriteThrough(const std::string& path, const std::string& text, std::string& reason)
{
    FILE* file = OpenFile(path, "wb");
    if (file == nullptr) return reason = std::strerror(errno), false;
    return WriteAll(file, text, reason);
}

// A FIFO is written to only while something reads it: opening one that no
// one reads would wait for a reader for ever.
bool WriteToFifo(const std::string& path, const std::string& text, std::string& reason)
{
#ifdef _WIN32
    return WriteThrough(path, text, reason);
#else
    const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd < 0) return reason = errno == ENXIO ? "it is a FIFO that nothing reads" : std::strerror(errno), false;
    const int flags = fcntl(fd, F_GETFL);
    FILE* file = flags == -1 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1 ? nullptr : fdopen(fd, "wb");
    if (file == nullptr) {
        reason = std::strerror(errno);
        close(fd);
        return false;
    }
    return WriteAll(file, text, reason);
#endif
}

// What a chain of symbolic links ends on, whether it exists or not (a
// rename of a link's name would replace the link itself).
fs::path LinkTarget(fs::path path)
{
    constexpr int MOST_LINKS = 40; // as the system's own limit, so that a loop ends
    std::error_code failed;
    for (int i = 0; i < MOST_LINKS && fs::is_symlink(fs::symlink_status(path, failed)); ++i) {
        const fs::path next = fs::read_symlink(path, failed);
        if (failed) break;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return path;
}

} // namespace

bool ReplaceFileWith(const std::string& path, const std::string& text, std::string& error)
{
    const fs::path target = LinkTarget(PathOf(path));
    std::error_code failed;
    const fs::file_type type = fs::status(target, failed).type();
    const std::string name = TextOf(target);
    std::string reason;
    bool written = false;
    switch (type) {
    case fs::file_type::not_found:
    case fs::file_type::regular: written = RenameOver(name, text, reason); break;
    case fs::file_type::character: written = WriteThrough(name, text, reason); break;
    case fs::file_type::fifo: written = WriteToFifo(name, text, reason); break;
    case fs::file_type::directory: reason = "it is a folder"; break;
    case fs::file_type::none: reason = failed.message(); break;
    default: reason = "it is not a file (a block device or a socket)"; break;
    }
    if (!written) error = "cannot write " + path + ": " + reason;
    return written;
}

bool MayWriteReportTo(const std::string& path, const std::vector<std::string>& logs, std::string& error)
{
    const fs::path named = PathOf(path);
    if (LooksLikeALog(named) || LooksLikeALog(LinkTarget(named)))
        return error = "will not write the report to " + path + ": it is named as a log (L*.csv)", false;
    for (const std::string& log : logs) {
        std::error_code unknown;
        if (fs::equivalent(named, PathOf(log), unknown))
            return error = "will not write the report to " + path + ": it is the log " + log, false;
    }
    return true;
}
