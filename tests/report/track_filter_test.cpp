// The track filter on its own: what a correction and a forecast must do to
// any estimate, whatever the tracker asks of them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "report/stream/track_filter.h"

namespace {

constexpr int64_t START = 1'700'000'000;

// Estimates as the tracker holds them: a new cell, one settled on a moving
// track, one settled standing still, and one far out whose strikes scatter widely.
struct Case {
    const char* name;
    Vec2 from;
    Vec2 kmh;     // the cell's true velocity
    int strikes;  // corrected by so many, one every 20 s
};
const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = {
        {"new", {10, 20}, {0, 0}, 0},
        {"moving", {-40, 15}, {45, -20}, 30},
        {"standing", {5, -8}, {0, 0}, 40},
        {"far and fast", {150, 160}, {-90, 10}, 12},
    };
    return cases;
}

TrackEstimate EstimateOf(const Case& c)
{
    TrackEstimate e = StartTrack(START, c.from, StrikeScatter(c.from));
    for (int k = 1; k <= c.strikes; ++k) {
        const int64_t t = START + 20 * k;
        // Strikes about the true place, off by turns to each side.
        const Vec2 truth = c.from + Hours(t - START) * c.kmh;
        const Vec2 off = {(k % 3 - 1) * 1.5, (k % 2 ? 1 : -1) * 1.0};
        e = Correct(Forecast(e, t), truth + off, StrikeScatter(truth));
    }
    return e;
}

// Strikes about a forecast: on it, a sigma off, and far off across it.
std::vector<Vec2> StrikesAbout(const TrackEstimate& f)
{
    const Vec2 at = f.Position();
    return {at, at + Vec2{3, 0}, at + Vec2{0, -4}, at + Vec2{-12, 9}, at + Vec2{40, 40}};
}

// The smallest of d' (a - b) d over directions d of the four dimensions (or
// of the position's two): below zero where a is narrower than b along some d.
double LeastGrowth(const double a[4][4], const double b[4][4], int dims)
{
    double least = INFINITY;
    constexpr int STEPS = 12;
    for (int i = 0; i < STEPS * STEPS * (dims == 4 ? STEPS : 1); ++i) {
        // Directions over the sphere, by angles in steps.
        const double t1 = PI * (i % STEPS) / STEPS, t2 = PI * (i / STEPS % STEPS) / STEPS,
                     t3 = 2 * PI * (i / (STEPS * STEPS)) / STEPS;
        const double d[4] = {std::cos(t1), std::sin(t1) * std::cos(t2), std::sin(t1) * std::sin(t2) * std::cos(t3),
                             std::sin(t1) * std::sin(t2) * std::sin(t3)};
        double q = 0;
        for (int r = 0; r < dims; ++r)
            for (int col = 0; col < dims; ++col) q += d[r] * (a[r][col] - b[r][col]) * d[col];
        least = std::min(least, q);
    }
    return least;
}

// A tolerance for rounding, of the covariance's size.
double Rounding(const double p[4][4])
{
    double largest = 0;
    for (int r = 0; r < 4; ++r) largest = std::max(largest, std::fabs(p[r][r]));
    return 1e-9 * largest;
}

} // namespace

TEST(TrackFilter, AFullShareCorrectsAsCorrectDoes)
{
    for (const Case& c : Cases()) {
        const TrackEstimate f = Forecast(EstimateOf(c), START + 20 * c.strikes + 30);
        for (const Vec2& strike : StrikesAbout(f)) {
            const Mat2 scatter = StrikeScatter(strike);
            const TrackEstimate full = Correct(f, strike, scatter), shared = CorrectShared(f, strike, scatter, 1);
            for (int r = 0; r < 4; ++r) {
                EXPECT_NEAR(shared.x[r], full.x[r], 1e-9 * (1 + std::fabs(full.x[r]))) << c.name << ", x" << r;
                for (int col = 0; col < 4; ++col)
                    EXPECT_NEAR(shared.p[r][col], full.p[r][col], Rounding(f.p)) << c.name << ", p" << r << col;
            }
        }
    }
}

