/*
 * Estimates a cell's place from its strikes with two Kalman filters, one that also carries
 * velocity and one for a cell standing still. StartTrack begins a moving estimate, Forecast brings
 * an estimate to a strike's time, and Correct pulls it towards the strike. Forecast has to come
 * first, because Correct takes the position as it stands and leaves the time alone. The functions
 * return new values and keep no state between calls.
 */
#include "report/stream/track_filter.h"

TrackEstimate StartTrack(int64_t at, Vec2 position, Mat2 positionCov)
{
    TrackEstimate e;
    e.at = at;
    e.x[0] = position.east;
    e.x[1] = position.north;
    e.p[0][0] = positionCov.ee;
    e.p[0][1] = e.p[1][0] = positionCov.en;
    e.p[1][1] = positionCov.nn;
    // Velocity starts at zero with a variance of 900 on each axis, unlinked to position until a
    // forecast links them.
    e.p[2][2] = e.p[3][3] = PRIOR_SPEED_SIGMA * PRIOR_SPEED_SIGMA;
    return e;
}

TrackEstimate Forecast(const TrackEstimate& e, int64_t t)
{
    const double dt = Hours(t - e.at);
    TrackEstimate f;
    f.at = t;
    f.x[0] = e.x[0] + dt * e.x[2];
    f.x[1] = e.x[1] + dt * e.x[3];
    f.x[2] = e.x[2];
    f.x[3] = e.x[3];
    // P' = F P F' + Q, with F = [I dt I; 0 I].
    double fp[4][4];
    for (int k = 0; k < 4; ++k) {
        // With position variance 1, velocity variance 900 and half an hour, the position variance
        // becomes 1 + 0.25 * 900 = 226 and its covariance with velocity 450, before the noise is
        // added.
        fp[0][k] = e.p[0][k] + dt * e.p[2][k];
        fp[1][k] = e.p[1][k] + dt * e.p[3][k];
        fp[2][k] = e.p[2][k];
        fp[3][k] = e.p[3][k];
    }
    for (int r = 0; r < 4; ++r) {
        f.p[r][0] = fp[r][0] + dt * fp[r][2];
        f.p[r][1] = fp[r][1] + dt * fp[r][3];
        f.p[r][2] = fp[r][2];
        f.p[r][3] = fp[r][3];
    }
    // A forecast may run backwards: the variances still grow with the time's length, while the
    // cross term takes its sign.
    const double adt = dt < 0 ? -dt : dt, q = ACCELERATION_NOISE;
    for (int axis = 0; axis < 2; ++axis) {
        f.p[axis][axis] += q * adt * adt * adt / 3;
        f.p[axis][axis + 2] += q * adt * adt / 2 * (dt < 0 ? -1 : 1);
        f.p[axis + 2][axis] = f.p[axis][axis + 2];
        f.p[axis + 2][axis + 2] += q * adt;
    }
    return f;
}

Mat2 InnovationCov(const TrackEstimate& f, Mat2 scatter)
{
    return f.PositionCov() + scatter;
}

TrackEstimate Correct(const TrackEstimate& f, Vec2 strike, Mat2 scatter)
{
    const Mat2 si = Inverse(InnovationCov(f, scatter));
    const double y[2] = {strike.east - f.x[0], strike.north - f.x[1]};
    // K = P H' S^-1, H picking the position.
    double k[4][2];
    for (int r = 0; r < 4; ++r) {
        // The velocity rows are filled through their covariance with position, which is how
        // strikes that show places only also correct the speed.
        k[r][0] = f.p[r][0] * si.ee + f.p[r][1] * si.en;
        k[r][1] = f.p[r][0] * si.en + f.p[r][1] * si.nn;
    }
    TrackEstimate c = f;
    for (int r = 0; r < 4; ++r) c.x[r] += k[r][0] * y[0] + k[r][1] * y[1];
    // Reads from f throughout, so entries already changed in c do not enter the sums.
    for (int r = 0; r < 4; ++r)
        for (int col = 0; col < 4; ++col) c.p[r][col] = f.p[r][col] - k[r][0] * f.p[0][col] - k[r][1] * f.p[1][col];
    // Averages mirrored entries, or rounding would slowly make the covariance asymmetric.
    for (int r = 0; r < 4; ++r)
        for (int col = r + 1; col < 4; ++col) c.p[r][col] = c.p[col][r] = (c.p[r][col] + c.p[col][r]) / 2;
    return c;
}

TrackEstimate CorrectShared(const TrackEstimate& f, Vec2 strike, Mat2 scatter, double share)
{
    // With share 0.5, a full correction that moves east by 2 km and cuts its variance from 4 to 1
    // gives a move of 1 km and 4 - 1.5 + 0.25 * 4 = 3.5. A share of 0 leaves the forecast, and 1
    // gives the full correction.
    const TrackEstimate full = Correct(f, strike, scatter);
    TrackEstimate c = f;
    double moved[4];
    for (int r = 0; r < 4; ++r) {
        moved[r] = full.x[r] - f.x[r];
        c.x[r] += share * moved[r];
    }
    for (int r = 0; r < 4; ++r)
        for (int col = 0; col < 4; ++col)
            c.p[r][col] += share * (full.p[r][col] - f.p[r][col]) + share * (1 - share) * moved[r] * moved[col];
    return c;
}

StandingEstimate Forecast(const StandingEstimate& e, int64_t t)
{
    StandingEstimate f = e;
    const double dt = Hours(t - e.at);
    f.at = t;
    // Half an hour either way adds 2 km^2 to each axis.
    f.cov.ee += STANDING_DRIFT * (dt < 0 ? -dt : dt);
    f.cov.nn += STANDING_DRIFT * (dt < 0 ? -dt : dt);
    return f;
}

StandingEstimate Correct(const StandingEstimate& f, Vec2 strike, Mat2 scatter)
{
    const Mat2 si = Inverse(f.cov + scatter);
    const Vec2 y = strike - f.position;
    // K = P S^-1
    const Mat2 k = {f.cov.ee * si.ee + f.cov.en * si.en, f.cov.ee * si.en + f.cov.en * si.nn,
                    f.cov.en * si.en + f.cov.nn * si.nn};
    const double ken = f.cov.en * si.ee + f.cov.nn * si.en; // K is not symmetric: its lower left
    StandingEstimate c = f;
    c.position = f.position + Vec2{k.ee * y.east + k.en * y.north, ken * y.east + k.nn * y.north};
    // P - K P
    c.cov.ee = f.cov.ee - (k.ee * f.cov.ee + k.en * f.cov.en);
    c.cov.en = f.cov.en - (k.ee * f.cov.en + k.en * f.cov.nn);
    c.cov.nn = f.cov.nn - (ken * f.cov.en + k.nn * f.cov.nn);
    return c;
}
