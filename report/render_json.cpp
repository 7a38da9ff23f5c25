/*
 * Writes the report's figures as a single JSON object on one line, joining strings in a fixed
 * order of keys. ReportJson walks through the figures and leaves the parts to small helpers, which
 * return finished text. Counts returns members without braces, so that they can fill an object of
 * their own or stand among a bin's other keys. A figure that does not exist is written as null,
 * not left out.
 */
#include "report/render_json.h"

#include <cstdio>

#include "report/wording.h"

namespace {

std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    // Unsigned, since a plain char may be signed: the bytes of UTF-8 text would then be negative
    // and pass for control characters below 0x20.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            // Backslash, u, four hex digits and the closing null take 7 of the 8.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::string Counts(const TypeCounts& counts)
{
    // Each type leaves a comma behind it, which the noise key then needs.
    std::string json;
    for (int type = 0; type < DISCHARGE_TYPES; ++type)
        json += Quoted(TypeLabel(static_cast<StrikeType>(type))) + ":" + std::to_string(counts.discharges[type]) + ",";
    return json + "\"noise\":" + std::to_string(counts.noise) + ",\"discharges\":" + std::to_string(counts.Discharges());
}

std::string Cell(const CellTrack& c)
{
    // A cell that stands still has no heading and no time of closest approach, so both become
    // null; its speed and closest distance are still written.
    const bool moving = c.trend != Trend::Stationary;
    return "{\"number\":" + std::to_string(c.number) + ",\"strikes\":" + std::to_string(c.strikes) +
           ",\"first\":" + Quoted(IsoTimeText(c.first)) + ",\"last\":" + Quoted(IsoTimeText(c.last)) +
           ",\"bearing_deg\":" + Number(c.bearingDeg) + ",\"distance_km\":" + Number(c.distanceKm) +
           ",\"speed_kmh\":" + Number(c.speedKmh) + ",\"heading_deg\":" + (moving ? Number(c.headingDeg) : "null") +
           ",\"closest_km\":" + Number(c.closestKm) +
           ",\"closest_at\":" + (moving ? Quoted(IsoTimeText(c.closestAt)) : "null") + ",\"trend\":" +
           Quoted(TrendName(c.trend)) + "}";
}

} // namespace

std::string ReportJson(const ReportFigures& f, const std::vector<std::string>& files)
{
    std::string json = "{\"from\":" + Quoted(IsoTimeText(f.from)) + ",\"to\":" + Quoted(IsoTimeText(f.to)) +
                       ",\"now\":" + Quoted(IsoTimeText(f.now)) + ",\"files\":[";
    for (size_t i = 0; i < files.size(); ++i) {
        if (i > 0) json += ',';
        json += Quoted(files[i]);
    }
    json += "],\"counts\":{" + Counts(f.counts) + "},\"discharges_per_minute\":" + Number(f.dischargesPerMinute) +
            ",\"closest\":";
    // The key is already written, so either branch has to add exactly one value.
    if (f.hasClosest)
        json += "{\"time\":" + Quoted(IsoTimeText(f.closest.time)) + ",\"type\":" + Quoted(TypeLabel(f.closest.type)) +
                ",\"bearing_deg\":" + Number(f.closest.bearingDeg) + ",\"distance_km\":" +
                Number(f.closest.distanceKm) + "}";
    else
        json += "null";
    // Whole minutes by integer division: 300 seconds give 5.
    json += ",\"bin_minutes\":" + std::to_string(f.binSeconds / 60) + ",\"bins\":[";
    for (size_t i = 0; i < f.bins.size(); ++i) {
        const TimeBin& bin = f.bins[i];
        if (i > 0) json += ',';
        // A negative nearest distance marks a bin without one, and becomes null.
        json += "{\"start\":" + Quoted(IsoTimeText(bin.start)) + "," +
                Counts(bin.counts) + ",\"nearest_km\":" + (bin.nearestKm < 0 ? "null" : Number(bin.nearestKm)) + "}";
    }
    json += "],\"cells\":[";
    for (size_t i = 0; i < f.cells.size(); ++i) {
        if (i > 0) json += ',';
        json += Cell(f.cells[i]);
    }
    json += "],\"skipped_lines\":" + std::to_string(f.skippedLines) + ",\"first_skipped\":[";
    for (size_t i = 0; i < f.firstSkipped.size(); ++i) {
        if (i > 0) json += ',';
        json += Quoted(f.firstSkipped[i]);
    }
    return json + "]}\n";
}
