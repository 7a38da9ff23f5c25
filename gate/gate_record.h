// The gate text written by the detector host, the record it scans into,
// and the decoded event that the list and the log receive.
#pragma once

#include <cstddef>
#include <cstdint>

struct GateRecord {
    uint32_t sequence;
    uint32_t year;
    uint32_t month;
    uint32_t day;
    uint32_t timeOfDay;   // seconds since the start of the day
    int32_t direction10;  // tenths of a degree
    int32_t distanceKm;
    int32_t aux8;
    int32_t aux9;
    int32_t aux10;
    int32_t aux11;
    int32_t aux12;
    int32_t aux13;
    int32_t kind;
    int32_t polarity;     // 0 positive, anything else negative
};

// The kind field's codes; every other value is an intra-cloud discharge.
constexpr int32_t KIND_HEARTBEAT = -9;
constexpr int32_t KIND_NOISE = -1;
constexpr int32_t KIND_CLOUD_TO_GROUND = 0;
constexpr int32_t KIND_INTRA_CLOUD = 1; // the code a host writes for one

enum class StrikeKind { Heartbeat, Noise, CloudToGround, IntraCloud };

struct StrikeEvent {
    uint32_t year;
    uint32_t month;
    uint32_t day;
    uint32_t hours;    // not wrapped at 24
    uint32_t minutes;
    uint32_t seconds;
    float direction;   // degrees
    float distance;    // kilometres, or miles
    StrikeKind kind;
    const char* label; // " +CG", " -CG", " +IC", " -IC" or "noise"
};

// A mile is taken as 1.609 km.
constexpr double MILE_FACTOR = 0.6215040397762586;

// Scans as far as the text fits the format; fields it does not reach keep
// their earlier values.
void ParseGateText(const char* text, GateRecord& record);
// The text of a record as the host writes it, with its zero byte.
constexpr std::size_t GATE_TEXT_SIZE = 192;
void FormatGateText(const GateRecord& record, char (&text)[GATE_TEXT_SIZE]);
StrikeKind ClassifyKind(int32_t kind);
// " +CG", " -CG", " +IC", " -IC" or "noise".
const char* StrikeLabel(StrikeKind kind, int32_t polarity);
// The polarity a label was made from, as a record holds it: 0 positive, 1 negative.
int32_t PolarityOfLabel(const char* label);
StrikeEvent DecodeRecord(const GateRecord& record, int useMiles);

// The one record of the process, all zero at start and written only by scans.
extern GateRecord gateRecord;
