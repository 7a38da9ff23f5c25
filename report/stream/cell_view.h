// One cell as the stream knows it at a moment: where it is now, where it
// goes, how near it comes, each with its uncertainty (one sigma).
#pragma once

#include <cstdint>
#include <vector>

#include "report/base/plane.h"
#include "report/stream/track_filter.h"

enum class Trend { Approaching, Passing, Receding, Stationary };

// A cell is moving when its strikes have been foretold better by its track
// than by its standing place, by these odds (natural log), and it is not
// slower than this; faster than the fastest storms, its track is not one
// either. Within this of its closest approach it is passing.
constexpr double MOVING_LOG_ODDS = 3;
constexpr double STATIONARY_KMH = 5;
constexpr double MAX_TRACK_KMH = 150;
constexpr int64_t PASSING_SECONDS = 10 * 60;
// The filter's covariance leaves out what its model does not know (strikes
// rounded to whole km, strikes shared between cells, far ones weighed down):
// the sigmas reported are this much wider.
constexpr double SIGMA_WIDENING = 1.6;
// The forecasts drawn and said, ahead of the moment described.
constexpr int64_t NEAR_FORECAST_SECONDS = 15 * 60;
constexpr int64_t FAR_FORECAST_SECONDS = 30 * 60;

struct TimedPlace {
    int64_t at;
    Vec2 position;
    Mat2 cov;
};

// A cell's id: its day of birth (the day it was confirmed) and its place among
// that day's cells, so that a report started from a day before its span
// numbers a cell as one over the whole folder does.
constexpr int CELLS_A_DAY = 10000;
int CellIdOf(int64_t day, int ordinal); // day: days from 1970
int CellNumber(int id);                 // 1, 2, ... within its day
int64_t CellDay(int id);                // the midnight of its day

struct CellView {
    int id;                 // stable for the cell's whole life, never reused (CellIdOf)
    int strikes;            // discharges assigned to it so far
    int64_t first, last;    // times of its first and last strike
    int64_t positionAt;     // the moment described
    Vec2 position; Mat2 positionCov;   // km, at positionAt (moved on along the track while quiet)
    Vec2 velocity; Mat2 velocityCov;   // km/h
    bool moving;            // false: stationary (velocity not trusted as a track)
    bool ended;             // quiet too long for its uncertainty: not a threat any more
    double ratePerMinute;   // recent strike rate

    double speedKmh, speedSigmaKmh;
    double headingDeg, headingSigmaDeg; // toward, clockwise from north
    double closestKm, closestSigmaKm;   // from its first strike on
    int64_t closestAt;
    double closestSigmaSeconds;
    Trend trend;
    std::vector<TimedPlace> trail; // past places, oldest first, ending at positionAt
    TimedPlace nearForecast, farForecast;
};

// Where the cell is at t: carried on along its track, or where it stands.
inline Vec2 PlaceAt(const CellView& cell, int64_t t)
{
    return cell.moving ? cell.position + Hours(t - cell.positionAt) * cell.velocity : cell.position;
}

// What a cell's description needs beside its estimates.
struct CellHistory {
    int id = 0;
    int strikes = 0;
    int64_t first = 0, last = 0;
    double ratePerMinute = 0;
    // How much better its track foretold its recent strikes than its standing place did (log odds).
    double movingLogOdds = 0;
    std::vector<TimedPlace> trail;
};

// The cell at now (for an ended cell, at its end).
CellView DescribeCell(const CellHistory& history, const TrackEstimate& moving, const StandingEstimate& standing,
                      int64_t now, bool ended);
// Of that, only where the cell is and how it moves (id, strikes, times, rate,
// place, velocity, moving, ended), the same to the last bit: what the warning
// looks at every minute, without the trail, closest approach, trend or forecasts.
CellView PlaceCell(const CellHistory& history, const TrackEstimate& moving, const StandingEstimate& standing,
                   int64_t now, bool ended);
