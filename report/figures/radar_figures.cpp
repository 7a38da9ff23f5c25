/*
 * Works out the radar from finished figures: first its range, then which strikes are marks, then
 * the counts of the others. The steps depend on each other in that order, since whether a strike
 * is on the radar needs the range, and shading needs the index of the oldest mark. Counting may be
 * split over threads, each with its own counts, which are added up once all have ended.
 */
#include "report/figures/radar_figures.h"

#include <algorithm>
#include <thread>

#include "report/base/cores.h"
#include "report/base/plane.h"

// Distances are gathered in km, turned into the report's unit and then rounded up to the next
// ring: 45 gives 60. Beyond 600 the range is 1000 however far the farthest lies.
double RadarRange(const ReportFigures& f, const Units& units)
{
    double farthest = 0;
    if (f.cells.empty()) {
        // Most of the strikes, not the farthest stray strike.
        std::vector<float> distances;
        for (const Strike& s : f.strikes)
            if (s.type != StrikeType::Noise) distances.push_back(s.distanceKm);
        if (!distances.empty()) {
            // Of 200 discharges this is index 197, leaving the two farthest out; below 100 the
            // integer division gives 0 and the farthest itself counts.
            const size_t n = distances.size(), at = n - 1 - n * (100 - RANGE_SHARE_PERCENT) / 100;
            std::nth_element(distances.begin(), distances.begin() + static_cast<long>(at), distances.end());
            farthest = distances[at];
        }
    } else {
        if (f.hasClosest) farthest = f.closest.distanceKm;
        // An ended cell counts only where it ended, its forecast being left out.
        for (const CellTrack& cell : f.cells)
            farthest = std::max({farthest, cell.distanceKm, cell.ended ? 0.0 : cell.farForecast.distanceKm});
    }
    farthest = units.Distance(farthest);
    for (double range : {20.0, 40.0, 60.0, 100.0, 200.0, 300.0, 400.0, 600.0})
        if (farthest <= range) return range;
    return 1000;
}

int64_t AgeSpanSeconds(const ReportFigures& f)
{
    // At least a second, since AgeClass divides by it.
    return std::max<int64_t>(1, f.now - (f.strikes.empty() ? f.from : f.strikes.front().time));
}

int AgeClass(const ReportFigures& f, int64_t t)
{
    const double span = static_cast<double>(AgeSpanSeconds(f));
    // With a span of 3600 s, a strike 1500 s old gives 2.5, so class 2. The oldest strike gives
    // exactly 6 and is clamped to 5.
    const int age = static_cast<int>(static_cast<double>(f.now - t) / span * AGE_CLASSES);
    return std::clamp(age, 0, AGE_CLASSES - 1);
}

bool OnRadar(const Strike& s, double range, const Units& units)
{
    return s.type != StrikeType::Noise && units.Distance(s.distanceKm) <= range;
}

Pixel RadarPixel(double bearingDeg, double distance, double range)
{
    const Vec2 p = PlaneOf(bearingDeg, distance / range * RADAR_RADIUS);
    // Pixels count downward from the top, so north is subtracted.
    return {RADAR_CENTRE + p.east, RADAR_CENTRE - p.north};
}

Pixel StrikePixel(const Strike& s, const Units& units, double range)
{
    const Vec2 p = PlaneOfLogged(s.bearingDeg, units.Distance(s.distanceKm) / range * RADAR_RADIUS);
    return {RADAR_CENTRE + p.east, RADAR_CENTRE - p.north};
}

namespace {

// Counts of the strikes first..last: those beyond the radar, and those shaded (before shadedBefore) by square.
struct Counted {
    int64_t beyond = 0, shaded = 0;
    std::vector<int> density;
};

void Count(const ReportFigures& f, const RadarFigures& radar, const Units& units, size_t first, size_t last,
           Counted& counted)
{
    counted.density.assign(DENSITY_CELLS * DENSITY_CELLS, 0);
    for (size_t k = first; k < last; ++k) {
        const Strike s = f.strikes[k];
        if (s.type == StrikeType::Noise) continue;
        if (!OnRadar(s, radar.range, units)) {
            ++counted.beyond;
            continue;
        }
        if (k >= radar.shadedBefore) continue;
        ++counted.shaded;
        const Pixel p = StrikePixel(s, units, radar.range);
        const int cx = static_cast<int>(p.x) / DENSITY_CELL_PX, cy = static_cast<int>(p.y) / DENSITY_CELL_PX;
        // The signs are tested on the pixel, not the square, because the cast rounds -0.5 to 0.
        // Pixel (325, 104) falls in column 32 of row 10, index 672.
        if (p.x >= 0 && p.y >= 0 && cx < DENSITY_CELLS && cy < DENSITY_CELLS)
            ++counted.density[static_cast<size_t>(cy * DENSITY_CELLS + cx)];
    }
}

// A year's strikes are counted on several threads, each a stretch of them; the sums are the same.
constexpr size_t STRIKES_A_THREAD = 1 << 20;
constexpr size_t MAX_THREADS = 8;

void CountAll(const ReportFigures& f, RadarFigures& radar, const Units& units)
{
    const size_t n = f.strikes.size();
    // 3,500,000 strikes make 3 threads if the cores allow; fewer than two full stretches stay on
    // the calling thread.
    const size_t threads = std::clamp<size_t>(n / STRIKES_A_THREAD, 1, std::min(UsableCores(), MAX_THREADS));
    std::vector<Counted> counted(threads);
    std::vector<std::thread> helpers;
    // Each stretch ends where the next begins, so no strike is missed or counted twice. Helpers
    // only read the radar and write their own element of counted, which must not be resized while
    // they run.
    for (size_t t = 1; t < threads; ++t)
        helpers.emplace_back([&, t] { Count(f, radar, units, n * t / threads, n * (t + 1) / threads, counted[t]); });
    Count(f, radar, units, 0, n / threads, counted[0]);
    for (std::thread& helper : helpers) helper.join();
    for (const Counted& c : counted) {
        radar.beyond += c.beyond;
        radar.shaded += c.shaded;
    }
    // The density stays empty when nothing is shaded, as the header promises.
    if (radar.shaded == 0) return;
    radar.density = std::move(counted[0].density);
    for (size_t t = 1; t < threads; ++t)
        for (size_t i = 0; i < radar.density.size(); ++i) radar.density[i] += counted[t].density[i];
}

} // namespace

RadarFigures RadarOf(const ReportFigures& f, const Units& units)
{
    RadarFigures radar;
    radar.range = RadarRange(f, units);
    radar.ageSpan = AgeSpanSeconds(f);
    // The newest on the radar are marks, found from the end; the rest are counted.
    size_t i = f.strikes.size();
    for (; i > 0 && radar.marked.size() < MAX_MARKS; --i)
        if (OnRadar(f.strikes[i - 1], radar.range, units)) radar.marked.push_back(i - 1);
    std::reverse(radar.marked.begin(), radar.marked.end());
    // Strikes on the radar from this index on are all marks, so the shaded ones are just those
    // before it. With fewer than MAX_MARKS on the radar, none is left to shade.
    radar.shadedBefore = radar.marked.empty() ? 0 : radar.marked.front();
    CountAll(f, radar, units);
    for (size_t k : radar.marked) radar.markAge.push_back(AgeClass(f, f.strikes[k].time));
    return radar;
}
