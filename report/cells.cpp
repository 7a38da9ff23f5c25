#include "report/cells.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double DEG = PI / 180;

struct Point {
    int64_t time;
    double east, north, distance;
};

double RadialSigma(double distance)
{
    return DISTANCE_SCATTER * distance + CELL_SPREAD_KM;
}

double TangentialSigma(double distance)
{
    return BEARING_SCATTER_DEG * DEG * distance + CELL_SPREAD_KM;
}

// The unit vector from the station toward (east, north), or east at it.
void Outward(double east, double north, double& ue, double& un)
{
    const double length = std::sqrt(east * east + north * north);
    ue = length > 1e-9 ? east / length : 1;
    un = length > 1e-9 ? north / length : 0;
}

// The inverse of a strike's scatter at (east, north), as a 2 x 2 matrix
// [a c; c d]: radial and across its bearing.
void InverseScatter(double east, double north, double& a, double& c, double& d)
{
    double ue, un;
    Outward(east, north, ue, un);
    const double distance = std::sqrt(east * east + north * north);
    const double r2 = 1 / (RadialSigma(distance) * RadialSigma(distance));
    const double t2 = 1 / (TangentialSigma(distance) * TangentialSigma(distance));
    a = ue * ue * r2 + un * un * t2;
    c = ue * un * (r2 - t2);
    d = un * un * r2 + ue * ue * t2;
}

// How many of its scatters the offset (de, dn) is, for a scatter [a c; c d].
double Sigmas(double a, double c, double d, double de, double dn)
{
    return std::sqrt(a * de * de + 2 * c * de * dn + d * dn * dn);
}

bool AreNeighbours(const Point& p, const Point& q)
{
    double a, c, d;
    InverseScatter((p.east + q.east) / 2, (p.north + q.north) / 2, a, c, d);
    // The difference of two scattered strikes scatters by the square root of two more.
    return Sigmas(a, c, d, p.east - q.east, p.north - q.north) <= std::sqrt(2.0) * NEIGHBOUR_SIGMAS;
}

// stride is how many strikes each point stands for.
std::vector<Point> TrackedPoints(const std::vector<Strike>& strikes, int64_t now, size_t& stride)
{
    std::vector<const Strike*> recent;
    for (const Strike& s : strikes)
        if (s.type != StrikeType::Noise && s.time >= now - TRACKING_SECONDS && s.time <= now) recent.push_back(&s);
    stride = recent.size() / MAX_TRACKED_STRIKES + 1;
    std::vector<Point> points;
    for (size_t i = 0; i < recent.size(); i += stride) {
        const Strike& s = *recent[i];
        points.push_back({s.time, s.distanceKm * std::sin(s.bearingDeg * DEG),
                          s.distanceKm * std::cos(s.bearingDeg * DEG), s.distanceKm});
    }
    return points;
}

using Members = std::vector<const Point*>; // by time

// Density-based grouping: cores with their neighbours, chained; the rest
// (lone strikes) belong to no group.
std::vector<Members> Group(const Members& points)
{
    const size_t n = points.size();
    std::vector<std::vector<int>> neighbours(n);
    for (size_t i = 0; i < n; ++i) {
        const Point& p = *points[i];
        // No neighbour lies farther off in either axis (it would be too far out).
        const double reach = std::sqrt(2.0) * NEIGHBOUR_SIGMAS * RadialSigma(1.3 * p.distance + 7);
        for (size_t j = i + 1; j < n && points[j]->time - p.time <= NEIGHBOUR_SECONDS; ++j) {
            const Point& q = *points[j];
            if (std::fabs(q.east - p.east) > reach || std::fabs(q.north - p.north) > reach || !AreNeighbours(p, q))
                continue;
            neighbours[i].push_back(static_cast<int>(j));
            neighbours[j].push_back(static_cast<int>(i));
        }
    }
    std::vector<int> group(n, -1);
    int groups = 0;
    for (size_t seed = 0; seed < n; ++seed) {
        if (group[seed] != -1 || neighbours[seed].size() < MIN_NEIGHBOURS) continue;
        std::deque<int> queue = {static_cast<int>(seed)};
        group[seed] = groups;
        while (!queue.empty()) {
            const int core = queue.front();
            queue.pop_front();
            for (int other : neighbours[static_cast<size_t>(core)]) {
                if (group[static_cast<size_t>(other)] != -1) continue;
                group[static_cast<size_t>(other)] = groups;
                if (neighbours[static_cast<size_t>(other)].size() >= MIN_NEIGHBOURS) queue.push_back(other);
            }
        }
        ++groups;
    }
    std::vector<Members> members(static_cast<size_t>(groups));
    for (size_t i = 0; i < n; ++i)
        if (group[i] >= 0) members[static_cast<size_t>(group[i])].push_back(points[i]);
    return members;
}

