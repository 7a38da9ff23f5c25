#include "log/csv_log.h"

#include <cstdio>
#include <deque>
#include <string>

#include "settings/settings.h"

#ifdef _WIN32
#include <io.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

struct PendingLine {
    std::string fileName;
    std::string text;
};

std::deque<PendingLine> backlog;

#ifdef _WIN32
long long FileLength(FILE* file) { return _filelengthi64(_fileno(file)); }
bool CutBack(FILE* file, long long length) { return _chsize_s(_fileno(file), length) == 0; }
#else
long long FileLength(FILE* file)
{
    struct stat status;
    return fstat(fileno(file), &status) == 0 ? status.st_size : -1;
}
bool CutBack(FILE* file, long long length) { return ftruncate(fileno(file), length) == 0; }
#endif

// A line the disk had no room for is cut off again, so that no part of it
// stays. Unbuffered, the write is done when fputs returns, and the close has
// nothing left to write.
bool AppendWhole(FILE* file, const std::string& text)
{
    const long long length = FileLength(file);
    if (length < 0) return false;
    if (std::fputs(text.c_str(), file) >= 0) return true;
    CutBack(file, length);
    return false;
}

// Writes from the oldest line on and stops at the first file that will not
// open or take a line, so every file receives its lines in order and none
// twice. Lines of one file that stand together share one open, and leave the
// backlog once the file has closed well.
void WriteBacklog()
{
    while (!backlog.empty()) {
        const std::string fileName = backlog.front().fileName;
        FILE* file = std::fopen(fileName.c_str(), "a");
        if (file == nullptr) return;
        std::setvbuf(file, nullptr, _IONBF, 0);
        std::size_t written = 0;
        bool refused = false;
        while (!refused && written < backlog.size() && backlog[written].fileName == fileName) {
            refused = !AppendWhole(file, backlog[written].text);
            if (!refused) ++written;
        }
        if (std::fclose(file) != 0) return;
        backlog.erase(backlog.begin(), backlog.begin() + static_cast<std::ptrdiff_t>(written));
        if (refused) return;
    }
}

} // namespace

void FormatCsvFileName(const StrikeEvent& e, int useMiles, char (&name)[CSV_NAME_SIZE])
{
    FormatLogName({e.year, e.month, e.day, useMiles != 0}, name);
}

void FormatCsvLine(const StrikeEvent& e, char (&line)[CSV_LINE_SIZE])
{
    std::snprintf(line, sizeof line, "%04d,%02d,%02d,%02d,%02d,%02d,\"%s\",%.1f,%.0f\n",
                  static_cast<int>(e.year), static_cast<int>(e.month), static_cast<int>(e.day),
                  static_cast<int>(e.hours), static_cast<int>(e.minutes),
                  static_cast<int>(e.seconds), e.label, static_cast<double>(e.direction),
                  static_cast<double>(e.distance));
}

void AppendCsvLine(const StrikeEvent& event)
{
    char name[CSV_NAME_SIZE];
    char line[CSV_LINE_SIZE];
    FormatCsvFileName(event, settings.useMiles, name);
    FormatCsvLine(event, line);
    if (backlog.size() >= CSV_BACKLOG_LIMIT) backlog.pop_front();
    backlog.push_back({name, line});
    WriteBacklog();
}

void FlushCsvBacklog()
{
    WriteBacklog();
}

std::size_t CsvBacklogSize()
{
    return backlog.size();
}
