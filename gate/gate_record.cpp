/*
 * Turns the gate's comma-separated text into a GateRecord and back, and a record into the
 * StrikeEvent that is shown and logged. One format string serves both directions, so its fifteen
 * conversions, both argument lists and the field order must change together. DecodeRecord
 * classifies the kind first, because the label and the early return for noise depend on it.
 */
#include "gate/gate_record.h"

#include <cstdio>

GateRecord gateRecord{};

namespace {

// Scanned by Corvane and printed by a host alike.
constexpr const char* GATE_FORMAT = "%u,%u,%u,%u,%u,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d";
constexpr double DIRECTION_FACTOR = 0.1;

} // namespace

const char* StrikeLabel(StrikeKind kind, int32_t polarity)
{
    bool positive = polarity == 0;
    switch (kind) {
    case StrikeKind::CloudToGround: return positive ? " +CG" : " -CG";
    case StrikeKind::IntraCloud: return positive ? " +IC" : " -IC";
    default: return "noise";
    }
}

int32_t PolarityOfLabel(const char* label)
{
    // The signed labels carry their sign at index 1, so " -IC" gives 1; "noise" has an 'o' there
    // and gives 0.
    return label[1] == '-' ? 1 : 0;
}

void ParseGateText(const char* text, GateRecord& r)
{
    std::sscanf(text, GATE_FORMAT, &r.sequence, &r.year, &r.month, &r.day, &r.timeOfDay,
                &r.direction10, &r.distanceKm, &r.aux8, &r.aux9, &r.aux10, &r.aux11,
                &r.aux12, &r.aux13, &r.kind, &r.polarity);
}

void FormatGateText(const GateRecord& r, char (&text)[GATE_TEXT_SIZE])
{
    // Fifteen numbers of at most 11 characters, 14 commas and the zero byte come to 180 at most,
    // so the text fits.
    std::snprintf(text, sizeof text, GATE_FORMAT, r.sequence, r.year, r.month, r.day, r.timeOfDay,
                  r.direction10, r.distanceKm, r.aux8, r.aux9, r.aux10, r.aux11, r.aux12, r.aux13,
                  r.kind, r.polarity);
}

StrikeKind ClassifyKind(int32_t kind)
{
    if (kind == KIND_HEARTBEAT) return StrikeKind::Heartbeat;
    if (kind == KIND_NOISE) return StrikeKind::Noise;
    if (kind == KIND_CLOUD_TO_GROUND) return StrikeKind::CloudToGround;
    return StrikeKind::IntraCloud;
}

StrikeEvent DecodeRecord(const GateRecord& record, int useMiles)
{
    StrikeEvent event{};
    event.year = record.year;
    event.month = record.month;
    event.day = record.day;
    // Hours are not wrapped: 90061 gives 25:01:01.
    uint32_t t = record.timeOfDay;
    event.seconds = t % 60;
    event.minutes = (t / 60) % 60;
    event.hours = t / 3600;
    event.kind = ClassifyKind(record.kind);
    event.label = StrikeLabel(event.kind, record.polarity);
    // Noise leaves with direction and distance still zero; a heartbeat goes on and gets both.
    if (event.kind == StrikeKind::Noise) return event;

    // Rounded to single precision here, once; list and log print this value.
    event.direction = static_cast<float>(static_cast<double>(record.direction10) * DIRECTION_FACTOR);
    event.distance = static_cast<float>(record.distanceKm);
    if (useMiles != 0)
        event.distance = static_cast<float>(static_cast<double>(event.distance) * MILE_FACTOR);
    return event;
}
