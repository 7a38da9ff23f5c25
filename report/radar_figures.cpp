/*
 * Works out what the radar draws: how far it reaches, which strikes are single marks, and how old
 * each mark is. RadarOf settles the range first, since marks, shading and the count beyond all
 * depend on it.
 */
#include "report/radar_figures.h"

#include <algorithm>

double RadarRange(const ReportFigures& f, const Units& units)
{
    double farthest = 0;
    if (f.cells.empty()) {
        // Most of the strikes, not the farthest stray strike.
        std::vector<float> distances;
        for (const Strike& s : f.strikes)
            if (s.type != StrikeType::Noise) distances.push_back(s.distanceKm);
        if (!distances.empty()) {
            // Were the share 95, 200 strikes would give index 189, leaving the 10 farthest out;
            // with 10 strikes the division gives 0 and the farthest counts.
            const size_t n = distances.size(), at = n - 1 - n * (100 - RANGE_SHARE_PERCENT) / 100;
            std::nth_element(distances.begin(), distances.begin() + static_cast<long>(at), distances.end());
            farthest = distances[at];
        }
    } else {
        if (f.hasClosest) farthest = f.closest.distanceKm;
        // An ended cell counts where it was last, but its forecast does not.
        for (const CellTrack& cell : f.cells)
            farthest = std::max({farthest, cell.distanceKm, cell.ended ? 0.0 : cell.farForecast.distanceKm});
    }
    farthest = units.Distance(farthest);
    // Compared in the shown units, so the conversion above must come first; exactly 40 still fits
    // 40.
    for (double range : {20.0, 40.0, 60.0, 100.0, 200.0, 300.0, 400.0, 600.0})
        if (farthest <= range) return range;
    return 1000;
}

int64_t AgeSpanSeconds(const ReportFigures& f)
{
    // At least 1, because AgeClass divides by it.
    return std::max<int64_t>(1, f.now - (f.strikes.empty() ? f.from : f.strikes.front().time));
}

int AgeClass(const ReportFigures& f, int64_t t)
{
    const double span = static_cast<double>(AgeSpanSeconds(f));
    const int age = static_cast<int>(static_cast<double>(f.now - t) / span * AGE_CLASSES);
    // The oldest strike's share is a full 1, which would give a class past the last one.
    return std::clamp(age, 0, AGE_CLASSES - 1);
}

bool OnRadar(const Strike& s, double range, const Units& units)
{
    return s.type != StrikeType::Noise && units.Distance(s.distanceKm) <= range;
}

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
    // Marks are filled from the newest back, so a strike on the radar before the first mark is one
    // that found no room.
    radar.shadedBefore = radar.marked.empty() ? 0 : radar.marked.front();
    for (size_t k = 0; k < f.strikes.size(); ++k) {
        const Strike& s = f.strikes[k];
        if (s.type == StrikeType::Noise) continue;
        if (!OnRadar(s, radar.range, units))
            ++radar.beyond;
        else if (k < radar.shadedBefore)
            ++radar.shaded;
    }
    for (size_t k : radar.marked) radar.markAge.push_back(AgeClass(f, f.strikes[k].time));
    return radar;
}