// Solves the 4 x 4 system m x = b in place by elimination; false if singular.
bool Solve(double m[4][4], double b[4], double x[4])
{
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int row = col + 1; row < 4; ++row)
            if (std::fabs(m[row][col]) > std::fabs(m[pivot][col])) pivot = row;
        if (std::fabs(m[pivot][col]) < 1e-12) return false;
        std::swap(m[col], m[pivot]);
        std::swap(b[col], b[pivot]);
        for (int row = col + 1; row < 4; ++row) {
            const double f = m[row][col] / m[col][col];
            for (int k = col; k < 4; ++k) m[row][k] -= f * m[col][k];
            b[row] -= f * b[col];
        }
    }
    for (int row = 3; row >= 0; --row) {
        double sum = b[row];
        for (int k = row + 1; k < 4; ++k) sum -= m[row][k] * x[k];
        x[row] = sum / m[row][row];
    }
    return true;
}

// A straight track at a steady speed, position at time 0 (hours).
struct Track {
    double east = 0, north = 0, eastKmh = 0, northKmh = 0;
    double speedSigma = 0; // km/h
};

// Tukey's biweight on a strike's distance from the track in its own
// scatters: strikes that do not belong to the cell stop pulling at it.
double RobustWeight(double sigmas, int iteration)
{
    if (iteration == 0) return 1;
    constexpr double HUBER = 2, TUKEY = 3;
    if (iteration < 3) return sigmas <= HUBER ? 1 : HUBER / sigmas;
    if (sigmas >= TUKEY) return 0;
    const double u = sigmas / TUKEY;
    return (1 - u * u) * (1 - u * u);
}

// Generalised least squares of position against time, each strike weighed by
// its scatter along and across its bearing at the track's distance, and
// reweighed robustly. hours[i] is points[i]'s time from the fit's origin.
// priorKmh pulls the speed toward zero: faintly, to keep a short group
// solvable, or hard, to fit a standing cell's place alone.
Track FitTrack(const std::vector<const Point*>& points, const std::vector<double>& hours, double priorKmh)
{
    Track track;
    double normal[4][4] = {};
    for (int iteration = 0; iteration < 10; ++iteration) {
        double m[4][4] = {}, b[4] = {};
        for (size_t i = 0; i < points.size(); ++i) {
            const Point& p = *points[i];
            const double t = hours[i];
            double e = p.east, n = p.north;
            if (iteration > 0) e = track.east + track.eastKmh * t, n = track.north + track.northKmh * t;
            double a, c, d;
            InverseScatter(e, n, a, c, d);
            const double re = p.east - e, rn = p.north - n;
            const double w = RobustWeight(Sigmas(a, c, d, re, rn), iteration);
            if (w == 0) continue;
            const double rows[4][2] = {{1, 0}, {0, 1}, {t, 0}, {0, t}}; // the design, transposed
            for (int r = 0; r < 4; ++r) {
                const double we = w * (rows[r][0] * a + rows[r][1] * c), wn = w * (rows[r][0] * c + rows[r][1] * d);
                for (int k = 0; k < 4; ++k) m[r][k] += we * rows[k][0] + wn * rows[k][1];
                b[r] += we * p.east + wn * p.north;
            }
        }
        m[2][2] += 1 / (priorKmh * priorKmh);
        m[3][3] += 1 / (priorKmh * priorKmh);
        std::copy(&m[0][0], &m[0][0] + 16, &normal[0][0]);
        double x[4];
        if (!Solve(m, b, x)) break;
        track.east = x[0], track.north = x[1], track.eastKmh = x[2], track.northKmh = x[3];
    }
    // The velocity's uncertainty along its own direction, from the inverse normal matrix.
    double column[4][4] = {}, inverse[4][4];
    for (int k = 0; k < 4; ++k) {
        double m[4][4], unit[4] = {};
        std::copy(&normal[0][0], &normal[0][0] + 16, &m[0][0]);
        unit[k] = 1;
        if (!Solve(m, unit, column[k])) return track;
    }
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k) inverse[r][k] = column[k][r];
    double ue, un;
    Outward(track.eastKmh, track.northKmh, ue, un);
    const double variance = ue * ue * inverse[2][2] + 2 * ue * un * inverse[2][3] + un * un * inverse[3][3];
    track.speedSigma = std::sqrt(std::max(0.0, variance));
    return track;
}

