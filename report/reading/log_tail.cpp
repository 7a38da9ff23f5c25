#include "report/reading/log_tail.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <set>
#include <system_error>
#include <thread>

#include "log/calendar.h"
#include "log/csv_reader.h"
#include "log/log_name.h"
#include "report/base/cores.h"
#include "report/base/file_names.h"


namespace fs = std::filesystem;

namespace {

// A bad line is quoted up to this many bytes.
constexpr size_t QUOTED_BYTES = 80;
// The bytes that tell one file from another under the same name.
constexpr size_t HEAD_BYTES = 64;
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
// Logs are read on up to this many threads at once: each alone, the strikes
// put together in the order of the names after, so the result is the same.
constexpr size_t MAX_READERS = 8;
// Logs read at once: their strikes are apart until put together, so a few
// at a time keeps a year's folder from being held twice.
constexpr size_t LOGS_READ_TOGETHER = 2 * MAX_READERS;
// No line of a Corvane log is shorter (2026,07,01,06,00,00," -CG",0.0,0 and
// its end): room for as many strikes as the bytes may hold is taken at once,
// so that the strikes are not copied as they grow; what they do not fill is
// never touched.
constexpr uint64_t SHORTEST_LINE_BYTES = 32;

std::string Printable(std::string_view line)
{
    std::string text;
    for (size_t i = 0; i < line.size() && i < QUOTED_BYTES; ++i)
        text += line[i] >= 0x20 && line[i] < 0x7f ? line[i] : '?';
    if (line.size() > QUOTED_BYTES) text += "...";
    return text;
}

std::string FaultText(const char* field)
{
    const std::string name = field;
    if (name == "line end") return "not a line of a Corvane log (more after the distance)";
    if (name == "noise with a place") return "not a line of a Corvane log (noise with a direction or distance)";
    return "not a line of a Corvane log (the " + name + " is wrong)";
}

int64_t ChangeTime(const std::string& path, uint64_t& size, std::error_code& failed)
{
    const fs::path name = PathOf(path);
    size = fs::file_size(name, failed);
    if (failed) return -1;
    return static_cast<int64_t>(fs::last_write_time(name, failed).time_since_epoch().count());
}

} // namespace

std::string BadLine::Message() const
{
    return file + ":" + std::to_string(number) + ": " + why + ": \"" + text + "\"";
}

const char* ImpossibleStrike(const Strike& s, int64_t logDay)
{
    if (s.time < logDay - DAY_SECONDS || s.time >= logDay + 2 * DAY_SECONDS) return "a time more than a day outside the log's day";
    if (s.type == StrikeType::Noise) return nullptr;
    if (s.distanceKm < 0) return "a negative distance";
    if (!(s.bearingDeg >= 0 && s.bearingDeg <= 360)) return "a direction outside 0 to 360";
    return nullptr;
}

std::optional<int64_t> LogNameDay(const std::string& path)
{
    const std::optional<LogName> log = ParseLogName(TextOf(PathOf(path).filename()));
    if (!log) return std::nullopt;
    return MidnightOf(log->year, log->month, log->day);
}

std::vector<std::string> LogsOfTheSpan(const std::vector<std::string>& files, int64_t from, int64_t to)
{
    std::vector<std::string> used;
    for (const std::string& file : files) {
        const std::optional<int64_t> day = LogNameDay(file);
        if (!day || (*day >= DayStart(from) && *day <= to)) used.push_back(file);
    }
    return used;
}

bool NameGivesNoUnit(const std::string& path)
{
    return !LogNameDay(path) && !IsMileLogName(path);
}

LogTail::LogTail(std::string path) : path_(std::move(path)), miles_(IsMileLogName(path_)), nameDay_(LogNameDay(path_))
{
}

uint64_t LogTail::Unread() const
{
    std::error_code failed;
    const uint64_t size = fs::file_size(PathOf(path_), failed);
    return failed || size < offset_ ? 0 : size - offset_;
}

void LogTail::Rewind()
{
    offset_ = 0;
    head_.clear();
    half_.clear();
    changedAt_ = -1;
    lines_ = parsed_ = 0;
}

