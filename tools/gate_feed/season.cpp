/*
 * Builds a reproducible season of synthetic lightning and writes it out as daily logs and truth
 * tables. MakeSeason draws the mix and the cells, gathers the discharges of cells and lone strikes
 * in one list, sorts it by time, then gives the strikes their detector readings and sequence
 * numbers. All randomness comes from one Draw passed by reference, so the order of calls is part
 * of the result. The writers need the sorted list, because Days cuts it into runs by calendar day.
 * Places are kilometres east and north of the station, times are seconds and speeds km/h, hence
 * the divisions by 3600.
 */
#include "tools/gate_feed/season.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>

#include "log/csv_log.h"
#include "log/calendar.h"
#include "tools/gate_feed/detector.h"

namespace {

constexpr double LONE_RANGE_KM = 200;
// A share of what AddLoneStrikes draws, not of the whole season; strikes from cells are never
// noise.
constexpr double NOISE_SHARE = 0.05;
constexpr double LONE_GROUND_SHARE = 0.3;
// A cell grows into its rate and dies out of it over these.
constexpr double GROWS_SECONDS = 15 * 60, DECAYS_SECONDS = 20 * 60, WEAKEST_SHARE = 0.2;

// Distributions are built afresh for each draw, so random_ is the only state. Adding, dropping or
// moving one draw changes what follows it for the same seed. The standard fixes the output of
// mt19937 but not that of the distributions, so another standard library may give another season.
class Draw {
public:
    explicit Draw(uint32_t seed) : random_(seed) {}
    double Uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }
    double Normal() { return std::normal_distribution<double>(0, 1)(random_); }
    bool Chance(double p) { return Uniform(0, 1) < p; }
    double Exponential(double perSecond) { return std::exponential_distribution<double>(perSecond)(random_); }

private:
    std::mt19937 random_;
};

double HourSeconds(double hours)
{
    return hours * 3600;
}

// One draw picks the class and a second the rate within it: 30 percent weak, 45 percent middling,
// 25 percent strong. A first draw of 0.5 gives 1 to 4 strikes a minute.
double PeakRate(Draw& draw)
{
    const double kind = draw.Uniform(0, 1);
    if (kind < 0.3) return draw.Uniform(0.3, 1);  // weak: a strike every minute or three
    if (kind < 0.75) return draw.Uniform(1, 4);
    return draw.Uniform(4, 12);                   // strong
}

// A cell moving from place at born on a straight track, one that never turns
// (a builder may turn it later).
SeasonCell Moving(SeasonCellKind kind, int64_t born, int64_t dies, Vec2 place, Vec2 velocity)
{
    SeasonCell cell{};
    cell.kind = kind;
    cell.born = born, cell.dies = dies;
    cell.eastKm = place.east, cell.northKm = place.north;
    cell.eastKmh = velocity.east, cell.northKmh = velocity.north;
    // Turning only at death leaves CentreAt's second leg at zero for the whole life; the turned
    // velocity is filled in all the same, so the cell table shows a plain value.
    cell.turnsAt = dies;
    cell.turnedEastKmh = velocity.east, cell.turnedNorthKmh = velocity.north;
    return cell;
}

// A straight line that passes the station closestKm off, on a side drawn
// and either way along: its nearest point and its direction.
struct LinePast {
    Vec2 nearest, along;
};

LinePast DrawLinePast(Draw& draw, double closestKm)
{
    // Bearings run clockwise from north, so east takes the sine and north the cosine. The
    // direction is the nearest point's unit vector turned by a right angle, which is what makes
    // that point the closest on the line; turn picks one of the two ways along it.
    const double side = draw.Uniform(0, 2 * PI), turn = draw.Chance(0.5) ? 1 : -1;
    return {closestKm * Vec2{std::sin(side), std::cos(side)}, Vec2{turn * std::cos(side), -turn * std::sin(side)}};
}

