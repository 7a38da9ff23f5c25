// The cell's two estimates on their own: a forecast grows the uncertainty,
// a strike never widens it, a share of a strike moves it by that share.
#include <gtest/gtest.h>

#include "report/stream/track_filter.h"

namespace {

constexpr int64_t T0 = 1800000000;
constexpr int64_t HOUR = 3600;

// A standing cell drifts alike in every direction, forward or back in time.
TEST(TrackFilter, AStandingCellsPlaceGrowsAlikeEastAndNorth)
{
    const StandingEstimate standing{T0, {10, -20}, {2, 0.5, 3}};
    for (const int64_t dt : {HOUR, 2 * HOUR, -HOUR}) {
        const StandingEstimate f = Forecast(standing, T0 + dt);
        const double grown = STANDING_DRIFT * static_cast<double>(dt < 0 ? -dt : dt) / HOUR;
        EXPECT_EQ(f.at, T0 + dt);
        EXPECT_DOUBLE_EQ(f.cov.ee, standing.cov.ee + grown) << dt;
        EXPECT_DOUBLE_EQ(f.cov.nn, standing.cov.nn + grown) << dt;
        EXPECT_DOUBLE_EQ(f.cov.en, standing.cov.en) << dt;
        EXPECT_EQ(f.position.east, standing.position.east);
        EXPECT_EQ(f.position.north, standing.position.north);
    }
}

TrackEstimate MovingEast()
{
    TrackEstimate e = StartTrack(T0, {0, 0}, {1, 0, 1});
    e.x[2] = 30; // km/h east
    return e;
}

TEST(TrackFilter, AForecastMovesTheCellOnAndGrowsItsUncertainty)
{
    const TrackEstimate start = MovingEast();
    TrackEstimate before = start;
    for (const int64_t dt : {HOUR / 2, HOUR, 2 * HOUR}) {
        const TrackEstimate f = Forecast(start, T0 + dt);
        EXPECT_NEAR(f.Position().east, 30.0 * dt / HOUR, 1e-9);
        EXPECT_NEAR(f.Position().north, 0, 1e-9);
        EXPECT_GT(f.PositionCov().ee, before.PositionCov().ee) << dt;
        EXPECT_GT(f.PositionCov().nn, before.PositionCov().nn) << dt;
        const Place place = ForecastPlace(start, T0 + dt);
        EXPECT_NEAR(place.cov.ee, f.PositionCov().ee, 1e-9) << "the place alone is the forecast's";
        EXPECT_NEAR(place.cov.nn, f.PositionCov().nn, 1e-9);
        before = f;
    }
}

TEST(TrackFilter, AStrikeNeverWidensEitherEstimate)
{
    const Mat2 scatter = {4, 1, 2};
    const TrackEstimate moving = Forecast(MovingEast(), T0 + HOUR);
    const StandingEstimate standing{T0, {0, 0}, {5, -1, 6}};
    for (const Vec2 strike : {Vec2{30, 0}, Vec2{40, -15}, Vec2{-100, 100}}) {
        const TrackEstimate m = Correct(moving, strike, scatter);
        for (int i = 0; i < 4; ++i) EXPECT_LE(m.p[i][i], moving.p[i][i]) << i;
        const StandingEstimate s = Correct(standing, strike, scatter);
        EXPECT_LE(s.cov.ee, standing.cov.ee);
        EXPECT_LE(s.cov.nn, standing.cov.nn);
    }
}

TEST(TrackFilter, AWholeShareCorrectsAsCorrectDoesAndNoShareNotAtAll)
{
    const Mat2 scatter = {4, 1, 2};
    const TrackEstimate moving = Forecast(MovingEast(), T0 + HOUR);
    const Vec2 strike{35, -4};
    const TrackEstimate full = Correct(moving, strike, scatter), whole = CorrectShared(moving, strike, scatter, 1);
    const TrackEstimate none = CorrectShared(moving, strike, scatter, 0);
    for (int r = 0; r < 4; ++r) {
        EXPECT_NEAR(whole.x[r], full.x[r], 1e-9) << r;
        EXPECT_NEAR(none.x[r], moving.x[r], 1e-9) << r;
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(whole.p[r][c], full.p[r][c], 1e-9) << r << "," << c;
            EXPECT_NEAR(none.p[r][c], moving.p[r][c], 1e-9) << r << "," << c;
        }
    }
    const TrackEstimate half = CorrectShared(moving, strike, scatter, 0.5);
    EXPECT_NEAR(half.x[0], (moving.x[0] + full.x[0]) / 2, 1e-9) << "half the way";
}

} // namespace
