#include "log/csv_reader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

uint64_t Bytes(const char* at)
{
    uint64_t bytes;
    std::memcpy(&bytes, at, sizeof bytes);
    return bytes;
}

// Up to eight bytes at once, zeros after the last of them.
uint64_t BytesUpTo(const char* at, const char* end)
{
    if (end - at >= static_cast<std::ptrdiff_t>(sizeof(uint64_t))) return Bytes(at);
    char some[sizeof(uint64_t)] = {};
    std::copy(at, end, some);
    return Bytes(some);
}

struct Label {
    std::string_view text; // ends in the label's '\0': event.label points at it
    StrikeKind kind;
    // The text and its closing quote (six bytes at most) as BytesUpTo reads
    // them from a line, and which bytes those are.
    uint64_t quoted, mask;
};

Label LabelOf(StrikeKind kind, int32_t polarity)
{
    Label label{StrikeLabel(kind, polarity), kind, 0, 0};
    std::string quoted = std::string(label.text) + '"';
    const std::string ones(quoted.size(), '\xFF');
    label.quoted = BytesUpTo(quoted.data(), quoted.data() + quoted.size());
    label.mask = BytesUpTo(ones.data(), ones.data() + ones.size());
    return label;
}

const Label LABELS[] = {LabelOf(StrikeKind::CloudToGround, 0), LabelOf(StrikeKind::CloudToGround, 1),
                        LabelOf(StrikeKind::IntraCloud, 0), LabelOf(StrikeKind::IntraCloud, 1),
                        LabelOf(StrikeKind::Noise, 0)};

// The date and time fields, each "%0Nd" and its comma, as Corvane writes them.
struct DateField {
    const char* name;
    size_t width;
    uint32_t StrikeEvent::*value;
};
constexpr DateField DATE_FIELDS[] = {{"year", 4, &StrikeEvent::year},      {"month", 2, &StrikeEvent::month},
                                     {"day", 2, &StrikeEvent::day},        {"hour", 2, &StrikeEvent::hours},
                                     {"minute", 2, &StrikeEvent::minutes}, {"second", 2, &StrikeEvent::seconds}};
// Up to seven digits (10^7 < 2^24) a "%.Nf" text is read by ExactFloat.
constexpr size_t EXACT_FLOAT_DIGITS = 7;
// A float holds every "%.1f" decimal of up to this many whole digits.
constexpr size_t WHOLE_DIGITS_A_FLOAT_HOLDS = 5;
constexpr uint32_t POWERS_OF_TEN[EXACT_FLOAT_DIGITS + 1] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The date fields as Corvane writes them, a 0 for each digit.
constexpr std::string_view WRITTEN_DATE = "0000,00,00,00,00,00,";
// Read as three words of eight bytes, the last overlapping the second.
static_assert(WRITTEN_DATE.size() > 2 * sizeof(uint64_t) && WRITTEN_DATE.size() <= 3 * sizeof(uint64_t));
// 0xFF where WRITTEN_DATE has a digit.
constexpr std::array<char, WRITTEN_DATE.size()> DIGIT_BYTES = [] {
    std::array<char, WRITTEN_DATE.size()> digits{};
    for (size_t i = 0; i < digits.size(); ++i) digits[i] = WRITTEN_DATE[i] == '0' ? '\xFF' : '\0';
    return digits;
}();

// Eight bytes at once: a digit where digits has 0xFF, else the byte of
// shape. A byte is a digit when its high half is 3 and adding 6 leaves it 3
// (no carry crosses bytes once every high half is 3).
bool IsShaped(uint64_t bytes, uint64_t digits, uint64_t shape)
{
    constexpr uint64_t HIGH = 0xF0F0F0F0F0F0F0F0u, THREE = 0x3030303030303030u, SIX = 0x0606060606060606u;
    const bool high = (bytes & digits & HIGH) == (THREE & digits);
    const bool low = ((bytes + (SIX & digits)) & digits & HIGH) == (THREE & digits);
    return high && low && (bytes & ~digits) == (shape & ~digits);
}

// Reads one field of the line at a time, as "%0Nd", "\"%s\"", "%.1f" or "%.0f"
// write it, and refuses any other spelling of the same value.
class LineScanner {
public:
    explicit LineScanner(std::string_view line) : at_(line.data()), end_(line.data() + line.size()) {}

    // All the date fields at once when the line starts as WRITTEN_DATE: what
    // Unsigned and Comma take field by field then. False, and nothing taken,
    // for any other spelling.
    bool WrittenDate(StrikeEvent& e)
    {
        if (static_cast<size_t>(end_ - at_) < WRITTEN_DATE.size()) return false;
        if (!IsShapedAt(0) || !IsShapedAt(sizeof(uint64_t)) || !IsShapedAt(WRITTEN_DATE.size() - sizeof(uint64_t)))
            return false;
        const char* at = at_;
        // Unrolled, each field's width is a constant.
#pragma GCC unroll 8
        for (const DateField& field : DATE_FIELDS) {
            uint32_t number = 0;
#pragma GCC unroll 4
            for (size_t i = 0; i < field.width; ++i) number = number * 10 + static_cast<unsigned>(at[i] - '0');
            e.*field.value = number;
            at += field.width + 1;
        }
        at_ = at;
        return true;
    }