// A cell on the line at speed, at its nearest point at closestAt, born approachSeconds before.
SeasonCell OnLine(SeasonCellKind kind, const LinePast& line, double speed, int64_t closestAt, double approachSeconds,
                  int64_t dies)
{
    // The birthplace is found by running the track backwards from its nearest point: at 30 km/h
    // and 7200 seconds of approach the cell is born 60 km back along the line.
    const Vec2 velocity = speed * line.along;
    return Moving(kind, closestAt - static_cast<int64_t>(approachSeconds), dies,
                  line.nearest - (approachSeconds / 3600) * velocity, velocity);
}

// A cell passing the station 0 to 40 km off; some die out before they come near.
SeasonCell Passing(Draw& draw, int64_t closestAt)
{
    const double closestKm = draw.Uniform(0, 40), speed = draw.Uniform(20, 70);
    const LinePast line = DrawLinePast(draw, closestKm);
    // The approach is drawn as 40 to 110 km of track and turned into time by the speed: 70 km at
    // 35 km/h is two hours, or 7200 seconds.
    const double approachSeconds = HourSeconds(draw.Uniform(40, 110) / speed);
    const int64_t dies = draw.Chance(0.15) ? closestAt - static_cast<int64_t>(draw.Uniform(0, 2400))
                                           : closestAt + static_cast<int64_t>(draw.Uniform(1200, 5400));
    return OnLine(SeasonCellKind::Passing, line, speed, closestAt, approachSeconds, dies);
}

// Places a cell at random in a ring around the station with a heading of its own. Unlike Passing
// and NearMiss, the time given is the birth, not the closest approach. Lifetimes come in minutes.
SeasonCell Born(Draw& draw, SeasonCellKind kind, int64_t born, double nearKm, double farKm, double slowKmh,
                double fastKmh, double shortestMin, double longestMin)
{
    const int64_t dies = born + static_cast<int64_t>(draw.Uniform(shortestMin, longestMin) * 60);
    // Drawing the square of the distance spreads births evenly over the ring's area; drawing the
    // distance itself would crowd them toward the station. For 10 to 40 km the middle draw is 850,
    // which is about 29 km.
    const double at = draw.Uniform(0, 2 * PI), distance = std::sqrt(draw.Uniform(nearKm * nearKm, farKm * farKm));
    const double heading = draw.Uniform(0, 2 * PI), speed = draw.Uniform(slowKmh, fastKmh);
    return Moving(kind, born, dies, distance * Vec2{std::sin(at), std::cos(at)},
                  speed * Vec2{std::sin(heading), std::cos(heading)});
}

// A cell aimed at the station that passes it 10 to 20 km off: half of them on
// a straight track, half coming straight at it and turning onto that track
// 15 to 35 minutes before they would have come nearest.
SeasonCell NearMiss(Draw& draw, int64_t closestAt)
{
    // At least 10 km here also keeps the turning point away from the station, so the division by
    // its length further down cannot meet zero.
    const double closestKm = draw.Uniform(10, 20), speed = draw.Uniform(25, 60);
    const LinePast line = DrawLinePast(draw, closestKm);
    const int64_t dies = closestAt + static_cast<int64_t>(draw.Uniform(1200, 4800));
    if (draw.Chance(0.5))
        return OnLine(SeasonCellKind::NearMiss, line, speed, closestAt, HourSeconds(draw.Uniform(40, 100) / speed),
                      dies);
    // The track is built backwards: first the leg after the turn, whose birth is the turn itself,
    // then the leg before it. With a closest distance of 15 km, 40 km/h and a turn 30 minutes
    // ahead, the turn lies 20 km back along the line and 25 km from the station.
    const double turnSeconds = draw.Uniform(15, 35) * 60, beforeSeconds = draw.Uniform(30, 70) * 60;
    const SeasonCell after = OnLine(SeasonCellKind::NearMiss, line, speed, closestAt, turnSeconds, dies);
    // Before the turn, the straight line toward the station to where it turns.
    const Vec2 turnsAt{after.eastKm, after.northKm};
    const Vec2 toward = (-speed / Length(turnsAt)) * turnsAt;
    SeasonCell cell = Moving(SeasonCellKind::NearMiss, after.born - static_cast<int64_t>(beforeSeconds), dies,
                             turnsAt - (beforeSeconds / 3600) * toward, toward);
    // Joins the two legs: the cell keeps the first leg's birth and velocity and takes up the
    // second leg's velocity at the moment that leg begins.
    cell.turnsAt = after.born;
    cell.turnedEastKmh = after.eastKmh, cell.turnedNorthKmh = after.northKmh;
    return cell;
}

