// What a report shows, as plain figures: the renderers draw these and
// compute nothing of their own.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "report/stream/cell_view.h"
#include "report/reading/packed_strikes.h"
#include "report/reading/strikes.h"
#include "report/stream/warning.h"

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

// A place of a cell as said and drawn: bearing and distance, and its
// uncertainty as the ellipse of one sigma.
struct CellPlace {
    int64_t at;
    double bearingDeg, distanceKm;
    double sigmaMajorKm, sigmaMinorKm, majorBearingDeg;
};

struct CellTrack {
    int number;          // within its day: the same in every report that shows the cell
    int64_t day;         // the midnight of the day it was confirmed on
    int strikes;
    int64_t first, last; // times of its first and last strike
    // Where the track puts it at positionAt (now, or its end once ended).
    int64_t positionAt;
    double bearingDeg, distanceKm, distanceSigmaKm;
    double eastKm, northKm;
    double speedKmh, speedSigmaKmh;
    double headingDeg, headingSigmaDeg; // where it moves toward, clockwise from north
    double eastKmh, northKmh;
    double closestKm, closestSigmaKm;   // nearest to the station from its first strike on
    int64_t closestAt;
    double closestSigmaSeconds;
    double ratePerMinute;
    bool ended;
    Trend trend;
    std::vector<CellPlace> trail; // oldest first, ending at positionAt
    CellPlace nearForecast, farForecast; // 15 and 30 minutes on
};

// The cells of one day of a long span, each by its closest approach.
struct DayCells {
    int64_t day; // its midnight
    struct Brief {
        int number;
        double closestKm;
        int64_t closestAt;
    };
    std::vector<Brief> cells;
};

struct ReportFigures {
    int64_t from = 0, to = 0; // the span shown, inclusive
    int64_t now = 0;          // the newest strike of the span, or now under --watch: ages and "in 23 min" count from it
    int64_t clock = 0;        // the clock's time when the report was made; 0: not known
    int64_t binSeconds = 0;   // the bins cover the time from the first strike to the last
    TypeCounts counts;
    double dischargesPerMinute = 0; // over the time from the first strike to the last, a minute at least
    bool hasClosest = false;
    Strike closest{};
    std::vector<TimeBin> bins;
    std::vector<CellTrack> cells; // of the span's last hours
    std::vector<DayCells> days;   // of a span over a day long, every day with a cell
    // Of the span, noise included, by time: a view into strikes the figures share.
    StrikeView strikes;
    std::shared_ptr<const PackedStrikes> strikesKept;
    WarningFigures warning;
    // Lines of the logs left out (not a Corvane log's, or a strike that
    // cannot be true), and the first few of them as FILE:LINE: why: "line".
    int64_t skippedLines = 0;
    std::vector<std::string> firstSkipped;
};
