// Corvane's logs tailed: one reader for a single run and for --watch. Each
// log keeps how far it was read, what it was (its first bytes) and its
// half-written last line, so that a look reads only what was appended.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "report/reading/log_folder.h"
#include "report/reading/packed_strikes.h"
#include "report/reading/strikes.h"

// A line left out: where, the line itself (bounded, printable) and why.
struct BadLine {
    std::string file;
    size_t number = 0;
    std::string text;
    std::string why;
    std::string Message() const; // FILE:LINE: why: "text"
};

// A strike that cannot be true, or nullptr: a time more than a day outside
// its log's day (logDay: seconds of that day's start), a negative distance,
// a bearing outside 0 to 360.
const char* ImpossibleStrike(const Strike& strike, int64_t logDay);

// The day a log's name dates it, "L20260605.csv" or "L20260605M.csv", as
// seconds of its start; none for other names.
std::optional<int64_t> LogNameDay(const std::string& path);
// Of files, the logs of the span's days from..to, and those whose names give no day.
std::vector<std::string> LogsOfTheSpan(const std::vector<std::string>& files, int64_t from, int64_t to);
// Whether a log's name says nothing of its unit (not L<date>.csv, nor a
// mile log's): its distances are read as kilometres.
bool NameGivesNoUnit(const std::string& path);

struct TailRead {
    PackedStrikes strikes; // as read, not sorted
    std::vector<BadLine> bad;
    bool restarted = false; // a log shrank or was replaced: strikes hold every log's anew
    bool changed = false;   // something was read
};

class LogTail {
public:
    explicit LogTail(std::string path);
    const std::string& Path() const { return path_; }
    std::optional<int64_t> NameDay() const { return nameDay_; }
    // Reads what was appended. A last line without its end waits for it,
    // unless takeUnended. False with error when the log cannot be read, a
    // line is bad and strict, or the log holds no Corvane line at all.
    bool Read(bool takeUnended, bool strict, TailRead& read, std::string& error);
    uint64_t Unread() const; // the bytes after what was read, as the log's size says now
    // Forget what was read: the next Read starts at the beginning.
    void Rewind();

private:
    bool TakeLine(std::string_view line, bool strict, TailRead& read, std::string& error);
    // A bad line: kept in read, or with strict the error. False with strict.
    bool Refuse(std::string_view line, std::string why, bool strict, TailRead& read, std::string& error) const;

    std::string path_;
    bool miles_;
    std::optional<int64_t> nameDay_;
    uint64_t offset_ = 0;
    std::string head_;  // the first bytes read: another file under the same name starts otherwise
    int64_t changedAt_ = -1;
    std::string half_;  // a last line still without its end
    size_t lines_ = 0, parsed_ = 0; // lines, and those that are a Corvane log's
};

// The logs of the inputs (each a log or a directory of L*.csv), each once
// however it is named.
class LogSet {
public:
    // wanted(day, newest): whether a log dated day may hold strikes of the
    // span, given the newest strike read so far (none: no strike yet).
    using Wanted = std::function<bool(int64_t day, std::optional<int64_t> newest)>;
    LogSet(std::vector<std::string> inputs, bool takeUnended, bool strict);
    // Lists the inputs again and reads what is new in the logs wanted, the
    // newest by name first. False with error when an input cannot be read.
    bool Poll(const Wanted& wanted, std::optional<int64_t> newest, TailRead& read, std::string& error);
    // The logs read, in the order of their names.
    std::vector<std::string> Files() const;

private:
    struct LogRead {
        TailRead read;
        bool ok = true;
        std::string error;
    };
    void ReadLogs(const std::vector<size_t>& logs, std::vector<LogRead>& reads);
    void ReadInOrder(const std::vector<size_t>& logs, std::vector<LogRead>& reads, PackedStrikes& strikes);

    std::vector<std::string> inputs_;
    bool takeUnended_, strict_;
    std::vector<LogTail> tails_;
    std::set<std::string> listed_;  // names met so far, whichever tail they are
    std::vector<std::string> keys_; // each tail's file, as the system names it uniquely
    std::vector<bool> read_;
};
