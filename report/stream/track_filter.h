// A cell's track as a Kalman filter on position and velocity: a forecast
// moves it on in time, a strike corrects it with the strike's scatter as
// the measurement's noise. Beside it, the same cell held standing still,
// for cells whose motion is not made out from the scatter.
#pragma once

#include <cstdint>

#include "report/base/plane.h"

struct TrackEstimate {
    int64_t at = 0;     // seconds, as Strike::time
    double x[4] = {};   // east, north (km), east, north (km/h)
    double p[4][4] = {}; // its covariance
    Vec2 Position() const { return {x[0], x[1]}; }
    Vec2 Velocity() const { return {x[2], x[3]}; }
    Mat2 PositionCov() const { return {p[0][0], p[0][1], p[1][1]}; }
    Mat2 VelocityCov() const { return {p[2][2], p[2][3], p[3][3]}; }
};

struct StandingEstimate {
    int64_t at = 0;
    Vec2 position;
    Mat2 cov;
};

// How far a cell's motion wanders from a straight line, as white noise of
// acceleration ((km/h)^2 an hour), and how a standing cell drifts (km^2 an hour).
constexpr double ACCELERATION_NOISE = 8;
constexpr double STANDING_DRIFT = 4;
// A new cell's speed, before its strikes show it: one sigma, km/h.
constexpr double PRIOR_SPEED_SIGMA = 30;

// The estimates' clock: seconds as Strike::time, the filter's time in hours.
inline double Hours(int64_t seconds) { return static_cast<double>(seconds) / 3600; }

TrackEstimate StartTrack(int64_t at, Vec2 position, Mat2 positionCov);
TrackEstimate Forecast(const TrackEstimate& estimate, int64_t t);
TrackEstimate Correct(const TrackEstimate& estimate, Vec2 strike, Mat2 scatter);
// A strike that is the cell's with this probability only (else a lone one or
// another cell's): it moves the estimate by that share of a full correction,
// and the doubt whether to move it at all widens the covariance again.
TrackEstimate CorrectShared(const TrackEstimate& estimate, Vec2 strike, Mat2 scatter, double share);
// The strike's offset from the forecast and that offset's covariance.
Mat2 InnovationCov(const TrackEstimate& forecast, Mat2 scatter);

StandingEstimate Forecast(const StandingEstimate& estimate, int64_t t);
StandingEstimate Correct(const StandingEstimate& estimate, Vec2 strike, Mat2 scatter);

// Where the track puts the cell at t, and that place's covariance, without
// the whole forecast: the tracker asks this for every strike (inline, as often as it is asked).
struct Place {
    Vec2 position;
    Mat2 cov;
};
// Its position alone.
inline Vec2 ForecastPosition(const TrackEstimate& e, int64_t t)
{
    const double dt = Hours(t - e.at);
    return {e.x[0] + dt * e.x[2], e.x[1] + dt * e.x[3]};
}
inline Place ForecastPlace(const TrackEstimate& e, int64_t t)
{
    const double dt = Hours(t - e.at), adt = dt < 0 ? -dt : dt;
    const double noise = ACCELERATION_NOISE * adt * adt * adt / 3;
    Place place;
    place.position = ForecastPosition(e, t);
    place.cov.ee = e.p[0][0] + 2 * dt * e.p[0][2] + dt * dt * e.p[2][2] + noise;
    place.cov.en = e.p[0][1] + dt * (e.p[0][3] + e.p[1][2]) + dt * dt * e.p[2][3];
    place.cov.nn = e.p[1][1] + 2 * dt * e.p[1][3] + dt * dt * e.p[3][3] + noise;
    return place;
}
