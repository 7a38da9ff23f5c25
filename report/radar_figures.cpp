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
            const size_t n = distances.size(), at = n - 1 - n * (100 - RANGE_SHARE_PERCENT) / 100;
            std::nth_element(distances.begin(), distances.begin() + static_cast<long>(at), distances.end());
            farthest = distances[at];
        }
    } else {
        if (f.hasClosest) farthest = f.closest.distanceKm;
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
    return std::max<int64_t>(1, f.now - (f.strikes.empty() ? f.from : f.strikes.front().time));
}

int AgeClass(const ReportFigures& f, int64_t t)
{
    const double span = static_cast<double>(AgeSpanSeconds(f));
    const int age = static_cast<int>(static_cast<double>(f.now - t) / span * AGE_CLASSES);
    return std::clamp(age, 0, AGE_CLASSES - 1);
}

RadarFigures RadarOf(const ReportFigures& f, const Units& units)
{
    RadarFigures radar;
    radar.range = RadarRange(f, units);
    radar.ageSpan = AgeSpanSeconds(f);
    std::vector<size_t> placed;
    for (size_t i = 0; i < f.strikes.size(); ++i) {
        const Strike& s = f.strikes[i];
        if (s.type == StrikeType::Noise) continue;
        if (units.Distance(s.distanceKm) <= radar.range)
            placed.push_back(i);
        else
            ++radar.beyond;
    }
    const size_t marked = std::min(placed.size(), MAX_MARKS);
    radar.shaded.assign(placed.begin(), placed.end() - static_cast<long>(marked));
    radar.marked.assign(placed.end() - static_cast<long>(marked), placed.end());
    for (size_t i : radar.marked) radar.markAge.push_back(AgeClass(f, f.strikes[i].time));
    return radar;
}
