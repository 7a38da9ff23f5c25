/*
 * Turns the computed report figures into one JSON object by joining strings, with no JSON library,
 * so each function must leave its piece well formed. ReportJson writes the outer object and calls
 * the small helpers for counts, cells, days and the radar; these return whole objects, or bare
 * fields or elements for the caller to wrap. Text goes through JsonString for quoting and
 * fractional numbers through Number. The warning's present state is built by WarningNowFields,
 * which other code can also call by itself, and WarningJson adds the history to it. Nothing is
 * kept between calls.
 */
#include "report/render/render_json.h"

#include <cstdio>
#include <cstring>

#include "report/figures/warning_text.h"
#include "report/figures/wording.h"

std::string JsonString(const std::string& text, const char* alsoEscaped)
{
    std::string out = "\"";
    // Unsigned, so that bytes from 0x80 up are not negative and taken for control characters;
    // UTF-8 text passes through unchanged.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || std::strchr(alsoEscaped, c) != nullptr) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

namespace {

// One decimal, rounded, even for whole values: 12.34 gives 12.3 and 5 gives 5.0.
std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// Fields without braces, so that they can stand in an object of their own, as in the report's
// "counts", or beside other fields, as in a bin. The type labels serve as keys here, so rewording
// a label also renames a field for the programs that read the JSON.
std::string Counts(const TypeCounts& counts)
{
    std::string json;
    // Each type can end with a comma because "noise" always follows.
    for (int type = 0; type < DISCHARGE_TYPES; ++type)
        json += JsonString(TypeLabel(static_cast<StrikeType>(type))) + ":" + std::to_string(counts.discharges[type]) + ",";
    return json + "\"noise\":" + std::to_string(counts.noise) + ",\"discharges\":" + std::to_string(counts.Discharges());
}

// "2026-06-05", quoted
std::string DayText(int64_t midnight)
{
    // The time text starts with the date, which takes ten characters.
    return JsonString(IsoTimeText(midnight).substr(0, 10));
}

// One object form for a cell's trail points and both its forecasts, so a field added here appears
// in all three.
std::string Place(const CellPlace& p)
{
    return "{\"at\":" + JsonString(IsoTimeText(p.at)) + ",\"bearing_deg\":" + Number(p.bearingDeg) +
           ",\"distance_km\":" + Number(p.distanceKm) + ",\"sigma_major_km\":" + Number(p.sigmaMajorKm) +
           ",\"sigma_minor_km\":" + Number(p.sigmaMinorKm) + ",\"major_bearing_deg\":" + Number(p.majorBearingDeg) +
           "}";
}

std::string Cell(const CellTrack& c)
{
    // A stationary cell has no meaningful heading or time of closest approach, so those fields and
    // their sigmas are written as null. Speed and closest distance stay numbers, and no field is
    // left out.
    const bool moving = c.trend != Trend::Stationary;
    std::string trail;
    for (const CellPlace& p : c.trail) {
        if (!trail.empty()) trail += ',';
        trail += Place(p);
    }
    return "{\"number\":" + std::to_string(c.number) + ",\"day\":" + DayText(c.day) +
           ",\"strikes\":" + std::to_string(c.strikes) +
           ",\"first\":" + JsonString(IsoTimeText(c.first)) + ",\"last\":" + JsonString(IsoTimeText(c.last)) +
           ",\"bearing_deg\":" + Number(c.bearingDeg) + ",\"distance_km\":" + Number(c.distanceKm) +
           ",\"position_at\":" + JsonString(IsoTimeText(c.positionAt)) +
           ",\"distance_sigma_km\":" + Number(c.distanceSigmaKm) +
           ",\"speed_kmh\":" + Number(c.speedKmh) + ",\"speed_sigma_kmh\":" + Number(c.speedSigmaKmh) +
           ",\"heading_deg\":" + (moving ? Number(c.headingDeg) : "null") +
           ",\"heading_sigma_deg\":" + (moving ? Number(c.headingSigmaDeg) : "null") +
           ",\"closest_km\":" + Number(c.closestKm) + ",\"closest_sigma_km\":" + Number(c.closestSigmaKm) +
           ",\"closest_at\":" + (moving ? JsonString(IsoTimeText(c.closestAt)) : "null") +
           ",\"closest_at_sigma_min\":" + (moving ? Number(c.closestSigmaSeconds / 60) : "null") +
           ",\"trend\":" + JsonString(TrendName(c.trend)) + ",\"rate_per_minute\":" + Number(c.ratePerMinute) +
           ",\"ended\":" + (c.ended ? "true" : "false") + ",\"trail\":[" + trail + "]" +
           ",\"forecast_15_min\":" + Place(c.nearForecast) + ",\"forecast_30_min\":" + Place(c.farForecast) + "}";
}

std::string Radar(const RadarFigures& r)
{
    // The age span is in seconds; the cast keeps the fraction when it is divided among the
    // classes. A span of 3600 over 8 classes would give 7.5 minutes.
    return "{\"range_km\":" + Number(r.range) + ",\"marked\":" + std::to_string(r.marked.size()) +
           ",\"shaded\":" + std::to_string(r.shaded) + ",\"beyond\":" + std::to_string(r.beyond) +
           ",\"age_class_minutes\":" + Number(static_cast<double>(r.ageSpan) / AGE_CLASSES / 60) + "}";
}

// Returns the array's elements without the brackets, which ReportJson adds; no days gives an empty
// string and so an empty array. A day without cells still appears, with an empty "cells".
std::string Days(const ReportFigures& f)
{
    std::string json;
    for (const DayCells& day : f.days) {
        std::string cells;
        for (const DayCells::Brief& c : day.cells)
            cells += std::string(cells.empty() ? "" : ",") + "{\"number\":" + std::to_string(c.number) +
                     ",\"closest_km\":" + Number(c.closestKm) + ",\"closest_at\":" + JsonString(IsoTimeText(c.closestAt)) +
                     "}";
        json += std::string(json.empty() ? "" : ",") + "{\"day\":" + DayText(day.day) +
                ",\"cells\":[" + cells + "]}";
    }
    return json;
}

// Worded at now (INT64_MIN: as at its own start) on the day today begins, as the banner words it.
std::string Reason(const ThreatReason& r, const WarningSettings& settings, int64_t now = INT64_MIN,
                   int64_t today = 0)
{
    if (r.source == ThreatSource::None) return "null";
    // Indexed by the value of ThreatSource, so the order here must follow the enum's. The entries
    // carry their own quotes. The first only holds its place, since None has returned above.
    static const char* const SOURCES[] = {"null", "\"strike\"", "\"cell\"", "\"gone\""};
    // "cell" is left out for a strike, and "last_near_at" is written only for a cell that is gone
    // and has a time above zero, so readers must allow for either being absent.
    return std::string("{\"source\":") + SOURCES[static_cast<int>(r.source)] +
           ",\"at\":" + JsonString(IsoTimeText(r.at)) + ",\"bearing_deg\":" + Number(r.bearingDeg) +
           ",\"distance_km\":" + Number(r.distanceKm) +
           (r.source != ThreatSource::Strike ? ",\"cell\":" + std::to_string(r.cell) : std::string()) +
           (r.source == ThreatSource::Gone && r.lastNearAt > 0 ? ",\"last_near_at\":" + JsonString(IsoTimeText(r.lastNearAt))
                                                               : std::string()) +
           ",\"text\":" + JsonString(ReasonText(r, settings, Units{}, now, today)) + "}";
}

// The state now, as the banner says it, and the history over the span.
std::string WarningJson(const WarningFigures& w)
{
    // The present state's fields come without braces, so the history can follow them in the same
    // object. Past reasons are passed no time and are worded as at their own start, while the
    // present one is worded at w.now.
    std::string json = "{" + WarningNowFields(w) + ",\"history\":[";
    for (size_t i = 0; i < w.periods.size(); ++i) {
        const WarningPeriod& p = w.periods[i];
        if (i > 0) json += ',';
        json += "{\"start\":" + JsonString(IsoTimeText(p.start)) + ",\"end\":" + JsonString(IsoTimeText(p.end)) +
                ",\"state\":" + JsonString(WarningStateName(p.state)) + ",\"reason\":" + Reason(p.reason, w.settings) +
                "}";
    }
    return json + "]}";
}

} // namespace

std::string WarningNowFields(const WarningFigures& w)
{
    const ::Warning& s = w.state;
    // The two times of a warning in force are null when none is, and a negative nearest distance
    // means there is none and also becomes null. The texts use default Units, whatever units the
    // page shows.
    std::string json = "\"state\":" + JsonString(WarningStateName(s.state)) + ",\"at\":" + JsonString(IsoTimeText(w.now)) +
                       ",\"since\":" + JsonString(IsoTimeText(s.since)) +
                       ",\"in_force_since\":" + (s.InForce() ? JsonString(IsoTimeText(s.warnedSince)) : "null") +
                       ",\"all_clear_at\":" + (s.InForce() ? JsonString(IsoTimeText(s.AllClearAt(w.settings))) : "null") +
                       ",\"nearest_km\":" + (w.threat.nearestKm < 0 ? "null" : Number(w.threat.nearestKm)) +
                       ",\"reason\":" + Reason(PresentReason(w), w.settings, w.now, w.today) +
                       ",\"text\":" + JsonString(WarningBanner(w, Units{})) +
                       ",\"title\":" + JsonString(WarningTitle(w, Units{})) +
                       ",\"settings\":{\"warning_km\":" + Number(w.settings.warningKm) +
                       ",\"caution_km\":" + Number(w.settings.cautionKm) +
                       ",\"lead_minutes\":" + std::to_string(w.settings.leadSeconds / 60) +
                       ",\"clear_minutes\":" + std::to_string(w.settings.clearSeconds / 60) + "}";
    return json;
}

std::string ReportJson(const ReportFigures& f, const RadarFigures& radar, const std::vector<std::string>& files)
{
    std::string json = "{\"from\":" + JsonString(IsoTimeText(f.from)) + ",\"to\":" + JsonString(IsoTimeText(f.to)) +
                       ",\"now\":" + JsonString(IsoTimeText(f.now)) + ",\"files\":[";
    for (size_t i = 0; i < files.size(); ++i) {
        if (i > 0) json += ',';
        json += JsonString(files[i]);
    }
    json += "],\"counts\":{" + Counts(f.counts) + "},\"discharges_per_minute\":" + Number(f.dischargesPerMinute) +
            ",\"closest\":";
    // "closest" is always present, as null when there is no closest strike; f.closest is read only
    // when hasClosest is set.
    if (f.hasClosest)
        json += "{\"time\":" + JsonString(IsoTimeText(f.closest.time)) + ",\"type\":" + JsonString(TypeLabel(f.closest.type)) +
                ",\"bearing_deg\":" + Number(f.closest.bearingDeg) + ",\"distance_km\":" +
                Number(f.closest.distanceKm) + "}";
    else
        json += "null";
    json += ",\"bin_minutes\":" + std::to_string(f.binSeconds / 60) + ",\"bins\":[";
    for (size_t i = 0; i < f.bins.size(); ++i) {
        const TimeBin& bin = f.bins[i];
        if (i > 0) json += ',';
        // The bin's counts lie directly beside "start" and "nearest_km", not in a nested object as
        // in the report's totals.
        json += "{\"start\":" + JsonString(IsoTimeText(bin.start)) + "," +
                Counts(bin.counts) + ",\"nearest_km\":" + (bin.nearestKm < 0 ? "null" : Number(bin.nearestKm)) + "}";
    }
    json += "],\"cells\":[";
    for (size_t i = 0; i < f.cells.size(); ++i) {
        if (i > 0) json += ',';
        json += Cell(f.cells[i]);
    }
    json += "],\"days\":[" + Days(f) + "],\"radar\":" + Radar(radar) + ",\"skipped_lines\":" +
            std::to_string(f.skippedLines) + ",\"first_skipped\":[";
    for (size_t i = 0; i < f.firstSkipped.size(); ++i) {
        if (i > 0) json += ',';
        json += JsonString(f.firstSkipped[i]);
    }
    json += "]";
    // Left out altogether, not null, when the warning is not shown, so a reader must test for the
    // key.
    if (f.warning.shown) json += ",\"warning\":" + WarningJson(f.warning);
    return json + "}\n";
}