bool LogTail::TakeLine(std::string_view line, bool strict, TailRead& read, std::string& error)
{
    ++lines_;
    if (lines_ == 1 && line.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK)
        line.remove_prefix(BYTE_ORDER_MARK.size());
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) return true;
    StrikeEvent event;
    if (const char* field = ScanCsvLine(line, event)) return Refuse(line, FaultText(field), strict, read, error);
    ++parsed_;
    const Strike strike = StrikeFromEvent(event, miles_);
    const int64_t day = nameDay_ ? *nameDay_ : MidnightOf(event.year, event.month, event.day);
    if (const char* impossible = ImpossibleStrike(strike, day))
        return Refuse(line, std::string("a strike that cannot be true (") + impossible + ")", strict, read, error);
    read.strikes.push_back(strike);
    return true;
}

bool LogTail::Refuse(std::string_view line, std::string why, bool strict, TailRead& read, std::string& error) const
{
    BadLine bad{path_, lines_, Printable(line), std::move(why)};
    if (strict) return error = bad.Message(), false;
    read.bad.push_back(std::move(bad));
    return true;
}

bool LogTail::Read(bool takeUnended, bool strict, TailRead& read, std::string& error)
{
    std::error_code failed;
    uint64_t size = 0;
    const int64_t changedAt = ChangeTime(path_, size, failed);
    if (failed) return error = "cannot open " + path_, false;
    if (size < offset_) Rewind(), read.restarted = true;
    if (size == offset_ && changedAt == changedAt_ && !(takeUnended && !half_.empty())) return true;

    std::unique_ptr<FILE, int (*)(FILE*)> file(OpenFile(path_, "rb"), &std::fclose);
    if (!file) return error = "cannot open " + path_, false;
    if (!head_.empty()) {
        std::string head(head_.size(), '\0');
        if (std::fread(head.data(), 1, head.size(), file.get()) != head.size() || head != head_)
            Rewind(), read.restarted = true;
    }
    if (std::fseek(file.get(), static_cast<long>(offset_), SEEK_SET) != 0) return error = "cannot read " + path_, false;
    // The half line and what was appended, in one go into a buffer that
    // nothing fills before the read.
    const size_t carried = half_.size(), appended = static_cast<size_t>(size - offset_);
    const std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(carried + appended);
    std::copy(half_.begin(), half_.end(), buffer.get());
    half_.clear();
    const size_t got = std::fread(buffer.get() + carried, 1, appended, file.get());
    if (std::ferror(file.get())) return error = "cannot read " + path_, false;
    const std::string_view bytes(buffer.get(), carried + got);
    if (offset_ == 0) head_ = bytes.substr(0, HEAD_BYTES);
    offset_ += got;
    changedAt_ = changedAt;
    read.changed = read.changed || got > 0;

    std::string_view rest = bytes;
    for (size_t end; (end = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(end + 1))
        if (!TakeLine(rest.substr(0, end), strict, read, error)) return false;
    half_ = std::string(rest);
    if (takeUnended && !half_.empty()) {
        const std::string last = std::move(half_);
        half_.clear();
        if (!TakeLine(last, strict, read, error)) return false;
    }
    if (parsed_ == 0 && !read.bad.empty() && read.bad.back().file == path_) {
        const auto first = std::find_if(read.bad.begin(), read.bad.end(), [&](const BadLine& b) { return b.file == path_; });
        return error = path_ + ": no line of a Corvane log in it (" + first->Message() + ")", false;
    }
    return true;
}

LogSet::LogSet(std::vector<std::string> inputs, bool takeUnended, bool strict)
    : inputs_(std::move(inputs)), takeUnended_(takeUnended), strict_(strict)
{
}

bool LogSet::Poll(const Wanted& wanted, std::optional<int64_t> newest, TailRead& read, std::string& error)
{
    std::vector<std::string> files;
    for (const std::string& input : inputs_)
        if (!ListLogs(input, files, error)) return false;
    for (const std::string& file : files) {
        if (!listed_.insert(file).second) continue;
        std::error_code failed;
        const fs::path canonical = fs::weakly_canonical(PathOf(file), failed);
        std::string key = failed ? file : TextOf(canonical);
#ifdef _WIN32
        // Windows names a file in any case.
        for (char& c : key) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
#endif
        if (std::find(keys_.begin(), keys_.end(), key) != keys_.end()) continue;
        keys_.push_back(key);
        tails_.emplace_back(file);
        read_.push_back(false);
    }
    // The newest logs first, so that the span is known before older ones are opened.
    std::vector<size_t> order(tails_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    const auto day = [&](size_t i) { return tails_[i].NameDay().value_or(INT64_MAX); };
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return day(a) > day(b); });

    for (int pass = 0; pass < 2; ++pass) {
        // The newest log alone, then the older ones it leaves wanted side by side.
        std::vector<size_t> reading;
        std::vector<LogRead> reads(tails_.size());
        for (size_t i : order) {
            const std::optional<int64_t> nameDay = tails_[i].NameDay();
            if (nameDay && !wanted(*nameDay, newest)) continue;
            reading.push_back(i);
            if (reading.size() > 1) continue;
            ReadLogs(reading, reads);
            const PackedStrikes& first = reads[i].read.strikes;
            for (size_t k = 0; k < first.size(); ++k)
                if (!newest || first.TimeAt(k) > *newest) newest = first.TimeAt(k);
        }
        const size_t before = read.strikes.size();
        ReadInOrder(reading, reads, read.strikes);
        bool ok = true;
        for (size_t i : reading) {
            TailRead& one = reads[i].read;
            read_[i] = true;
            read.bad.insert(read.bad.end(), one.bad.begin(), one.bad.end());
            read.changed = read.changed || one.changed;
            read.restarted = read.restarted || one.restarted;
            if (ok && !reads[i].ok) error = reads[i].error, ok = false;
        }
        // What was read besides a log that failed counts all the same.
        if (!ok) return false;
        if (!read.restarted || pass == 1) return true;
        // One log was replaced: every log is read again, so that no strike counts twice.
        read.strikes.Truncate(before);
        for (LogTail& tail : tails_) tail.Rewind();
        read.bad.clear();
        newest.reset();
    }
    return true;
}

