/*
 * Turns a CSV log back into gate records, each with its time for spacing. The whole file is parsed
 * before an event is converted, so a parse failure leaves the caller's list unchanged; on success
 * the records are appended.
 */
#include "tools/gate_feed/replay_log.h"

#include <cmath>

#include "log/calendar.h"
#include "log/csv_reader.h"
#include "log/log_name.h"

LoggedEvent ReplayRecord(const StrikeEvent& event, bool miles)
{
    GateRecord r{};
    r.year = event.year;
    r.month = event.month;
    r.day = event.day;
    r.timeOfDay = event.hours * 3600 + event.minutes * 60 + event.seconds;
    switch (event.kind) {
    case StrikeKind::CloudToGround: r.kind = KIND_CLOUD_TO_GROUND; break;
    case StrikeKind::IntraCloud: r.kind = KIND_INTRA_CLOUD; break;
    default: r.kind = KIND_NOISE; break;
    }
    // Noise keeps the zeros of r{} in the fields set here.
    if (r.kind != KIND_NOISE) {
        r.polarity = PolarityOfLabel(event.label);
        // Rounding keeps a direction held slightly low, such as 8.69999 for 8.7, at 87 tenths;
        // truncation would give 86.
        r.direction10 = static_cast<int32_t>(std::lround(static_cast<double>(event.direction) * 10));
        const double distance = event.distance;
        r.distanceKm = static_cast<int32_t>(std::lround(miles ? distance / MILE_FACTOR : distance));
    }
    return {r, LogTimeSeconds(event)};
}

bool ReadReplayLog(const std::string& fileName, std::vector<LoggedEvent>& events, std::string& error)
{
    std::vector<StrikeEvent> logged;
    if (!ReadCsvLog(fileName, logged, error)) return false;
    const bool miles = IsMileLogName(fileName);
    for (const StrikeEvent& event : logged) events.push_back(ReplayRecord(event, miles));
    return true;
}
