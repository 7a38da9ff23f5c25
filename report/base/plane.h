// The plane around the station: east and north in km, bearings clockwise
// from north, and how far a single-station detector misplaces a strike.
// The one place for this geometry.
#pragma once

#include <algorithm>
#include <cmath>

constexpr double PI = 3.14159265358979323846;
constexpr double DEG = PI / 180;

struct Vec2 {
    double east = 0, north = 0; // km, or km/h for a velocity
};
struct Mat2 {
    double ee = 0, en = 0, nn = 0; // a symmetric 2 x 2 covariance
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.east + b.east, a.north + b.north}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.east - b.east, a.north - b.north}; }
inline Vec2 operator*(double k, Vec2 a) { return {k * a.east, k * a.north}; }
inline double Dot(Vec2 a, Vec2 b) { return a.east * b.east + a.north * b.north; }
inline double Length(Vec2 a) { return std::sqrt(a.east * a.east + a.north * a.north); }

inline Mat2 operator+(Mat2 a, Mat2 b) { return {a.ee + b.ee, a.en + b.en, a.nn + b.nn}; }
inline Mat2 operator*(double k, Mat2 a) { return {k * a.ee, k * a.en, k * a.nn}; }
inline double Determinant(Mat2 m) { return m.ee * m.nn - m.en * m.en; }
inline Mat2 Inverse(Mat2 m)
{
    const double d = Determinant(m);
    return {m.nn / d, -m.en / d, m.ee / d};
}
inline Vec2 operator*(Mat2 m, Vec2 v) { return {m.ee * v.east + m.en * v.north, m.en * v.east + m.nn * v.north}; }
// v' m v: with m an inverse covariance, the squared number of sigmas of v.
inline double Quadratic(Mat2 m, Vec2 v) { return Dot(v, m * v); }
// The variance of m along the unit vector u.
inline double VarianceAlong(Mat2 m, Vec2 u) { return Quadratic(m, u); }

// The uncertainty ellipse of a covariance: the variances along its axes (its
// eigenvalues), the larger first.
struct AxisVariances {
    double major, minor;
};
inline AxisVariances AxisVariancesOf(Mat2 cov)
{
    const double half = (cov.ee + cov.nn) / 2, root = std::sqrt(std::max(0.0, half * half - Determinant(cov)));
    return {half + root, std::max(0.0, half - root)};
}
// The direction of the axis along which cov's variance is variance (an
// eigenvector, not of unit length); east or north for a round ellipse.
inline Vec2 AxisOf(Mat2 cov, double variance)
{
    return std::fabs(cov.en) > 1e-12 ? Vec2{cov.en, variance - cov.ee} : (cov.ee >= cov.nn ? Vec2{1, 0} : Vec2{0, 1});
}

// The chance that a standard normal variable lies above z, and below it.
inline double NormalAbove(double z) { return 0.5 * std::erfc(z / std::sqrt(2.0)); }
inline double NormalBelow(double z) { return NormalAbove(-z); }

inline Vec2 PlaneOf(double bearingDeg, double distanceKm)
{
    return {distanceKm * std::sin(bearingDeg * DEG), distanceKm * std::cos(bearingDeg * DEG)};
}
// PlaneOf for a logged strike: its bearing is read to a tenth of a degree, so
// each bearing's sine and cosine are worked out once (the same numbers).
inline Vec2 PlaneOfLogged(float bearingDeg, double distanceKm)
{
    constexpr int TENTHS = 3600;
    struct Unit {
        float bearingDeg = NAN;
        double east = 0, north = 0;
    };
    thread_local Unit units[TENTHS];
    if (!(bearingDeg >= 0 && bearingDeg < 360)) return PlaneOf(bearingDeg, distanceKm);
    Unit& unit = units[static_cast<int>(bearingDeg * 10 + 0.5f) % TENTHS];
    if (unit.bearingDeg != bearingDeg) unit = {bearingDeg, std::sin(bearingDeg * DEG), std::cos(bearingDeg * DEG)};
    return {distanceKm * unit.east, distanceKm * unit.north};
}
inline double BearingOf(Vec2 p)
{
    const double degrees = std::atan2(p.east, p.north) / DEG;
    return degrees < 0 ? degrees + 360 : degrees;
}
inline double DistanceOf(Vec2 p) { return Length(p); }

// A single-station detector judges distance from signal strength and
// bearing from its antennas; one standard deviation of each, and of a
// cell's own size.
constexpr double DISTANCE_SCATTER = 0.25; // of the distance
constexpr double BEARING_SCATTER_DEG = 5;
constexpr double CELL_SPREAD_KM = 3;

// The covariance of where a cell's strike at p is placed: along its
// bearing and across it.
inline Mat2 StrikeScatter(Vec2 p)
{
    const double distance = Length(p);
    const Vec2 out = distance > 1e-9 ? (1 / distance) * p : Vec2{1, 0};
    const double radial = DISTANCE_SCATTER * distance + CELL_SPREAD_KM;
    const double across = BEARING_SCATTER_DEG * DEG * distance + CELL_SPREAD_KM;
    const double r2 = radial * radial, t2 = across * across;
    return {out.east * out.east * r2 + out.north * out.north * t2, out.east * out.north * (r2 - t2),
            out.north * out.north * r2 + out.east * out.east * t2};
}
