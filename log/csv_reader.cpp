#include "log/csv_reader.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

struct Label {
    const char* text;
    StrikeKind kind;
};
const Label LABELS[] = {{StrikeLabel(StrikeKind::CloudToGround, 0), StrikeKind::CloudToGround},
                        {StrikeLabel(StrikeKind::CloudToGround, 1), StrikeKind::CloudToGround},
                        {StrikeLabel(StrikeKind::IntraCloud, 0), StrikeKind::IntraCloud},
                        {StrikeLabel(StrikeKind::IntraCloud, 1), StrikeKind::IntraCloud},
                        {StrikeLabel(StrikeKind::Noise, 0), StrikeKind::Noise}};

// Reads one field of the line at a time, as "%0Nd", "\"%s\"", "%.1f" or "%.0f"
// write it, and refuses any other spelling of the same value.
class LineScanner {
public:
    explicit LineScanner(std::string_view line) : rest_(line) {}

    // "%0Nd" of a value that "%d" prints without a sign.
    bool Unsigned(int width, uint32_t& value)
    {
        const size_t digits = Digits();
        if (digits < static_cast<size_t>(width) || digits > 10) return false;
        if (digits > static_cast<size_t>(width) && rest_[0] == '0') return false;
        uint64_t number = 0;
        for (size_t i = 0; i < digits; ++i) number = number * 10 + static_cast<unsigned>(rest_[i] - '0');
        if (number > 2147483647u) return false;
        value = static_cast<uint32_t>(number);
        rest_.remove_prefix(digits);
        return true;
    }

    // "%.Nf" of a float: an optional sign, no leading zero, N decimals.
    bool Float(int decimals, float& value)
    {
        const std::string_view start = rest_;
        if (!rest_.empty() && rest_[0] == '-') rest_.remove_prefix(1);
        const size_t whole = Digits();
        if (whole == 0 || (whole > 1 && rest_[0] == '0')) return false;
        rest_.remove_prefix(whole);
        if (decimals > 0) {
            if (rest_.empty() || rest_[0] != '.') return false;
            rest_.remove_prefix(1);
            if (Digits() != static_cast<size_t>(decimals)) return false;
            rest_.remove_prefix(static_cast<size_t>(decimals));
        }
        const std::string_view text = start.substr(0, start.size() - rest_.size());
        if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc()) return false;
        // From six digits on a float may not hold every decimal: print it back.
        if (whole > 5) {
            char again[64];
            std::snprintf(again, sizeof again, "%.*f", decimals, static_cast<double>(value));
            if (text != again) return false;
        }
        return true;
    }

    bool Quoted(const Label*& label)
    {
        for (const Label& candidate : LABELS) {
            const size_t size = std::strlen(candidate.text);
            if (rest_.size() < size + 2 || rest_[0] != '"' || rest_[size + 1] != '"' ||
                rest_.substr(1, size) != candidate.text)
                continue;
            label = &candidate;
            rest_.remove_prefix(size + 2);
            return true;
        }
        return false;
    }

    bool Comma() { return Take(','); }
    bool AtEnd() const { return rest_.empty(); }

private:
    size_t Digits() const
    {
        size_t n = 0;
        while (n < rest_.size() && rest_[n] >= '0' && rest_[n] <= '9') ++n;
        return n;
    }
    bool Take(char c)
    {
        if (rest_.empty() || rest_[0] != c) return false;
        rest_.remove_prefix(1);
        return true;
    }

    std::string_view rest_;
};

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The civil date of a day number from 1970-01-01, the inverse of DaysFromCivil.
void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2);
}

} // namespace

int64_t DayStart(int64_t t)
{
    return (t >= 0 ? t : t - 86399) / 86400 * 86400;
}