    // "%0Nd" of a value that "%d" prints without a sign.
    bool Unsigned(size_t width, uint32_t& value)
    {
        const size_t digits = Digits();
        if (digits < width || digits > 10) return false;
        if (digits > width && at_[0] == '0') return false;
        uint64_t number = 0;
        for (size_t i = 0; i < digits; ++i) number = number * 10 + static_cast<unsigned>(at_[i] - '0');
        if (number > 2147483647u) return false;
        value = static_cast<uint32_t>(number);
        at_ += digits;
        return true;
    }

    // "%.Nf" of a float: an optional sign, no leading zero, N decimals.
    bool Float(size_t decimals, float& value)
    {
        const char* start = at_;
        const bool negative = Take('-');
        const char* whole = at_;
        uint32_t digits = 0;
        const size_t wholeDigits = TakeDigits(digits);
        if (wholeDigits == 0 || (wholeDigits > 1 && whole[0] == '0')) return false;
        if (decimals > 0 && (!Take('.') || TakeDigits(digits) != decimals)) return false;
        // Past nine digits the sum has wrapped: such texts go to from_chars.
        if (wholeDigits <= WHOLE_DIGITS_A_FLOAT_HOLDS && wholeDigits + decimals <= EXACT_FLOAT_DIGITS)
            return value = ExactFloat(digits, decimals, negative), true;
        if (std::from_chars(start, at_, value).ec != std::errc()) return false;
        // From six digits on a float may not hold every decimal: print it back.
        if (wholeDigits > WHOLE_DIGITS_A_FLOAT_HOLDS) {
            char again[64];
            std::snprintf(again, sizeof again, "%.*f", static_cast<int>(decimals), static_cast<double>(value));
            if (std::string_view(start, static_cast<size_t>(at_ - start)) != again) return false;
        }
        return true;
    }

    bool Quoted(const Label*& label)
    {
        if (at_ == end_ || at_[0] != '"') return false;
        const uint64_t next = BytesUpTo(at_ + 1, end_);
        for (const Label& candidate : LABELS) {
            if (((next ^ candidate.quoted) & candidate.mask) != 0) continue;
            label = &candidate;
            at_ += candidate.text.size() + 2;
            return true;
        }
        return false;
    }

    bool Comma() { return Take(','); }
    bool AtEnd() const { return at_ == end_; }

private:
    bool IsShapedAt(size_t from) const
    {
        return IsShaped(Bytes(at_ + from), Bytes(DIGIT_BYTES.data() + from), Bytes(WRITTEN_DATE.data() + from));
    }
    size_t Digits() const
    {
        size_t n = 0;
        while (at_ + n < end_ && IsDigit(at_[n])) ++n;
        return n;
    }
    // Takes the digits next, each run on into number; how many there were.
    size_t TakeDigits(uint32_t& number)
    {
        const char* at = at_;
        uint32_t sum = number;
        for (; at < end_ && IsDigit(*at); ++at) sum = sum * 10 + static_cast<unsigned>(*at - '0');
        const size_t digits = static_cast<size_t>(at - at_);
        at_ = at, number = sum;
        return digits;
    }
    // "%.Nf" text of up to EXACT_FLOAT_DIGITS digits as from_chars reads it.
    // Its digits as a whole number and the power of ten of its decimals are
    // below 2^24, exact in a float: one division rounds their exact quotient
    // once, to the nearest and ties to even, as from_chars rounds the text.
    static float ExactFloat(uint32_t digits, size_t decimals, bool negative)
    {
        float value = static_cast<float>(digits);
        if (decimals > 0) value /= static_cast<float>(POWERS_OF_TEN[decimals]);
        return negative ? -value : value;
    }
    bool Take(char c)
    {
        if (at_ == end_ || at_[0] != c) return false;
        ++at_;
        return true;
    }

    const char* at_;
    const char* end_;
};

// Each field with the comma after it; the first one that does not scan is named.
const char* FieldFault(LineScanner& scan, const char* name, bool taken, bool last = false)
{
    if (!taken) return name;
    if (!(last ? scan.AtEnd() : scan.Comma())) return last ? "line end" : name;
    return nullptr;
}

const char* DateFault(LineScanner& scan, StrikeEvent& e)
{
    if (scan.WrittenDate(e)) return nullptr;
    for (const DateField& field : DATE_FIELDS)
        if (const char* fault = FieldFault(scan, field.name, scan.Unsigned(field.width, e.*field.value))) return fault;
    return nullptr;
}

} // namespace

const char* ScanCsvLine(std::string_view line, StrikeEvent& event)
{
    LineScanner scan(line);
    StrikeEvent& e = event;
    e = StrikeEvent{};
    const Label* label = nullptr;
    const char* fault = DateFault(scan, e);
    fault || (fault = FieldFault(scan, "type", scan.Quoted(label))) ||
        (fault = FieldFault(scan, "direction", scan.Float(1, e.direction))) ||
        (fault = FieldFault(scan, "distance", scan.Float(0, e.distance), true));
    if (fault != nullptr) return fault;
    if (!IsCalendarDate(e.year, e.month, e.day)) return e.month < 1 || e.month > 12 ? "month" : "day";
    if (e.minutes > 59) return "minute";
    if (e.seconds > 59) return "second";
    e.kind = label->kind;
    e.label = label->text.data();
    // A noise pulse is logged with no place.
    if (e.kind == StrikeKind::Noise && (e.direction != 0 || e.distance != 0)) return "noise with a place";
    return nullptr;
}

bool ParseCsvLine(std::string_view line, StrikeEvent& event)
{
    return ScanCsvLine(line, event) == nullptr;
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
