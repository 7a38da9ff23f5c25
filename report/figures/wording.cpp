/*
 * Turns times, distances, bearings and cell figures into the strings the report shows people. Log
 * times pass through one formatter as a full date and time, and the shorter clock texts are cut
 * out of that by position. Distances stay in kilometres until they are printed, when Units
 * converts them, so callers must not convert first. The cell texts are joined from these smaller
 * pieces, and no function here keeps state between calls.
 */
#include "report/figures/wording.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "gate/gate_record.h"
#include "log/calendar.h"

double Units::Distance(double km) const
{
    return miles ? km * MILE_FACTOR : km;
}

const char* Units::DistanceName() const
{
    return miles ? "mi" : "km";
}

const char* Units::SpeedName() const
{
    return miles ? "mph" : "km/h";
}

std::string CompassPoint(double degrees)
{
    static const char* const POINTS[] = {"N", "NNE", "NE", "ENE", "E", "ESE", "SE", "SSE",
                                         "S", "SSW", "SW", "WSW", "W", "WNW", "NW", "NNW"};
    // Half a sector, 11.25, is added so that a point covers the degrees on both sides of it: 350
    // becomes 1.25 and gives N, 12 becomes 23.25 and gives NNE. The inner fmod and the + 360 bring
    // negative bearings into range, so -10 gives N as 350 does.
    const double turned = std::fmod(std::fmod(degrees, 360) + 360 + 11.25, 360);
    return POINTS[static_cast<int>(turned / 22.5) % 16];
}

namespace {

std::string Format(const char* format, const LogClock& c)
{
    char text[64];
    std::snprintf(text, sizeof text, format, static_cast<long long>(c.year), c.month, c.day, c.hours, c.minutes,
                  c.seconds);
    return text;
}

} // namespace

std::string ClockText(int64_t t)
{
    // With a four-digit year the date and its space fill positions 0 to 10, so HH:MM starts at 11.
    return DateTimeText(t).substr(11, 5);
}

std::string ClockText(int64_t t, int64_t today)
{
    // today must be the exact start of a day, as DayStart gives it; another moment of the same day
    // would bring out the date.
    if (today == 0 || DayStart(t) == today) return ClockText(t);
    return DateTimeText(t).substr(0, 16);
}

std::string DateTimeText(int64_t t)
{
    return Format("%04lld-%02u-%02u %02u:%02u:%02u", LogClockOf(t));
}

std::string IsoTimeText(int64_t t)
{
    return Format("%04lld-%02u-%02uT%02u:%02u:%02u", LogClockOf(t));
}

std::string ComputerClockText(int64_t epochSeconds)
{
    const std::time_t t = static_cast<std::time_t>(epochSeconds);
    const std::tm* local = std::localtime(&t);
    char text[32] = "";
    // localtime gives null for a time it cannot represent; the text then stays empty.
    if (local != nullptr) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", local);
    return text;
}

std::string FromNowText(int64_t seconds)
{
    // Rounds to the nearest minute, halves up: 29 s gives 0 and so "now", 89 s gives 1, 90 s gives
    // 2.
    const int64_t minutes = std::llabs(seconds) / 60 + (std::llabs(seconds) % 60 >= 30 ? 1 : 0);
    if (minutes == 0) return "now";
    char amount[48];
    // 89 minutes still reads "89 min"; 90 becomes "1 h 30 min" and 120 just "2 h".
    if (minutes < 90)
        std::snprintf(amount, sizeof amount, "%lld min", static_cast<long long>(minutes));
    else if (minutes % 60 == 0)
        std::snprintf(amount, sizeof amount, "%lld h", static_cast<long long>(minutes / 60));
    else
        std::snprintf(amount, sizeof amount, "%lld h %lld min", static_cast<long long>(minutes / 60),
                      static_cast<long long>(minutes % 60));
    return seconds > 0 ? "in " + std::string(amount) : std::string(amount) + " ago";
}

std::string DistanceNumber(double km, const Units& units)
{
    char text[48];
    // Rounding comes after the conversion, so miles are not computed from already rounded
    // kilometres.
    std::snprintf(text, sizeof text, "%.0f", units.Distance(km));
    return text;
}

std::string DistanceText(double km, const Units& units)
{
    return DistanceNumber(km, units) + " " + units.DistanceName();
}

const char* TrendName(Trend trend)
{
    switch (trend) {
    case Trend::Approaching: return "approaching";
    case Trend::Passing: return "passing";
    case Trend::Receding: return "receding";
    default: return "stationary";
    }
}

std::string CellSentence(const CellTrack& cell, int64_t now, const Units& units)
{
    std::string text = "Cell " + std::to_string(cell.number) + ": " + DistanceText(cell.distanceKm, units) + " " +
                       CompassPoint(cell.bearingDeg);
    // Exactly CELL_GONE_SECONDS of silence does not yet count as gone; one second more does.
    const std::string gone = now - cell.last > CELL_GONE_SECONDS ? "; last seen " + ClockText(cell.last) : "";
    // A stationary cell has its heading, speed and closest approach left out, but still says when
    // it was last seen.
    if (cell.trend == Trend::Stationary) return text + ", stationary" + gone;
    char speed[48];
    std::snprintf(speed, sizeof speed, "%.0f %s", units.Distance(cell.speedKmh), units.SpeedName());
    return text + ", moving " + CompassPoint(cell.headingDeg) + " at " + speed + ", closest " +
           DistanceText(cell.closestKm, units) + " at " + ClockText(cell.closestAt) + " (" +
           FromNowText(cell.closestAt - now) + ")" + gone;
}

std::string SigmaText(const CellTrack& cell, const Units& units)
{
    std::string text = "place " + DistanceText(cell.distanceSigmaKm, units);
    if (cell.trend == Trend::Stationary) return text;
    char speed[48], minutes[48];
    std::snprintf(speed, sizeof speed, "%.0f %s", units.Distance(cell.speedSigmaKmh), units.SpeedName());
    std::snprintf(minutes, sizeof minutes, "%.0f min", cell.closestSigmaSeconds / 60);
    return text + ", speed " + speed + ", closest " + DistanceText(cell.closestSigmaKm, units) + " and " + minutes;
}

std::string CountText(int64_t n)
{
    std::string digits = std::to_string(std::llabs(n)), text;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: 1234567 gets one before
        // the 2 and one before the 5. i > 0 keeps 123456 from starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return n < 0 ? "-" + text : text;
}