LogClock LogClockOf(int64_t t)
{
    const int64_t days = DayStart(t) / 86400;
    const int64_t second = t - days * 86400;
    LogClock clock{};
    CivilFromDays(days, clock.year, clock.month, clock.day);
    clock.hours = static_cast<unsigned>(second / 3600);
    clock.minutes = static_cast<unsigned>(second / 60 % 60);
    clock.seconds = static_cast<unsigned>(second % 60);
    return clock;
}

bool IsCalendarDate(uint32_t year, uint32_t month, uint32_t day)
{
    static const uint32_t DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1) return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= DAYS[month - 1] + (month == 2 && leap ? 1 : 0);
}

bool IsMileLogName(std::string_view path)
{
    const std::string_view suffix = "M.csv";
    return path.size() >= suffix.size() && path.substr(path.size() - suffix.size()) == suffix;
}

const char* ScanCsvLine(std::string_view line, StrikeEvent& event)
{
    LineScanner scan(line);
    StrikeEvent e{};
    const Label* label = nullptr;
    // Each field with the comma after it; the first one that does not scan is named.
    auto field = [&](const char* name, bool taken, bool last = false) -> const char* {
        if (!taken) return name;
        if (!(last ? scan.AtEnd() : scan.Comma())) return last ? "line end" : name;
        return nullptr;
    };
    const char* fault = nullptr;
    (fault = field("year", scan.Unsigned(4, e.year))) || (fault = field("month", scan.Unsigned(2, e.month))) ||
        (fault = field("day", scan.Unsigned(2, e.day))) || (fault = field("hour", scan.Unsigned(2, e.hours))) ||
        (fault = field("minute", scan.Unsigned(2, e.minutes))) ||
        (fault = field("second", scan.Unsigned(2, e.seconds))) || (fault = field("type", scan.Quoted(label))) ||
        (fault = field("direction", scan.Float(1, e.direction))) ||
        (fault = field("distance", scan.Float(0, e.distance), true));
    if (fault != nullptr) return fault;
    if (!IsCalendarDate(e.year, e.month, e.day)) return e.month < 1 || e.month > 12 ? "month" : "day";
    if (e.minutes > 59) return "minute";
    if (e.seconds > 59) return "second";
    e.kind = label->kind;
    e.label = label->text;
    // A noise pulse is logged with no place.
    if (e.kind == StrikeKind::Noise && (e.direction != 0 || e.distance != 0)) return "noise with a place";
    event = e;
    return nullptr;
}

bool ParseCsvLine(std::string_view line, StrikeEvent& event)
{
    return ScanCsvLine(line, event) == nullptr;
}

int64_t LogTimeSeconds(const StrikeEvent& e)
{
    return DaysFromCivil(e.year, e.month, e.day) * 86400 + int64_t{e.hours} * 3600 + e.minutes * 60 +
           e.seconds;
}

bool ReadCsvLog(const std::string& path, std::vector<StrikeEvent>& events, std::string& error)
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        error = "cannot open " + path;
        return false;
    }
    std::string bytes;
    if (std::fseek(file.get(), 0, SEEK_END) == 0) {
        const long size = std::ftell(file.get());
        if (size > 0) bytes.reserve(static_cast<size_t>(size));
        std::rewind(file.get());
    }
    char chunk[1 << 16];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0;) bytes.append(chunk, got);
    if (std::ferror(file.get())) {
        error = "cannot read " + path;
        return false;
    }

    auto fail = [&](size_t number, const char* why) {
        error = path + ":" + std::to_string(number) + ": " + why;
        return false;
    };
    std::string_view rest = bytes;
    events.reserve(events.size() + bytes.size() / 32); // lines are 33 bytes and more
    for (size_t number = 1; !rest.empty(); ++number) {
        const size_t end = rest.find('\n');
        if (end == std::string_view::npos)
            return fail(number, "the last line has no line end (still being written?)");
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        StrikeEvent event;
        if (!ParseCsvLine(line, event))
            return fail(number, "not a line of a Corvane log "
                                "(year,month,day,hour,minute,second,\"type\",direction,distance)");
        events.push_back(event);
    }
    return true;
}