// A burst of stray strikes: a few minutes of discharges scattered wide, with no cell to follow.
SeasonCell Burst(Draw& draw, int64_t at)
{
    // The speed range of 0 to 0 keeps the centre still. Rate, ground share and spread are set here
    // because NewCell returns a burst before its common settings, which would overwrite them.
    SeasonCell cell = Born(draw, SeasonCellKind::Burst, at, 5, 40, 0, 0, 2, 10);
    cell.peakPerMinute = draw.Uniform(2, 6);
    cell.groundShare = draw.Uniform(0.2, 0.5);
    cell.firstGroundAfter = 0;
    cell.spreadKm = draw.Uniform(6, 15);
    return cell;
}

SeasonCell NewCell(Draw& draw, const SeasonMix& mix, int64_t dayStart)
{
    // Between 10:00 and 21:00. For Passing and NearMiss this is the closest approach, so birth may
    // be hours earlier; for the other kinds it is the birth.
    const int64_t at = dayStart + static_cast<int64_t>(HourSeconds(draw.Uniform(10, 21)));
    // Walks the shares in enum order, taking each off until the pick falls inside one. With shares
    // 0.40, 0.10 and 0.15 first, a pick of 0.55 leaves 0.15, then 0.05, and lands on FormingNear.
    // Stopping at the last kind keeps the index in range if rounding leaves the shares a little
    // under one.
    double pick = draw.Uniform(0, 1);
    int kind = 0;
    while (kind + 1 < SEASON_CELL_KINDS && pick >= mix.kindShare[kind]) pick -= mix.kindShare[kind++];
    SeasonCell cell{};
    switch (static_cast<SeasonCellKind>(kind)) {
    case SeasonCellKind::Passing: cell = Passing(draw, at); break;
    case SeasonCellKind::FormingOverhead: cell = Born(draw, SeasonCellKind::FormingOverhead, at, 0, 6, 0, 25, 30, 90); break;
    case SeasonCellKind::FormingNear: cell = Born(draw, SeasonCellKind::FormingNear, at, 10, 40, 10, 50, 40, 150); break;
    case SeasonCellKind::Stationary: cell = Born(draw, SeasonCellKind::Stationary, at, 8, 18, 0, 3, 40, 150); break;
    case SeasonCellKind::NearMiss: cell = NearMiss(draw, at); break;
    case SeasonCellKind::StandingFar: cell = Born(draw, SeasonCellKind::StandingFar, at, 12, 30, 0, 3, 60, 240); break;
    case SeasonCellKind::Burst: return Burst(draw, at);
    }
    cell.peakPerMinute = PeakRate(draw);
    cell.groundShare = draw.Uniform(0.2, 0.4);
    cell.firstGroundAfter = static_cast<int64_t>(draw.Uniform(2, 12) * 60);
    cell.spreadKm = draw.Uniform(1.5, 3);
    return cell;
}

// The season's mix: each kind's usual share, from a third to three times it,
// then all taken to one; lone strikes from half to one and a half as often.
SeasonMix DrawMix(Draw& draw)
{
    // In the order of SeasonCellKind, since NewCell turns the index back into the enum.
    static constexpr double USUAL_SHARE[SEASON_CELL_KINDS] = {0.40, 0.10, 0.15, 0.10, 0.10, 0.08, 0.07};
    SeasonMix mix{};
    double total = 0;
    // The factor is drawn evenly in its logarithm, so a third is as likely as threefold and the
    // middle draw leaves the usual share as it is.
    for (int k = 0; k < SEASON_CELL_KINDS; ++k)
        total += mix.kindShare[k] = USUAL_SHARE[k] * std::exp(draw.Uniform(std::log(1.0 / 3), std::log(3.0)));
    for (double& share : mix.kindShare) share /= total;
    mix.loneScale = draw.Uniform(0.5, 1.5);
    return mix;
}