TEST(TrackFilter, ACorrectionNeverWidensTheCovariance)
{
    for (const Case& c : Cases()) {
        const TrackEstimate f = Forecast(EstimateOf(c), START + 20 * c.strikes + 30);
        for (const Vec2& strike : StrikesAbout(f)) {
            const TrackEstimate corrected = Correct(f, strike, StrikeScatter(strike));
            EXPECT_GE(LeastGrowth(f.p, corrected.p, 4), -Rounding(f.p)) << c.name;
        }
        // A strike that may be another's narrows by its share; on the forecast it cannot widen
        // by the doubt whether to move the cell either.
        for (double share : {0.05, 0.3, 0.7, 1.0}) {
            const TrackEstimate shared = CorrectShared(f, f.Position(), StrikeScatter(f.Position()), share);
            EXPECT_GE(LeastGrowth(f.p, shared.p, 4), -Rounding(f.p)) << c.name << ", share " << share;
        }
        // The cell held standing still, the same.
        const StandingEstimate standing = {START, c.from, StrikeScatter(c.from)};
        for (const Vec2& strike : StrikesAbout(f)) {
            const StandingEstimate s = Correct(standing, strike, StrikeScatter(strike));
            const double before[4][4] = {{standing.cov.ee, standing.cov.en}, {standing.cov.en, standing.cov.nn}};
            const double after[4][4] = {{s.cov.ee, s.cov.en}, {s.cov.en, s.cov.nn}};
            EXPECT_GE(LeastGrowth(before, after, 2), -Rounding(before)) << c.name << ", standing";
        }
    }
}

TEST(TrackFilter, AForecastGrowsTheCovariance)
{
    for (const Case& c : Cases()) {
        const TrackEstimate e = EstimateOf(c);
        for (int64_t ahead : {1, 60, 15 * 60, 3 * 3600}) {
            const TrackEstimate f = Forecast(e, e.at + ahead);
            // The place is less sure along every direction, the velocity too.
            EXPECT_GT(LeastGrowth(f.p, e.p, 2), 0) << c.name << ", " << ahead << " s ahead";
            EXPECT_GT(f.p[2][2], e.p[2][2]) << c.name;
            EXPECT_GT(f.p[3][3], e.p[3][3]) << c.name;
            // The place foretold without the whole forecast is the forecast's.
            const Place place = ForecastPlace(e, e.at + ahead);
            const Mat2 cov = f.PositionCov();
            EXPECT_NEAR(place.position.east, f.x[0], 1e-9) << c.name;
            EXPECT_NEAR(place.position.north, f.x[1], 1e-9) << c.name;
            EXPECT_NEAR(place.cov.ee, cov.ee, Rounding(f.p)) << c.name;
            EXPECT_NEAR(place.cov.en, cov.en, Rounding(f.p)) << c.name;
            EXPECT_NEAR(place.cov.nn, cov.nn, Rounding(f.p)) << c.name;
            // A standing cell drifts.
            const StandingEstimate s = Forecast(StandingEstimate{e.at, c.from, StrikeScatter(c.from)}, e.at + ahead);
            EXPECT_GT(s.cov.ee, StrikeScatter(c.from).ee) << c.name;
            EXPECT_GT(s.cov.nn, StrikeScatter(c.from).nn) << c.name;
        }
    }
}

// A standing cell drifts alike in every direction, forward or back in time.
TEST(TrackFilter, AStandingCellsPlaceGrowsAlikeEastAndNorth)
{
    constexpr int64_t HOUR = 3600;
    const StandingEstimate standing{START, {10, -20}, {2, 0.5, 3}};
    for (const int64_t dt : {HOUR, 2 * HOUR, -HOUR}) {
        const StandingEstimate f = Forecast(standing, START + dt);
        const double grown = STANDING_DRIFT * static_cast<double>(dt < 0 ? -dt : dt) / HOUR;
        EXPECT_EQ(f.at, START + dt);
        EXPECT_DOUBLE_EQ(f.cov.ee, standing.cov.ee + grown) << dt;
        EXPECT_DOUBLE_EQ(f.cov.nn, standing.cov.nn + grown) << dt;
        EXPECT_DOUBLE_EQ(f.cov.en, standing.cov.en) << dt;
        EXPECT_EQ(f.position.east, standing.position.east);
        EXPECT_EQ(f.position.north, standing.position.north);
    }
}

TEST(TrackFilter, NoShareLeavesTheEstimateAndHalfAShareMovesItHalfWay)
{
    const Case& moving = Cases()[1];
    const TrackEstimate f = Forecast(EstimateOf(moving), START + 20 * moving.strikes + 30);
    const Vec2 strike = f.Position() + Vec2{3, -4};
    const Mat2 scatter = StrikeScatter(strike);
    const TrackEstimate full = Correct(f, strike, scatter), none = CorrectShared(f, strike, scatter, 0);
    for (int r = 0; r < 4; ++r) {
        EXPECT_NEAR(none.x[r], f.x[r], 1e-9) << r;
        for (int col = 0; col < 4; ++col) EXPECT_NEAR(none.p[r][col], f.p[r][col], Rounding(f.p)) << r << col;
    }
    const TrackEstimate half = CorrectShared(f, strike, scatter, 0.5);
    EXPECT_NEAR(half.x[0], (f.x[0] + full.x[0]) / 2, 1e-9) << "half the way";
}
