#include "tools/gate_feed/feed_records.h"

#include <cmath>
#include <cstdio>
#include <fstream>

std::string GateText(const GateRecord& r)
{
    char text[256];
    std::snprintf(text, sizeof text, "%u,%u,%u,%u,%u,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d", r.sequence,
                  r.year, r.month, r.day, r.timeOfDay, r.direction10, r.distanceKm, r.aux8, r.aux9,
                  r.aux10, r.aux11, r.aux12, r.aux13, r.kind, r.polarity);
    return text;
}

bool IsMileLog(const std::string& fileName)
{
    const std::string suffix = "M.csv";
    return fileName.size() >= suffix.size() &&
           fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix) == 0;
}

namespace {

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

bool KindOfLabel(const std::string& label, GateRecord& r)
{
    struct Label {
        const char* text;
        int32_t kind, polarity;
    };
    static const Label labels[] = {
        {" +CG", 0, 0}, {" -CG", 0, 1}, {" +IC", 1, 0}, {" -IC", 1, 1}, {"noise", -1, 0}};
    for (const Label& l : labels) {
        if (label != l.text) continue;
        r.kind = l.kind;
        r.polarity = l.polarity;
        return true;
    }
    return false;
}

} // namespace

bool ParseCsvLogLine(const std::string& line, bool miles, LoggedEvent& event)
{
    unsigned year, month, day, hours, minutes, seconds;
    char label[8] = {};
    double direction, distance;
    int consumed = 0;
    int fields = std::sscanf(line.c_str(), "%4u,%2u,%2u,%u,%2u,%2u,\"%5[^\"]\",%lf,%lf%n", &year,
                             &month, &day, &hours, &minutes, &seconds, label, &direction,
                             &distance, &consumed);
    if (fields != 9 || line.find_first_not_of("\r\n", consumed) != std::string::npos) return false;
    if (month < 1 || month > 12 || day < 1 || day > 31 || minutes > 59 || seconds > 59) return false;

    GateRecord r{};
    if (!KindOfLabel(label, r)) return false;
    r.year = year;
    r.month = month;
    r.day = day;
    r.timeOfDay = hours * 3600 + minutes * 60 + seconds;
    if (r.kind != -1) {
        r.direction10 = static_cast<int32_t>(std::lround(direction * 10));
        r.distanceKm = static_cast<int32_t>(std::lround(miles ? distance * 1.609 : distance));
    }
    event.record = r;
    event.secondsSinceEpochDay = DaysFromCivil(year, month, day) * 86400 + r.timeOfDay;
    return true;
}

bool ReadCsvLog(const std::string& fileName, std::vector<LoggedEvent>& events, std::string& error)
{
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        error = "cannot open " + fileName;
        return false;
    }
    const bool miles = IsMileLog(fileName);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line == "\r") continue;
        LoggedEvent event{};
        if (!ParseCsvLogLine(line, miles, event)) {
            error = fileName + ":" + std::to_string(number) +
                    ": not a Corvane log line (year,month,day,hour,minute,second,\"type\",direction,distance)";
            return false;
        }
        events.push_back(event);
    }
    return true;
}

Storm::Storm(uint32_t seed, double strikesPerMinute)
    : random_(seed), meanGapMs_(60000.0 / strikesPerMinute), sequence_(seed % 1000 * 1000 + 1)
{
    std::uniform_real_distribution<double> bearing(0, 360), closest(2, 25), offset(40, 120),
        speed(0.01, 0.04);
    for (int i = 0; i < 3; ++i)
        cells_.push_back({bearing(random_), closest(random_), offset(random_), speed(random_)});
}

GateRecord Storm::Stamped(const ClockTime& now)
{
    GateRecord r{};
    r.sequence = sequence_++;
    if (r.sequence == 0) r.sequence = sequence_++; // 0 would read as "no record yet"
    r.year = now.year;
    r.month = now.month;
    r.day = now.day;
    r.timeOfDay = now.timeOfDay;
    return r;
}

GateRecord Storm::NextStrike(const ClockTime& now, double elapsedSeconds)
{
    GateRecord r = Stamped(now);
    std::uniform_real_distribution<double> unit(0, 1);
    std::normal_distribution<double> jitter(0, 1);
    const Cell& cell = cells_[std::uniform_int_distribution<size_t>(0, cells_.size() - 1)(random_)];

    const double along = cell.startOffset - cell.speed * elapsedSeconds; // passes through 0
    const double distance = std::hypot(along, cell.closest) + jitter(random_) * 1.5;
    const double bearing = std::fmod(cell.bearing + std::atan2(along, cell.closest) * 57.29578 +
                                         jitter(random_) * 3 + 720,
                                     360);
    const double kind = unit(random_);
    if (kind < 0.05) {
        r.kind = -1;
        r.polarity = 0;
    } else if (kind < 0.30) {
        r.kind = 0;
        r.polarity = unit(random_) < 0.9 ? 1 : 0; // most ground strokes are negative
    } else {
        r.kind = 1;
        r.polarity = unit(random_) < 0.4 ? 1 : 0;
    }
    r.direction10 = static_cast<int32_t>(std::lround(bearing * 10) % 3600);
    r.distanceKm = static_cast<int32_t>(std::lround(std::fmax(1, distance)));
    r.aux8 = static_cast<int32_t>(unit(random_) * 1000); // signal strength, say
    return r;
}

GateRecord Storm::Heartbeat(const ClockTime& now)
{
    GateRecord r = Stamped(now);
    r.kind = -9;
    return r;
}

int Storm::NextGapMs()
{
    std::exponential_distribution<double> gap(1.0 / meanGapMs_);
    return static_cast<int>(gap(random_));
}