// The share of the peak rate at time t, between 0.2 and 1 while the cell lives. Ten minutes after
// birth a long-lived cell is at two thirds; one minute after birth the floor lifts 0.07 to 0.2. A
// cell that lives under 35 minutes never reaches its peak, as growth and decay overlap. Bursts run
// at full rate throughout.
double RateShare(const SeasonCell& c, double t)
{
    if (c.kind == SeasonCellKind::Burst) return 1;
    const double grown = std::min(1.0, (t - c.born) / GROWS_SECONDS);
    const double left = std::min(1.0, (c.dies - t) / DECAYS_SECONDS);
    return std::max(WEAKEST_SHARE, std::min(grown, left));
}

// Adds up two legs: time up to the turn at the first velocity, time past it at the turned one.
// Capping the first and flooring the second at zero lets one formula serve before and after the
// turn.
Vec2 CentreAt(const SeasonCell& c, double t)
{
    const double straight = (std::min<double>(t, c.turnsAt) - c.born) / 3600;
    const double turned = std::max(0.0, t - c.turnsAt) / 3600;
    return {c.eastKm + c.eastKmh * straight + c.turnedEastKmh * turned,
            c.northKm + c.northKmh * straight + c.turnedNorthKmh * turned};
}

// The detector's reading of a discharge at that true place.
void Read(Draw& draw, const SeasonOptions& o, SeasonStrike& s)
{
    // The reading is taken before the noise test, so noise uses its draws too. Noise then leaves
    // with only its stamp and kind set, its direction, distance and polarity staying as the strike
    // was first initialised.
    const DetectorReading read = ReadStrike({s.trueEastKm, s.trueNorthKm}, {o.distanceScatter, o.bearingScatterDeg},
                                            [&] { return draw.Normal(); });
    GateRecord& r = s.record;
    const LogClock clock = LogClockOf(s.time);
    r.year = static_cast<uint32_t>(clock.year), r.month = clock.month, r.day = clock.day;
    r.timeOfDay = clock.hours * 3600 + clock.minutes * 60 + clock.seconds;
    if (s.noise) {
        r.kind = -1;
        return;
    }
    r.direction10 = read.direction10;
    r.distanceKm = read.distanceKm;
    r.kind = s.ground ? 0 : 1;
    r.polarity = draw.Chance(s.ground ? 0.9 : 0.6) ? 1 : 0; // most ground strokes are negative
    r.aux8 = static_cast<int32_t>(draw.Uniform(0, 1000));
}

void AddCellStrikes(Draw& draw, const SeasonCell& c, int index, std::vector<SeasonStrike>& out)
{
    const double perSecond = c.peakPerMinute / 60;
    // Candidates come at the peak rate and are thinned by RateShare, which gives a rate that
    // varies in time. At a peak of 6 a minute, five minutes after birth a third are kept, about 2
    // a minute. This holds only while RateShare stays at or below 1, and the peak must be above
    // zero for the exponential draw.
    for (double t = c.born + draw.Exponential(perSecond); t < c.dies; t += draw.Exponential(perSecond)) {
        if (!draw.Chance(RateShare(c, t))) continue;
        const Vec2 centre = CentreAt(c, t);
        SeasonStrike s{};
        s.time = static_cast<int64_t>(t);
        s.trueEastKm = centre.east + c.spreadKm * draw.Normal();
        s.trueNorthKm = centre.north + c.spreadKm * draw.Normal();
        // No ground draw is made during the opening spell of cloud flashes, so changing
        // firstGroundAfter also shifts later draws.
        s.ground = t - c.born >= c.firstGroundAfter && draw.Chance(c.groundShare);
        s.cell = index;
        out.push_back(s);
    }
}