double CompassDegrees(double east, double north)
{
    const double degrees = std::atan2(east, north) / DEG;
    return degrees < 0 ? degrees + 360 : degrees;
}

constexpr double FREE_KMH = 300, STANDING_KMH = 0.01;

// The track of a group's last FIT_SECONDS, its origin at the last strike.
Track FitMembers(const Members& members, double priorKmh = FREE_KMH)
{
    const int64_t last = members.back()->time;
    Members fitted;
    std::vector<double> hours;
    for (const Point* p : members) {
        if (p->time < last - FIT_SECONDS) continue;
        fitted.push_back(p);
        hours.push_back(static_cast<double>(p->time - last) / 3600);
    }
    return FitTrack(fitted, hours, priorKmh);
}

// How far a strike lies from the track, in its own scatters.
double SigmasOff(const Point& p, const Track& track, int64_t origin)
{
    const double t = static_cast<double>(p.time - origin) / 3600;
    const double e = track.east + track.eastKmh * t, n = track.north + track.northKmh * t;
    double a, c, d;
    InverseScatter(e, n, a, c, d);
    return Sigmas(a, c, d, p.east - e, p.north - n);
}

CellTrack DescribeCell(const Members& members, Track track, size_t stride, int64_t now)
{
    const int64_t first = members.front()->time, last = members.back()->time;
    // A speed within its own uncertainty says nothing of where it goes: the
    // place of a standing cell is fitted alone.
    const double speed = std::hypot(track.eastKmh, track.northKmh);
    const bool stationary = speed < STATIONARY_KMH || speed < MOVING_SIGMAS * track.speedSigma;
    if (stationary) track = FitMembers(members, STANDING_KMH);
    CellTrack cell{};
    cell.strikes = static_cast<int>(members.size() * stride);
    cell.first = first;
    cell.last = last;
    cell.eastKm = track.east;
    cell.northKm = track.north;
    cell.bearingDeg = CompassDegrees(track.east, track.north);
    cell.distanceKm = std::hypot(track.east, track.north);
    cell.eastKmh = track.eastKmh;
    cell.northKmh = track.northKmh;
    cell.speedKmh = std::hypot(track.eastKmh, track.northKmh);
    cell.headingDeg = CompassDegrees(track.eastKmh, track.northKmh);
    if (stationary) {
        cell.trend = Trend::Stationary;
        cell.closestKm = cell.distanceKm;
        cell.closestAt = last;
        return cell;
    }
    // The nearest point of the track from the cell's first strike on.
    const double speed2 = cell.speedKmh * cell.speedKmh;
    double at = -(track.east * track.eastKmh + track.north * track.northKmh) / speed2;
    at = std::max(at, static_cast<double>(first - last) / 3600);
    cell.closestKm = std::hypot(track.east + track.eastKmh * at, track.north + track.northKmh * at);
    cell.closestAt = last + std::llround(at * 3600);
    if (cell.closestAt > now + PASSING_SECONDS)
        cell.trend = Trend::Approaching;
    else if (cell.closestAt < now - PASSING_SECONDS)
        cell.trend = Trend::Receding;
    else
        cell.trend = Trend::Passing;
    return cell;
}

} // namespace

std::vector<CellTrack> FindCells(const std::vector<Strike>& strikes, int64_t now)
{
    size_t stride = 1;
    const std::vector<Point> points = TrackedPoints(strikes, now, stride);
    Members all;
    for (const Point& p : points) all.push_back(&p);

    // Two cells that the scatter joins into one group move apart on tracks of
    // their own: a group's strikes far off its fitted track are grouped again.
    std::vector<CellTrack> cells;
    std::vector<Members> pending = Group(all);
    while (!pending.empty()) {
        Members group = std::move(pending.back());
        pending.pop_back();
        if (group.size() < static_cast<size_t>(MIN_CELL_STRIKES)) continue;
        Track track = FitMembers(group);
        Members on, off;
        for (const Point* p : group) (SigmasOff(*p, track, group.back()->time) <= TRACK_SIGMAS ? on : off).push_back(p);
        if (on.size() < static_cast<size_t>(MIN_CELL_STRIKES)) continue;
        if (off.size() >= static_cast<size_t>(MIN_CELL_STRIKES)) {
            for (Members& rest : Group(off)) pending.push_back(std::move(rest));
            track = FitMembers(on);
        }
        cells.push_back(DescribeCell(on, track, stride, now));
    }
    std::sort(cells.begin(), cells.end(), [](const CellTrack& a, const CellTrack& b) { return a.first < b.first; });
    for (size_t i = 0; i < cells.size(); ++i) cells[i].number = static_cast<int>(i + 1);
    return cells;
}
