// What a report shows, as plain figures: the renderers draw these and
// compute nothing of their own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "report/strikes.h"

struct TypeCounts {
    int64_t discharges[DISCHARGE_TYPES] = {};
    int64_t noise = 0;
    int64_t Discharges() const;
};

struct TimeBin {
    int64_t start;
    TypeCounts counts;
    float nearestKm; // of its discharges; negative when it has none
};

enum class Trend { Approaching, Passing, Receding, Stationary };

struct CellTrack {
    int number;          // 1, 2, ... in the order of first strike
    int strikes;
    int64_t first, last; // times of its first and last strike
    // Where the fitted track puts it at its last strike.
    double bearingDeg, distanceKm;
    double eastKm, northKm;
    double speedKmh;
    double headingDeg;   // where it moves toward, clockwise from north
    double eastKmh, northKmh;
    double closestKm;    // nearest to the station from its first strike on
    int64_t closestAt;
    Trend trend;
};

struct ReportFigures {
    int64_t from = 0, to = 0; // the span shown, inclusive
    int64_t now = 0;          // the newest strike of the span: ages and "in 23 min" count from it
    int64_t binSeconds = 0;   // the bins cover the time from the first strike to the last
    TypeCounts counts;
    double dischargesPerMinute = 0; // over the time from the first strike to the last, a minute at least
    bool hasClosest = false;
    Strike closest{};
    std::vector<TimeBin> bins;
    std::vector<CellTrack> cells;
    std::vector<Strike> strikes; // of the span, noise included, by time
    // Lines of the logs left out (not a Corvane log's, or a strike that
    // cannot be true), and the first few of them as FILE:LINE: why: "line".
    int64_t skippedLines = 0;
    std::vector<std::string> firstSkipped;
};