void AddLoneStrikes(Draw& draw, double perMinute, int64_t from, int64_t to, std::vector<SeasonStrike>& out)
{
    // Raised so that the strikes left after noise still come at perMinute: 0.3 becomes about 0.316
    // records a minute, 5 percent of them noise. The rate must be above zero.
    const double perSecond = perMinute / 60 / (1 - NOISE_SHARE);
    for (double t = from + draw.Exponential(perSecond); t < to; t += draw.Exponential(perSecond)) {
        SeasonStrike s{};
        s.time = static_cast<int64_t>(t);
        s.cell = -1;
        s.noise = draw.Chance(NOISE_SHARE);
        // The square root spreads strikes evenly over the disc, so half of them fall beyond about
        // 141 km.
        const double radius = LONE_RANGE_KM * std::sqrt(draw.Uniform(0, 1)), angle = draw.Uniform(0, 2 * PI);
        s.trueEastKm = radius * std::sin(angle), s.trueNorthKm = radius * std::cos(angle);
        s.ground = !s.noise && draw.Chance(LONE_GROUND_SHARE);
        out.push_back(s);
    }
}

std::string TimeText(int64_t t)
{
    const LogClock c = LogClockOf(t);
    char text[48];
    std::snprintf(text, sizeof text, "%04lld-%02u-%02u %02u:%02u:%02u", static_cast<long long>(c.year), c.month,
                  c.day, c.hours, c.minutes, c.seconds);
    return text;
}

// NAMES follows the order of SeasonCellKind; a kind added or moved there must be added or moved
// here.
const char* KindName(SeasonCellKind kind)
{
    static const char* const NAMES[] = {"passing",    "forming overhead", "forming near", "stationary",
                                        "near miss", "standing far",     "burst"};
    return NAMES[static_cast<int>(kind)];
}

bool WriteFile(const std::string& path, const std::string& text, std::string& error)
{
    // Binary mode writes the line ends as they stand in the text. The file is closed by hand on
    // success because buffered data may fail only at the close; release gives up ownership first,
    // so the deleter does not close it again.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file || std::fwrite(text.data(), 1, text.size(), file.get()) != text.size() ||
        std::fclose(file.release()) != 0)
        return error = "cannot write " + path, false;
    return true;
}

// Each day's strikes: [begin, end) of season.strikes, with its log's name.
struct DayRange {
    size_t begin, end;
    StrikeEvent date;
};

// Needs strikes in time order, as a day found twice would get two ranges and the second file would
// replace the first. A day without strikes gets no range. A StandingFar cell born late can last
// past midnight, so a season may reach one day beyond its count.
std::vector<DayRange> Days(const Season& season)
{
    std::vector<DayRange> days;
    for (size_t i = 0; i < season.strikes.size(); ++i) {
        const int64_t day = season.strikes[i].time / DAY_SECONDS;
        if (days.empty() || season.strikes[days.back().begin].time / DAY_SECONDS != day)
            days.push_back({i, i, DecodeRecord(season.strikes[i].record, 0)});
        days.back().end = i + 1;
    }
    return days;
}

std::string DateDigits(const StrikeEvent& e)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04u%02u%02u", e.year, e.month, e.day);
    return text;
}

} // namespace

Season MakeSeason(const SeasonOptions& o)
{
    // Unsigned arithmetic, so a large seed wraps round rather than overflowing; seed 1 becomes
    // 7936.
    Draw draw(o.seed * 7919u + 17u);
    Season season;
    season.mix = DrawMix(draw);
    const int64_t start = MidnightOf(o.year, o.month, o.day);
    for (int d = 0; d < o.days; ++d) {
        const int64_t dayStart = start + int64_t{d} * DAY_SECONDS;
        // Truncated, so a day gets 5 to 11 cells.
        const int cells = static_cast<int>(draw.Uniform(5, 12));
        for (int c = 0; c < cells; ++c) season.cells.push_back(NewCell(draw, season.mix, dayStart));
        AddLoneStrikes(draw, o.lonePerMinute * season.mix.loneScale, dayStart, dayStart + DAY_SECONDS, season.strikes);
    }
    // The index stored in each strike is the cell's position in season.cells, so the cells must
    // not be reordered afterwards.
    for (size_t i = 0; i < season.cells.size(); ++i)
        AddCellStrikes(draw, season.cells[i], static_cast<int>(i), season.strikes);
    // A stable sort keeps strikes of the same second in the order they were made, so ties do not
    // hang on the library's sorting. It must come before the loop below, which makes the
    // detector's draws and hands out sequence numbers in time order.
    std::stable_sort(season.strikes.begin(), season.strikes.end(),
                     [](const SeasonStrike& a, const SeasonStrike& b) { return a.time < b.time; });
    uint32_t sequence = 1;
    for (SeasonStrike& s : season.strikes) {
        Read(draw, o, s);
        s.record.sequence = sequence++;
    }
    return season;
}