// The logs after the first (read already) side by side, a few at a time.
// Each log's strikes go on in the order of the names, the time order Corvane
// wrote them in with nothing to sort, once the logs before it are read.
void LogSet::ReadInOrder(const std::vector<size_t>& logs, std::vector<LogRead>& reads, PackedStrikes& strikes)
{
    if (logs.empty()) return;
    std::vector<size_t> rest(logs.begin() + 1, logs.end()), byName = logs;
    std::sort(rest.begin(), rest.end());
    std::sort(byName.begin(), byName.end());
    uint64_t bytes = 0;
    for (size_t i : rest) bytes += tails_[i].Unread();
    strikes.reserve(strikes.size() + reads[logs.front()].read.strikes.size() + bytes / SHORTEST_LINE_BYTES);
    std::vector<bool> read(tails_.size(), false);
    read[logs.front()] = true;
    size_t gathered = 0;
    const auto gather = [&] {
        for (; gathered < byName.size() && read[byName[gathered]]; ++gathered) {
            PackedStrikes& one = reads[byName[gathered]].read.strikes;
            strikes.Append(one);
            one = PackedStrikes();
        }
    };
    for (size_t at = 0; at < rest.size(); at += LOGS_READ_TOGETHER) {
        const std::vector<size_t> some(rest.begin() + static_cast<long>(at),
                                       rest.begin() + static_cast<long>(std::min(at + LOGS_READ_TOGETHER, rest.size())));
        ReadLogs(some, reads);
        for (size_t i : some) read[i] = true;
        gather();
    }
    gather();
}

void LogSet::ReadLogs(const std::vector<size_t>& logs, std::vector<LogRead>& reads)
{
    std::atomic<size_t> next = 0;
    auto readSome = [&] {
        for (size_t k; (k = next++) < logs.size();) {
            LogRead& one = reads[logs[k]];
            one.ok = tails_[logs[k]].Read(takeUnended_, strict_, one.read, one.error);
        }
    };
    const size_t helpers = std::min({logs.size(), UsableCores(), MAX_READERS});
    std::vector<std::thread> threads;
    for (size_t t = 1; t < helpers; ++t) threads.emplace_back(readSome);
    readSome();
    for (std::thread& thread : threads) thread.join();
}

std::vector<std::string> LogSet::Files() const
{
    std::vector<std::string> files;
    for (size_t i = 0; i < tails_.size(); ++i)
        if (read_[i]) files.push_back(tails_[i].Path());
    std::sort(files.begin(), files.end());
    return files;
}
