#include "log/csv_log.h"

#include <cstdio>
#include <deque>
#include <string>

#include "app/settings.h"

namespace {

struct PendingLine {
    std::string fileName;
    std::string text;
};

std::deque<PendingLine> backlog;

// Writes from the oldest line on and stops at the first file that will not
// open, so every file receives its lines in order and none twice. Lines of one
// file that stand together share one open.
void WriteBacklog()
{
    while (!backlog.empty()) {
        const std::string fileName = backlog.front().fileName;
        FILE* file = std::fopen(fileName.c_str(), "a");
        if (file == nullptr) return;
        while (!backlog.empty() && backlog.front().fileName == fileName) {
            std::fputs(backlog.front().text.c_str(), file);
            backlog.pop_front();
        }
        std::fclose(file);
    }
}

} // namespace

void FormatCsvFileName(const StrikeEvent& e, int useMiles, char (&name)[CSV_NAME_SIZE])
{
    const char* format = useMiles != 0 ? "L%04d%02d%02dM.csv" : "L%04d%02d%02d.csv";
    std::snprintf(name, sizeof name, format, static_cast<int>(e.year), static_cast<int>(e.month),
                  static_cast<int>(e.day));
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