std::string SeasonTruthCsv(const Season& season, size_t begin, size_t end)
{
    std::string csv = "time,true_bearing_deg,true_distance_km,kind,cell,read_bearing_deg,read_distance_km\n";
    for (size_t i = begin; i < end; ++i) {
        const SeasonStrike& s = season.strikes[i];
        // atan2 with east first gives a bearing clockwise from north, from -180 to 180; adding 360
        // and taking the remainder brings it to 0 to 360. Due west goes from -90 to 270.
        const double bearing = std::fmod(std::atan2(s.trueEastKm, s.trueNorthKm) * 180 / PI + 360, 360);
        char line[160];
        // Cells are numbered from 1, as in SeasonCellsCsv, which turns the -1 of lone strikes and
        // noise into 0. The read bearing is kept in tenths: 2705 prints as 270.5.
        std::snprintf(line, sizeof line, "%s,%.1f,%.2f,%s,%d,%.1f,%d\n", TimeText(s.time).c_str(), bearing,
                      std::hypot(s.trueEastKm, s.trueNorthKm), s.noise ? "noise" : s.ground ? "ground" : "cloud",
                      s.cell + 1, s.record.direction10 / 10.0, s.record.distanceKm);
        csv += line;
    }
    return csv;
}

std::string SeasonCellsCsv(const Season& season)
{
    std::string csv = "cell,kind,born,dies,east_km,north_km,east_kmh,north_kmh,peak_per_minute,first_ground_s,"
                      "turns_at,turned_east_kmh,turned_north_kmh\n";
    for (size_t i = 0; i < season.cells.size(); ++i) {
        const SeasonCell& c = season.cells[i];
        char line[320];
        std::snprintf(line, sizeof line, "%zu,%s,%s,%s,%.2f,%.2f,%.1f,%.1f,%.2f,%lld,%s,%.1f,%.1f\n", i + 1,
                      KindName(c.kind), TimeText(c.born).c_str(), TimeText(c.dies).c_str(), c.eastKm, c.northKm,
                      c.eastKmh, c.northKmh, c.peakPerMinute, static_cast<long long>(c.firstGroundAfter),
                      TimeText(c.turnsAt).c_str(), c.turnedEastKmh, c.turnedNorthKmh);
        csv += line;
    }
    return csv;
}

// Stops at the first file that fails and leaves those already written. The folder must exist,
// since opening a file does not create it.
bool WriteSeasonTruth(const Season& season, const std::string& dir, std::string& error)
{
    for (const DayRange& day : Days(season))
        if (!WriteFile(dir + "/truth-" + DateDigits(day.date) + ".csv", SeasonTruthCsv(season, day.begin, day.end),
                       error))
            return false;
    return WriteFile(dir + "/truth-cells.csv", SeasonCellsCsv(season), error);
}

bool WriteSeasonLogs(const Season& season, const std::string& dir, std::string& error)
{
    for (const DayRange& day : Days(season)) {
        std::string text;
        for (size_t i = day.begin; i < day.end; ++i) {
            // Lines are made from the decoded gate record, not the true place, so the log holds
            // the detector's reading.
            char line[CSV_LINE_SIZE];
            FormatCsvLine(DecodeRecord(season.strikes[i].record, 0), line);
            text += line;
        }
        char name[CSV_NAME_SIZE];
        FormatCsvFileName(day.date, 0, name);
        if (!WriteFile(dir + "/" + name, text, error)) return false;
    }
    return WriteSeasonTruth(season, dir, error);
}
