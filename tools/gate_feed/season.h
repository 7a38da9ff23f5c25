// A season of storms with ground truth, for holding a lightning warning
// against: days of cells passing at every distance, forming over the
// station, weak and strong, standing near the warning distance, aimed at the
// station and passing it 10 to 20 km off, standing 12 to 30 km off, and
// bursts of stray strikes, each cell led by cloud flashes before its first
// ground strokes, read by one station with its scatter; every strike with
// its true place and kind. Each season draws its own mix of the kinds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gate/gate_record.h"

enum class SeasonCellKind { Passing, FormingOverhead, FormingNear, Stationary, NearMiss, StandingFar, Burst };
constexpr int SEASON_CELL_KINDS = 7;

struct SeasonCell {
    SeasonCellKind kind;
    int64_t born, dies;         // seconds, as LogTimeSeconds
    double eastKm, northKm;     // the centre at birth
    double eastKmh, northKmh;
    int64_t turnsAt;            // from then on it moves at the turned velocity (dies, when it never turns)
    double turnedEastKmh, turnedNorthKmh;
    double peakPerMinute;       // discharges a minute at its height
    double groundShare;         // of its discharges once it strikes the ground
    int64_t firstGroundAfter;   // seconds of cloud flashes only, from birth
    double spreadKm;            // how far its strikes fall from the centre (one standard deviation)
};

struct SeasonStrike {
    int64_t time;               // as LogTimeSeconds
    double trueEastKm, trueNorthKm;
    bool ground;                // cloud-to-ground; else intra-cloud
    bool noise;                 // a noise pulse: no place, no kind
    int cell;                   // index into Season::cells; -1 for a lone strike or noise
    GateRecord record;          // as the detector reads it
};

// How a season draws its cells: each kind's share, and how often lone strikes fall.
struct SeasonMix {
    double kindShare[SEASON_CELL_KINDS];
    double loneScale;           // times SeasonOptions::lonePerMinute
};

struct Season {
    SeasonMix mix;
    std::vector<SeasonCell> cells;
    std::vector<SeasonStrike> strikes; // by time
};

struct SeasonOptions {
    uint32_t seed = 1;
    int days = 30;
    uint32_t year = 2026, month = 6, day = 1; // the first day
    double distanceScatter = 0.25;  // a share of the distance, one standard deviation
    double bearingScatterDeg = 5;
    double lonePerMinute = 0.3;     // strikes anywhere out to 200 km
};

// The same options give the same season.
Season MakeSeason(const SeasonOptions& options);

// The strikes' truth as CSV, a line a strike: its time, true bearing and
// distance, "ground" or "cloud" (or "noise"), its cell (0: none), and the
// bearing and distance the detector read.
std::string SeasonTruthCsv(const Season& season, size_t begin, size_t end);
// The cells as CSV, a line a cell: kind, born, dies, place at birth, velocity, peak rate.
std::string SeasonCellsCsv(const Season& season);

// Writes the season into dir as Corvane would have logged it, a log a day
// (L20260601.csv ...), with truth-20260601.csv beside each and
// truth-cells.csv; false with error when a file cannot be written.
bool WriteSeasonLogs(const Season& season, const std::string& dir, std::string& error);
// Writes only the truth files, for a season that goes through the gate.
bool WriteSeasonTruth(const Season& season, const std::string& dir, std::string& error);
