/*
 * Checks how a storm warning is raised, held, counted down and ended, and how it is then put in
 * words. Strikes and cells built around T0 go into StrikeThreat, CellThreat and GoneThreat, whose
 * answers are compared with what the settings and tuning constants imply. Next is tested apart
 * from them, on threats made by hand, each step taking the Warning an earlier one returned. The
 * wording tests fill WarningFigures by hand and compare whole sentences. The moment asked about is
 * passed in, and the objects that remember earlier calls are asked in order of time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "report/stream/cell_threat.h"
#include "report/stream/edge_band.h"
#include "report/stream/gone_threat.h"
#include "report/stream/strike_threat.h"
#include "report/stream/warning.h"
#include "report/stream/warning_tuning.h"

namespace {

constexpr int64_t MIN = 60;
// Day 20000 since 1970 is 2024-10-04, the date the banners of another day must show. The hour
// matters as well: the expected texts read T0 + 31 minutes as 17:31.
constexpr int64_t T0 = 20000 * 86400LL + 17 * 3600; // a day's 17:00

// A strike's reason, on a fixed bearing of 225 degrees, which the banners word as SW. The last 0
// is the cell's number: a strike names none.
ThreatReason StrikeAt(int64_t at, double km)
{
    return {ThreatSource::Strike, at, 225, km, 0};
}

// What warns also cautions, so both reasons are the same. The nearest distance is copied even from
// a cell's forecast.
Threat Warns(ThreatReason reason)
{
    Threat t;
    t.warning = t.caution = reason;
    t.nearestKm = reason.distanceKm;
    return t;
}

// Leaves the warning's reason and the nearest distance at their defaults, so nothing in this
// threat can raise or renew a warning.
Threat Cautions(ThreatReason reason)
{
    Threat t;
    t.caution = reason;
    return t;
}

// Plays one evening through Next, each step starting from the state the last one left, so a wrong
// state early on shows in the later steps too. Most gaps are longer than a minute, which shows
// that Next works out moments that passed between two calls.
TEST(WarningNext, GoesThroughItsStatesOnAFakeClock)
{
    const WarningSettings settings;
    const ThreatReason cell{ThreatSource::Cell, T0 + 70 * MIN, 90, 14, 2, 0, T0 + 61 * MIN}; // it struck at 61
    struct Step {
        int64_t minute;
        Threat threat;
        WarningState state;
        int64_t since;      // minutes after T0
        int64_t warnedSince; // minutes after T0, when in force
    };
    // The strike of minute 24 holds the warning for ten minutes, so minute 30 is still Warning and
    // minute 35 Countdown. Its all clear is due at 24 + 30 = 54, and that is the since expected
    // although Next is only asked at 55; the countdown's since is the minute it was seen, 35. The
    // cell's forecast for minute 70 does not count for the all clear: its last lightning at 61
    // does, giving 61 + 30 = 91, again before the step that sees it.
    const Step steps[] = {
        {0, {}, WarningState::Clear, 0, 0},
        {5, Cautions(StrikeAt(T0 + 5 * MIN, 25)), WarningState::Caution, 5, 0},
        {10, Warns(StrikeAt(T0 + 10 * MIN, 7)), WarningState::Warning, 10, 10},
        {11, Cautions(StrikeAt(T0 + 10 * MIN, 7)), WarningState::Warning, 10, 10}, // it stands a while
        {25, Warns(StrikeAt(T0 + 24 * MIN, 8)), WarningState::Warning, 10, 10},    // the all clear put back
        {30, {}, WarningState::Warning, 10, 10},
        {35, {}, WarningState::Countdown, 35, 10},                              // 10 min after the last strike
        {53, {}, WarningState::Countdown, 35, 10},                              // people stay in
        {55, Cautions(StrikeAt(T0 + 50 * MIN, 20)), WarningState::Caution, 54, 0}, // all clear 30 min after 17:24
        {60, {}, WarningState::Clear, 60, 0},
        {62, Warns(cell), WarningState::Warning, 62, 62},                      // a cell on its way in
        {63, {}, WarningState::Warning, 62, 62},
        {72, {}, WarningState::Countdown, 72, 62},
        {90, {}, WarningState::Countdown, 72, 62},
        {92, {}, WarningState::Clear, 91, 0},                                  // 30 min after the cell's last lightning
    };
    Warning w;
    // The first step stays Clear and expects since to be T0, so the starting state must already
    // carry it.
    w.since = T0;
    for (const Step& step : steps) {
        const int64_t now = T0 + step.minute * MIN;
        w = Next(w, step.threat, now, settings);
        SCOPED_TRACE(step.minute);
        EXPECT_EQ(w.state, step.state);
        EXPECT_EQ(w.since, T0 + step.since * MIN);
        // Outside a warning in force the table's warnedSince is a mere filler, 0, and is not
        // compared.
        if (w.InForce()) {
            EXPECT_EQ(w.warnedSince, T0 + step.warnedSince * MIN);
        }
    }
    EXPECT_EQ(w.clearedAt, T0 + 91 * MIN);
}

// With a clear time of 15 minutes the strike at T0 goes through its whole course: the hold stands
// at 9 minutes, the countdown runs at 14 and the all clear falls at 15, though it is only seen at
// 40. The warning is first looked at 20 s after the strike, to tell the two moments apart.
TEST(WarningNext, CountsTheAllClearFromTheLastStrikeAndTheSettings)
{
    WarningSettings settings;
    settings.clearSeconds = 15 * MIN;
    Warning w = Next({}, Warns(StrikeAt(T0, 6)), T0 + 20, settings);
    EXPECT_EQ(Next(w, {}, T0 + 9 * MIN, settings).state, WarningState::Warning);
    // Still the warning as first raised, since the result of the line before was not kept.
    EXPECT_EQ(w.AllClearAt(settings), T0 + 15 * MIN) << "from when it fell, not when it was looked at";
    EXPECT_EQ(w.reason.distanceKm, 6);
    w = Next(w, {}, T0 + 14 * MIN, settings);
    EXPECT_EQ(w.state, WarningState::Countdown);
    EXPECT_EQ(w.reason.distanceKm, 6) << "the countdown names the strike it counts from";
    w = Next(w, {}, T0 + 40 * MIN, settings);
    EXPECT_EQ(w.state, WarningState::Clear);
    EXPECT_EQ(w.since, T0 + 15 * MIN);
}

// Four reasons are kept apart in a warning: why it began, what last renewed it, the last strike,
// and what ended it. A cell raises this one, a strike renews it at minute 15 and the cell again at
// 16; only the strike's own place must still hold the strike after that.
TEST(WarningNext, KeepsTheLatestStrikeOfTheWarningInForce)
{
    const WarningSettings settings;
    const ThreatReason cell{ThreatSource::Cell, T0 + 20 * MIN, 270, 20, 2, 0, T0};
    Warning w = Next({}, Warns(cell), T0, settings);
    EXPECT_EQ(w.lastStrike.source, ThreatSource::None) << "raised by a forecast";
    w = Next(w, Warns(StrikeAt(T0 + 15 * MIN, 7)), T0 + 15 * MIN, settings);
    w = Next(w, Warns(cell), T0 + 16 * MIN, settings);
    EXPECT_EQ(w.reason.source, ThreatSource::Cell) << "the period's reason stays its start's";
    EXPECT_EQ(w.latest.source, ThreatSource::Cell);
    EXPECT_EQ(w.lastStrike.at, T0 + 15 * MIN) << "the strike is kept beside the later forecast";
    // Two hours on, the warning ends in a single call, without a step that saw the countdown. The
    // next one must then start with no strike carried over.
    w = Next(w, {}, T0 + 120 * MIN, settings);
    ASSERT_FALSE(w.InForce());
    w = Next(w, Warns(cell), T0 + 130 * MIN, settings);
    EXPECT_EQ(w.lastStrike.source, ThreatSource::None) << "a new warning starts with none";
}

// A threat seen gone ends the warning at once past a hold of its own,
// shorter than the warning's; without it the clear time is waited out, and
// it is the longest wait.
TEST(WarningNext, AThreatSeenGoneEndsTheWarningPastItsOwnHold)
{
    WarningSettings settings;
    settings.earlyClear = true;
    Threat gone;
    // Cell 3 seen going away at 18 km NE, its last strike at T0. The time of 0 is a blank that
    // goneAt fills with the moment asked about.
    gone.gone = {ThreatSource::Gone, 0, 45, 18, 3, T0};
    auto goneAt = [&](int64_t now) {
        Threat t = gone;
        t.gone.at = now;
        return t;
    };
    const Warning warned = Next({}, Warns(StrikeAt(T0, 7)), T0, settings);
    // Five minutes after the strike is too soon and eight is enough, so the shorter hold ends
    // somewhere between them, while the warning's own runs for ten. Each check starts again from
    // the same warned state, not from the other's result.
    EXPECT_EQ(Next(warned, goneAt(T0 + 5 * MIN), T0 + 5 * MIN, settings).state, WarningState::Warning)
        << "the hold stands";
    const Warning inTheHold = Next(warned, goneAt(T0 + 8 * MIN), T0 + 8 * MIN, settings);
    EXPECT_EQ(inTheHold.state, WarningState::Clear) << "past its own hold, within the warning's";
    EXPECT_EQ(inTheHold.clearedAt, T0 + 8 * MIN);
    Warning counting = Next(warned, {}, T0 + 11 * MIN, settings);
    ASSERT_EQ(counting.state, WarningState::Countdown);
    // The same early end from the countdown: 14 minutes after the strike instead of 30. The reason
    // is replaced as well, so that the period that follows tells why it came early.
    const Warning early = Next(counting, goneAt(T0 + 14 * MIN), T0 + 14 * MIN, settings);
    EXPECT_EQ(early.state, WarningState::Clear);
    EXPECT_EQ(early.clearedAt, T0 + 14 * MIN);
    EXPECT_EQ(early.clearedBy.source, ThreatSource::Gone);
    EXPECT_EQ(early.reason.source, ThreatSource::Gone) << "the history keeps why";
    WarningSettings fullClear = settings;
    fullClear.earlyClear = false;
    EXPECT_EQ(Next(counting, goneAt(T0 + 14 * MIN), T0 + 14 * MIN, fullClear).state, WarningState::Countdown)
        << "with --full-clear the clear time is waited out";
    // A threat can be gone and a strike 19 km off still call for caution. The warning then ends
    // into Caution, from the same moment, and not into Clear.
    const Warning cautious = Next(counting, [&] {
        Threat t = goneAt(T0 + 14 * MIN);
        t.caution = StrikeAt(T0 + 13 * MIN, 19);
        return t;
    }(), T0 + 14 * MIN, settings);
    EXPECT_EQ(cautious.state, WarningState::Caution);
    EXPECT_EQ(cautious.since, T0 + 14 * MIN);
    // With nothing seen gone, minute 29 is still the countdown and minute 31 finds the all clear
    // of minute 30. No early reason may be left on it.
    const Warning full = Next(Next(counting, {}, T0 + 29 * MIN, settings), {}, T0 + 31 * MIN, settings);
    EXPECT_EQ(full.clearedAt, T0 + 30 * MIN);
    EXPECT_EQ(full.clearedBy.source, ThreatSource::None);
    // Starts from the warning that was ended early: a new strike at 40 and a full wait to 70, seen
    // at 80, must wipe the earlier clearedBy.
    const Warning again = Next(Next(early, Warns(StrikeAt(T0 + 40 * MIN, 6)), T0 + 40 * MIN, settings), {},
                               T0 + 80 * MIN, settings);
    EXPECT_EQ(again.clearedBy.source, ThreatSource::None) << "a later full all clear says no early reason";
}

// A strike read exactly at the limit is as likely within as beyond. Taken as a normal scatter, the
// bounds fit a sigma of about 2.5 km at the 10 km limit: 11 km is 0.4 sigma out, a chance of
// 0.345, 14 km is 1.6 sigma out, about 0.055, and 8 km is 0.8 sigma inside, about 0.79.
TEST(ChanceWithin, WeighsASingleStationsDistanceScatter)
{
    EXPECT_NEAR(ChanceWithin(10, 10), 0.5, 1e-9);
    EXPECT_NEAR(ChanceWithin(11, 10), 0.345, 0.01) << "a strike read at 11 km may be at 8";
    EXPECT_LT(ChanceWithin(14, 10), 0.06);
    EXPECT_GT(ChanceWithin(8, 10), 0.75);
}

// LikelyWithin is made once for a limit and then asked for each read. Its answer must equal the
// comparison of ChanceWithin with STRIKE_CHANCE to the last bit, so the reads crowd around the
// limit, where a difference in rounding would turn the answer.
TEST(LikelyWithin, AnswersAsTheChanceDoesRightUpToTheEdge)
{
    for (const double limit : {0.3, 10.0, 16.09344, 30.0, 48.2803, 250.0}) {
        const LikelyWithin within(limit);
        std::vector<double> reads = {0, 1e-9, limit / 2, 2 * limit, 1e6};
        // The edge and the strikes' own rounding to a tenth around it.
        for (const double around : {limit, std::round(limit * 10) / 10}) {
            // Walks 200 neighbouring doubles up and 200 down from the edge itself, then takes
            // wider relative steps. The outer loop does the same around the limit rounded to a
            // tenth, such as 16.1 for 16.09344.
            double up = around, down = around;
            for (int k = 0; k < 200; ++k, up = std::nextafter(up, 1e9), down = std::nextafter(down, 0))
                reads.push_back(up), reads.push_back(down);
            for (const double off : {1e-9, 1e-7, 1e-5, 1e-3, 0.05})
                reads.push_back(around * (1 + off)), reads.push_back(around * (1 - off));
        }
        for (const double read : reads)
            ASSERT_EQ(within(read), ChanceWithin(read, limit) >= STRIKE_CHANCE) << read << " km against " << limit;
    }
}

// Every discharge lies on the same bearing, 200 degrees, so the distance between two of them is
// simply the difference of their kilometres.
Strike Discharge(int64_t t, float km, StrikeType type = StrikeType::NegativeCG)
{
    return {t, 200, km, type};
}

// The two answers pick differently among the same strikes. The warning takes the latest one likely
// within 10 km, that of 180 s read at 10 km, though those before it were nearer; the caution takes
// the nearest, 6 km. The noise at 4 km would win the second if it counted, and the strike at 40 km
// is there to be passed over by both.
TEST(StrikeThreat, TheNearestForCautionTheLatestWithinForWarning)
{
    StrikeThreat threat{WarningSettings{}};
    threat.Add(Discharge(T0, 9));
    threat.Add(Discharge(T0 + 60, 4, StrikeType::Noise));
    threat.Add(Discharge(T0 + 120, 6, StrikeType::NegativeIC));
    threat.Add(Discharge(T0 + 180, 10));
    threat.Add(Discharge(T0 + 240, 40));
    Threat t = threat.At(T0 + 300, false);
    EXPECT_EQ(t.warning.at, T0 + 180) << "read at 10 km: as likely within as not";
    EXPECT_EQ(t.caution.distanceKm, 6) << "noise is no lightning";
    EXPECT_EQ(t.nearestKm, 6);
    // At is not a plain query: it gave out the strike as a warning in the call before, so 30 s
    // later there is none left to give. The caution can be asked for again and again.
    EXPECT_EQ(threat.At(T0 + 330, false).warning.source, ThreatSource::None) << "each strike warns once, when it is new";
    EXPECT_EQ(threat.At(T0 + 330, false).caution.distanceKm, 6);
    // At 1950 s the half hour reaches back to 150 s, which drops the 9 km strike of 0 s and the 6
    // km one of 120 s and leaves the one at 10 km.
    t = threat.At(T0 + 30 * MIN + 150, false);
    EXPECT_EQ(t.nearestKm, 10) << "the strikes of the last 30 minutes only";
    t = threat.At(T0 + 60 * MIN, false);
    EXPECT_EQ(t.caution.source, ThreatSource::None);
    // A negative distance means that no strike is left to measure.
    EXPECT_LT(t.nearestKm, 0);
}

// A strike cautions for the clear time after it fell, whatever the lead time.
TEST(StrikeThreat, TheNearestIsKeptForTheClearTime)
{
    const struct {
        int64_t leadMinutes, clearMinutes;
    } cases[] = {{10, 40}, {50, 20}};
    // The lead time is shorter than the clear time in one case and longer in the other, so a
    // strike kept for the lead time, or for the longer of the two, fails in at least one of them.
    for (const auto& c : cases) {
        WarningSettings settings;
        settings.leadSeconds = c.leadMinutes * MIN, settings.clearSeconds = c.clearMinutes * MIN;
        StrikeThreat threat{settings};
        threat.Add(Discharge(T0, 20));
        for (int64_t minute = 1; minute <= 60; ++minute) {
            const Threat t = threat.At(T0 + minute * MIN, false);
            // The end is exclusive: a strike exactly as old as the clear time is already dropped,
            // the moment at which the all clear falls due.
            const bool kept = minute < c.clearMinutes;
            EXPECT_EQ(t.caution.source, kept ? ThreatSource::Strike : ThreatSource::None)
                << "lead " << c.leadMinutes << " min, clear " << c.clearMinutes << " min, at minute " << minute;
            EXPECT_EQ(t.nearestKm, kept ? 20 : -1) << minute;
        }
    }
}

// A cloud flash read within the warning distance with no other discharge
// within FLASH_COMPANY_KM lately cautions; company before or after it warns
// (after: from when the flash fell); a ground stroke warns alone, and so
// does any flash near while a warning is in force.
TEST(StrikeThreat, ALoneCloudFlashCautionsAndInCompanyWarns)
{
    struct Case {
        const char* what;
        std::vector<Strike> strikes;
        int64_t warnsAt; // 0: none warns
        bool inForce = false;
    };
    // All lie on one bearing, so strikes read at 18 and 6 km are 12 km apart, near enough for
    // company, while 25 and 6 km are 19 km apart and are not. In time, 5 minutes between them
    // still count and 11 do not. The strikes at 15 km and beyond are too far to warn themselves;
    // they only vouch for the flash at 6 km. Where the company comes later, the warning is
    // expected at T0, when the flash fell, not at T0 + 4 minutes.
    const Case cases[] = {
        {"a lone flash", {Discharge(T0, 6, StrikeType::NegativeIC)}, 0},
        {"a lone ground stroke", {Discharge(T0, 6)}, T0},
        {"a flash after one 18 km off", {Discharge(T0, 18, StrikeType::PositiveIC), Discharge(T0 + 5 * MIN, 6, StrikeType::NegativeIC)}, T0 + 5 * MIN},
        {"a flash long after one", {Discharge(T0, 18), Discharge(T0 + 11 * MIN, 6, StrikeType::NegativeIC)}, 0},
        {"a flash after one 25 km off", {Discharge(T0, 25), Discharge(T0 + 5 * MIN, 6, StrikeType::NegativeIC)}, 0},
        {"a flash, then one 15 km off", {Discharge(T0, 6, StrikeType::NegativeIC), Discharge(T0 + 4 * MIN, 15, StrikeType::NegativeIC)}, T0},
        {"a flash, then one too late", {Discharge(T0, 6, StrikeType::NegativeIC), Discharge(T0 + 11 * MIN, 15)}, 0},
        {"a lone flash in a warning in force", {Discharge(T0, 6, StrikeType::NegativeIC)}, T0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StrikeThreat threat{WarningSettings{}};
        int64_t warnedAt = 0;
        for (const Strike& s : c.strikes) {
            threat.Add(s);
            // Asked right after each strike, at the strike's own time, as a warning is given out
            // only once. A later answer without one leaves warnedAt as it was.
            const Threat t = threat.At(s.time, c.inForce);
            if (t.warning.source == ThreatSource::Strike) warnedAt = t.warning.at;
            EXPECT_EQ(t.caution.source, ThreatSource::Strike) << "every one cautions";
        }
        EXPECT_EQ(warnedAt, c.warnsAt);
    }
}

// A cell that by default strikes often enough to warn and last struck at T0. Places are km east
// and north of the station, velocities km/h. The covariances hold squared sigmas, alike in both
// directions and without correlation, so a sigma of 2 km is stored as 4. A zero velocity makes it
// a standing cell.
CellView Cell(int id, Vec2 position, Vec2 velocity, double sigmaKm = 2, double speedSigma = 5)
{
    CellView c{};
    c.id = id;
    c.strikes = 100;
    c.last = T0;
    c.ratePerMinute = 3;
    c.positionAt = T0;
    c.position = position;
    c.positionCov = {sigmaKm * sigmaKm, 0, sigmaKm * sigmaKm};
    c.velocity = velocity;
    c.velocityCov = {speedSigma * speedSigma, 0, speedSigma * speedSigma};
    c.moving = Length(velocity) > 0;
    return c;
}

// The soonest minute of the forecast is the first at which the chance reaches
// CELL_CHANCE (a standing cell's STANDING_CELL_CHANCE), asked minute by
// minute, for cells of every kind around the edge.
TEST(CellThreat, ExpectsACellAtTheFirstMinuteItsChanceReachesTheThreshold)
{
    const WarningSettings settings;
    // The seed is fixed, so a failing cell comes up again under the same number n on the next run.
    std::mt19937 random(5);
    std::uniform_real_distribution<double> place(-60, 60), speed(-70, 70), sigma(0.3, 12);
    int expected = 0;
    for (int n = 0; n < 3000; ++n) {
        CellView cell = Cell(1, {place(random), place(random)}, {speed(random), speed(random)}, sigma(random),
                             sigma(random));
        // Every fourth cell counts as standing whatever velocity it was dealt, so that the other
        // threshold is tried as well.
        cell.moving = n % 4 != 0;
        int64_t at = -1;
        // The plain search to compare with: from now to the end of the lead time, both included,
        // in the forecast's own steps, stopping at the first time the chance reaches the
        // threshold. CellThreat must name that very time, not one near it.
        for (int64_t t = T0; t <= T0 + settings.leadSeconds && at < 0; t += CELL_FORECAST_STEP_SECONDS)
            if (CellChanceWithin(cell, t, settings.warningKm) >= (cell.moving ? CELL_CHANCE : STANDING_CELL_CHANCE))
                at = t;
        const Threat threat = CellThreat({cell}, T0, settings);
        ASSERT_EQ(threat.caution.source, at < 0 ? ThreatSource::None : ThreatSource::Cell) << n;
        if (at >= 0) {
            ASSERT_EQ(threat.caution.at, at) << n;
        }
        // Counts only cells expected later than now. Those already near at T0 would be found
        // without any search, and the test would prove little if they were nearly all.
        expected += at > T0 ? 1 : 0;
    }
    EXPECT_GT(expected, 100) << "cells expected later than now";
}

// The cell that made the threat is gone when seen moving away beyond the
// reach of the warning distance, nothing within it lately, nothing else near.
// Cloud flashes read at that bearing and distance, 20 s apart, from 9 minutes before T0.
std::vector<Strike> ReadsAt(float bearingDeg, float km, int count)
{
    std::vector<Strike> reads;
    for (int i = 0; i < count; ++i) reads.push_back({T0 - 9 * MIN + i * 20, bearingDeg, km, StrikeType::NegativeIC});
    return reads;
}

// Twenty-seven cloud flashes read at 12 km, the last 20 s before T0, and one ground stroke at 9
// km. The stroke falls 110 s before T0, between the flashes at 120 and 100 s, so it is sorted into
// its place before the strikes are added in turn.
std::vector<Strike> LostTrack()
{
    std::vector<Strike> reads = ReadsAt(90, 12, 27);
    reads.push_back({T0 - 2 * MIN + 10, 90, 9, StrikeType::NegativeCG});
    std::sort(reads.begin(), reads.end(), [](const Strike& a, const Strike& b) { return a.time < b.time; });
    return reads;
}

TEST(GoneThreat, TheCellThatMadeItMovingAwayBeyondAndNothingElseNear)
{
    const WarningSettings settings;
    // CellIdOf joins the day and the cell's number on that day. The reasons carry the number
    // alone, hence the 1 in latest and in the answer expected below.
    const int maker = CellIdOf(20000, 1), other = CellIdOf(20000, 2);
    const CellView away = Cell(maker, {20, 0}, {40, 0}, 1, 3);
    struct Case {
        const char* what;
        std::vector<CellView> cells;
        std::vector<Strike> strikes; // before T0
        bool gone;
        std::vector<CellView> before = {}; // seen at T0 - 2 and T0 - 1 min; empty: cells
    };
    // Still on its way out, but its last strike is 20 minutes old at T0, and it is 18 or more at
    // the earlier minutes.
    CellView quietAway = away;
    quietAway.last = T0 - 20 * MIN;
    // Each case changes one thing about a cell 20 km east going away at 40 km/h. Some spoil its
    // own going: too near, turned back, standing, or a speed sigma of 40 km/h as large as the
    // speed. Others add a second cell: one 35 km off at 40 km/h comes 20 km nearer in half an hour
    // and holds the warning, one whose track never comes nearer than 30 km does not. The rest add
    // strikes, which the cell's scatter must explain by bearing, distance and number.
    const Case cases[] = {
        {"moving away at 20 km", {away}, {}, true},
        {"moving away at 14 km", {Cell(maker, {14, 0}, {40, 0}, 1, 3)}, {}, true},
        {"moving away at 10.5 km", {Cell(maker, {10.5, 0}, {40, 0}, 1, 3)}, {}, false},
        {"moving away at 20 km, but standing a minute before", {away}, {}, false, {Cell(maker, {20, 0}, {0, 0}, 1, 3)}},
        {"coming in at 20 km", {Cell(maker, {20, 0}, {-40, 0}, 1, 3)}, {}, false},
        {"seen going, now coming back", {Cell(maker, {20, 0}, {-40, 0}, 1, 3)}, {}, false, {away}},
        {"standing at 20 km", {Cell(maker, {20, 0}, {0, 0}, 1, 3)}, {}, false},
        {"its track too loose to tell", {Cell(maker, {20, 0}, {40, 0}, 1, 40)}, {}, false},
        {"only quiet, never seen going while it struck", {quietAway}, {}, false},
        {"another standing 17 km off", {away, Cell(other, {0, -17}, {0, 0}, 1, 3)}, {}, false},
        {"another moving away too", {away, Cell(other, {-20, 0}, {-40, 0}, 1, 3)}, {}, true},
        // Another on a track that comes within reach in the clear time; one that passes 30 km off; one standing 30 km off.
        {"another coming in from 35 km", {away, Cell(other, {0, -35}, {0, 40}, 1, 3)}, {}, false},
        {"another passing 30 km off", {away, Cell(other, {-30, -30}, {40, 0}, 1, 3)}, {}, true},
        {"another standing 30 km off", {away, Cell(other, {0, -30}, {0, 0}, 1, 3)}, {}, true},
        {"a strike within 10 km 5 min ago", {away}, {Discharge(T0 - 5 * MIN, 4)}, false},
        {"a strike within 10 km 12 min ago", {away}, {Discharge(T0 - 12 * MIN, 4)}, true},
        {"its own strike read at 9 km", {away}, {{T0 - 2 * MIN, 90, 9, StrikeType::NegativeCG}}, true},
        // Gone at 14 km, but within its own lightning's reach: a strike read near may be it.
        {"its own strike read at 9 km, it 14 km off", {Cell(maker, {14, 0}, {40, 0}, 1, 3)},
         {{T0 - 2 * MIN, 90, 9, StrikeType::NegativeCG}}, false},
        // At its 3 a minute, 20 km off, about 3 of 10 minutes' strikes are read within 10 km by the scatter.
        {"its own read at 9 km more often than its rate gives", {away}, ReadsAt(90, 9, 12), false},
        {"a strike read at 7 km where it lies", {away}, {{T0 - 2 * MIN, 90, 7, StrikeType::NegativeCG}}, false},
        // Its strikes read 12 km off, nearer than it all the while: the track has lost it, and the 9 km one may be it.
        {"its own read at 9 km, its others all nearer than its track", {away}, LostTrack(), false},
        {"a strike 15 km off no cell explains", {away}, {{T0 - 2 * MIN, 270, 15, StrikeType::NegativeCG}}, false},
        // 45 km off, the scatter of its distance reaches 15 km only at over two sigmas: a storm near, not its own.
        {"moving away at 45 km", {Cell(maker, {45, 0}, {40, 0}, 1, 3)}, {}, true},
        {"a flash read 15 km off that only the far tail of one 45 km off explains", {Cell(maker, {45, 0}, {40, 0}, 1, 3)},
         {{T0 - 2 * MIN, 90, 15, StrikeType::NegativeIC}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GoneThreat gone(settings);
        // Names cell 1 as the last to have held the warning, so it is the one that must be seen
        // going; any other cell only has to stay out of reach.
        const ThreatReason latest{ThreatSource::Cell, T0 - MIN, 90, 19, 1};
        // All strikes go in before the first minute is asked, as each of them fell before T0 and
        // the earlier minutes are judged too.
        for (const Strike& s : c.strikes) gone.Add(s);
        // Seen gone only where seen so at each minute for GONE_STEADY_SECONDS.
        for (const int64_t t : {T0 - 2 * MIN, T0 - MIN}) gone.Minute(c.before.empty() ? c.cells : c.before, latest, 0, t);
        const ThreatReason reason = gone.Minute(c.cells, latest, 0, T0);
        EXPECT_EQ(reason.source == ThreatSource::Gone, c.gone);
        if (c.gone) {
            EXPECT_EQ(reason.cell, 1);
            EXPECT_NEAR(reason.bearingDeg, 90, 1);
            // In every case that ends as gone the maker comes first in the list, so its own
            // position gives the distance expected.
            EXPECT_NEAR(reason.distanceKm, DistanceOf(c.cells.front().position), 0.5);
        }
    }
}

// The scatter of a cell going away holds no warning in force, and does not
// bring back the one it ended early in the clear time after; a discharge it
// does not explain, or one after another all clear, warns.
TEST(GoneThreat, TheScatterOfTheCellThatWentBringsNoWarningBack)
{
    const WarningSettings settings;
    GoneThreat gone(settings);
    // One minute is enough to show the cell on its way out, 20 km east. Without this call there
    // would be no cell whose scatter could explain a strike. What it answers is not needed here.
    gone.Minute({Cell(CellIdOf(20000, 1), {20, 0}, {40, 0}, 1, 3)}, {}, 0, T0);
    // Both strikes are read at 9 km; only the bearing differs. The first lies in the direction of
    // the cell, the second opposite to it, where the cell's scatter cannot put it.
    const ThreatReason near{ThreatSource::Strike, T0, 90, 9, 0};
    const ThreatReason elsewhere{ThreatSource::Strike, T0, 270, 9, 0};
    Warning inForce;
    inForce.state = WarningState::Countdown;
    Warning clearedEarly;
    clearedEarly.clearedAt = T0 - 5 * MIN;
    clearedEarly.clearedBy = {ThreatSource::Gone, T0 - 5 * MIN, 90, 17, 1, T0 - 15 * MIN};
    // The cell that went is number 1. An all clear credited to number 2, or one that was waited
    // out in full and so names nobody, gives its scatter no excuse.
    Warning byAnother = clearedEarly;
    byAnother.clearedBy.cell = 2;
    Warning clearedFull = clearedEarly;
    clearedFull.clearedBy = {};
    EXPECT_TRUE(gone.OnlyScatter(near, inForce, T0));
    EXPECT_FALSE(gone.OnlyScatter(elsewhere, inForce, T0));
    EXPECT_TRUE(gone.OnlyScatter(near, clearedEarly, T0));
    EXPECT_FALSE(gone.OnlyScatter(elsewhere, clearedEarly, T0));
    EXPECT_FALSE(gone.OnlyScatter(near, byAnother, T0));
    EXPECT_FALSE(gone.OnlyScatter(near, clearedFull, T0));
    // Exactly the clear time after the early all clear the excuse has already run out, so the same
    // strike would warn again.
    EXPECT_FALSE(gone.OnlyScatter(near, clearedEarly, clearedEarly.clearedAt + settings.clearSeconds))
        << "past the clear time since";
}

// EdgeBandOf is given a test and two points, one where it holds and one where it fails, and must
// enclose the turn between them in a band narrower than 1e-6. Outside the band the answer then
// follows from the side alone, without asking the test; the checks step off both ends to confirm
// it.
TEST(EdgeBand, LiesAroundWhereATestTurnsAndAnswersAsItOutside)
{
    struct Case {
        double edge, holdsAt, failsAt;
    };
    for (const Case c : {Case{10, 0, 1000}, Case{-1.6448536, 10, -10}, Case{0.3, 0, 30}, Case{1e-3, 1, -1}}) {
        // The order of the two points sets the direction: with 0 and 1000 the test is v <= 10,
        // with 10 and -10 it is v >= -1.6448536. Both directions have to work.
        const auto test = [&](double v) { return c.holdsAt < c.failsAt ? v <= c.edge : v >= c.edge; };
        const EdgeBand band = EdgeBandOf(test, c.holdsAt, c.failsAt);
        EXPECT_LT(band.low, c.edge);
        EXPECT_GT(band.high, c.edge);
        EXPECT_LT(band.high - band.low, 1e-6) << c.edge;
        for (const double off : {1e-6, 1e-3, 1.0}) {
            EXPECT_EQ(test(band.low - off), c.holdsAt < c.failsAt) << c.edge;
            EXPECT_EQ(test(band.high + off), c.holdsAt > c.failsAt) << c.edge;
        }
    }
}

// The distances are worked out from the tuning constants, so a change of these moves the cells
// along with the expected answers. At 60 km/h a cell covers a kilometre a minute, which is why
// seconds over 60 can be added to the reach as km. The first cell is put midway between the
// warning's time and the lead time, the second at half the warning's time, both well clear of the
// limits.
TEST(CellThreat, ACellOnItsWayInCautionsThenWarnsAndOnePassingByDoesNot)
{
    const WarningSettings settings;
    const double reach = settings.warningKm + CELL_REACH_KM;
    // West of the station at 60 km/h, a kilometre a minute: in the lead time, and within the warning's.
    const double cautionFrom = reach + (CELL_WARNING_SECONDS + settings.leadSeconds) / 2 / 60.0;
    const double warningFrom = reach + CELL_WARNING_SECONDS / 2 / 60.0;
    struct Case {
        const char* what;
        CellView cell;
        ThreatSource caution, warning;
        double comesFromKm; // west of the station at 60 km/h; negative: it does not come
    };
    const Case cases[] = {
        {"coming in, later than the warning's time", Cell(1, {-cautionFrom, 0}, {60, 0}, 1, 2), ThreatSource::Cell,
         ThreatSource::None, cautionFrom},
        {"coming in soon", Cell(2, {-warningFrom, 0}, {60, 0}, 1, 2), ThreatSource::Cell, ThreatSource::Cell,
         warningFrom},
        {"passing 25 km north", Cell(3, {-20, 25}, {60, 0}), ThreatSource::None, ThreatSource::None, -1},
        {"moving off", Cell(4, {22, 0}, {40, 0}), ThreatSource::None, ThreatSource::None, -1},
        {"standing at 12 km", Cell(5, {0, 12}, {0, 0}), ThreatSource::Cell, ThreatSource::Cell, -1},
        {"standing at 25 km", Cell(6, {0, 25}, {0, 0}), ThreatSource::None, ThreatSource::None, -1},
        {"coming in, later than the lead time", Cell(7, {-reach - 40, 0}, {60, 0}, 1, 2), ThreatSource::None,
         ThreatSource::None, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Threat t = CellThreat({c.cell}, T0, settings);
        EXPECT_EQ(t.caution.source, c.caution);
        EXPECT_EQ(t.warning.source, c.warning);
        // Cells that stand still, pass by or come too late have no arrival to check; for them only
        // the sources count.
        if (c.caution == ThreatSource::Cell) {
            EXPECT_EQ(t.caution.cell, c.cell.id);
        }
        if (c.comesFromKm > 0) {
            // The track's uncertainty brings it forward a little, never later.
            const double minutes = (c.comesFromKm - reach) / 60 * 60;
            // A minute late is allowed for the steps of the forecast, and up to four minutes early
            // for the sigmas of 1 km and 2 km/h.
            EXPECT_LE((t.caution.at - T0) / 60.0, minutes + 1);
            EXPECT_GE((t.caution.at - T0) / 60.0, minutes - 4);
        }
    }
}

// Both cells follow the same track from 38 km west and differ only in their sigmas. The wider
// spread puts part of the chance ahead of the track, so the threshold is reached sooner.
TEST(CellThreat, AnUncertainTrackWarnsEarlierAndAnEndedCellNotAtAll)
{
    const WarningSettings settings;
    const CellView sure = Cell(1, {-38, 0}, {60, 0}, 1, 2);
    const CellView unsure = Cell(2, {-38, 0}, {60, 0}, 6, 25);
    const int64_t sureAt = CellThreat({sure}, T0, settings).caution.at;
    const int64_t unsureAt = CellThreat({unsure}, T0, settings).caution.at;
    EXPECT_LT(unsureAt, sureAt) << "it may come sooner than the track says";
    CellView ended = sure;
    ended.ended = true;
    EXPECT_EQ(CellThreat({ended}, T0, settings).caution.source, ThreatSource::None);
    // Of two, the sooner one is named.
    const Threat both = CellThreat({sure, Cell(3, {0, -25}, {0, 60})}, T0, settings);
    // Cell 3 starts 25 km south at the same speed, 13 km nearer than the other, and so comes first
    // although it stands second in the list.
    EXPECT_EQ(both.caution.cell, 3);
}

// The first cell is 5 km beyond the reach, five minutes out, and must warn by itself. The weak and
// the quiet one are copies with a single field changed, half the rate needed or a last strike a
// minute too old, so that field alone can be what takes the warning from them. Their caution
// stays.
TEST(CellThreat, OnlyACellStrikingAsAThreatWarnsTheOthersCaution)
{
    const WarningSettings settings;
    const CellView striking = Cell(1, {-CELL_REACH_KM - settings.warningKm - 5, 0}, {60, 0}, 1, 2);
    ASSERT_EQ(CellThreat({striking}, T0, settings).warning.source, ThreatSource::Cell);
    CellView weak = striking;
    weak.ratePerMinute = CELL_WARNING_RATE_PER_MINUTE / 2;
    CellView quiet = striking;
    quiet.last = T0 - CELL_QUIET_SECONDS - 60;
    for (const CellView& cell : {weak, quiet}) {
        const Threat t = CellThreat({cell}, T0, settings);
        EXPECT_EQ(t.warning.source, ThreatSource::None);
        EXPECT_EQ(t.caution.source, ThreatSource::Cell);
    }
    // A weak cell sooner than a striking one: the caution names it, the warning the other.
    CellView sooner = weak;
    sooner.id = 2;
    sooner.position = {-CELL_REACH_KM - settings.warningKm - 2, 0};
    // The two reasons are chosen separately, so one threat may name two cells: the weak one, 2 km
    // from the reach, for the caution and the striking one, 5 km from it, for the warning.
    const Threat both = CellThreat({striking, sooner}, T0, settings);
    EXPECT_EQ(both.caution.cell, 2);
    EXPECT_EQ(both.warning.cell, 1);
}

// The cell comes from 60 km at a kilometre a minute and needs 45 minutes to the reach of the 10 km
// warning, which is beyond the lead time. A warning distance of 27 km brings the reach 17 km
// nearer to it, leaving 28 minutes: within the lead time, but still too long for a warning.
TEST(CellThreat, FollowsTheWarningDistanceAndLeadTime)
{
    WarningSettings settings;
    const CellView cell = Cell(1, {-60, 0}, {60, 0}, 1, 2);
    EXPECT_EQ(CellThreat({cell}, T0, settings).caution.source, ThreatSource::None) << "45 min away";
    settings.warningKm = 27;
    EXPECT_EQ(CellThreat({cell}, T0, settings).warning.source, ThreatSource::None);
    EXPECT_EQ(CellThreat({cell}, T0, settings).caution.source, ThreatSource::Cell);
    settings.warningKm = 10;
    settings.leadSeconds = 10 * MIN;
    EXPECT_EQ(CellThreat({cell}, T0, settings).caution.source, ThreatSource::None);
}

} // namespace

#include "report/figures/warning_text.h"

namespace {

// Compares whole sentences, so a changed word, space or rounding fails here. The helper sets only
// what the banner needs: latest is what the all clear is counted from, the threat is what is
// expected or near now. The special cases are copies altered field by field.
TEST(WarningBanner, SaysTheStateItsReasonAndTimesInWords)
{
    const int64_t at1731 = T0 + 31 * MIN; // 17:31
    const ThreatReason strike{ThreatSource::Strike, at1731, 225, 7, 0};
    const ThreatReason cell{ThreatSource::Cell, T0 + 52 * MIN, 270, 24, 2};
    auto figures = [&](WarningState state, ThreatReason latest, int64_t now, Threat threat = {}) {
        WarningFigures f;
        f.shown = true;
        f.now = now;
        f.state.state = state;
        f.state.latest = latest;
        f.threat = threat;
        return f;
    };
    // Raised by a cell's forecast, then struck within: the strike, while it holds the warning.
    WarningFigures raisedByCellStruckSince = figures(WarningState::Warning, strike, at1731 + MIN, Warns(cell));
    raisedByCellStruckSince.state.reason = cell;
    raisedByCellStruckSince.state.lastStrike = strike;
    // Eleven minutes after the strike its hold of ten is over and the cell's forecast alone keeps
    // the warning up. The banner must then name the cell again and count from the forecast's
    // moment: 17:42 and 30 minutes is 18:12.
    WarningFigures strikeNoLongerHolds = raisedByCellStruckSince;
    strikeNoLongerHolds.now = at1731 + WARNING_HOLD_SECONDS + MIN;
    strikeNoLongerHolds.state.latest = {ThreatSource::Cell, strikeNoLongerHolds.now, 270, 12, 2};
    WarningFigures cleared = figures(WarningState::Clear, {}, T0 + 70 * MIN);
    cleared.state.clearedAt = T0 + 65 * MIN;
    // Cleared early: cell 3 seen moving away at 18 km NE at 17:49, its last strike within 10 km at 17:35.
    WarningFigures clearedEarly = figures(WarningState::Clear, {}, T0 + 70 * MIN);
    clearedEarly.state.clearedAt = T0 + 49 * MIN;
    // The banner's "14 min ago" is counted at the all clear, 17:35 to 17:49, and not at 18:10 when
    // the page is written. The sentence therefore stays the same as time goes on.
    clearedEarly.state.clearedBy = {ThreatSource::Gone, T0 + 49 * MIN, 45, 18, 3, T0 + 35 * MIN};
    WarningFigures cautionAfterEarly = clearedEarly;
    cautionAfterEarly.state.state = WarningState::Caution;
    // This caution begins at the very moment the warning ended early, so the banner also says why
    // it ended. In cautionLater it begins eleven minutes after, and the old all clear is left out.
    cautionAfterEarly.state.since = T0 + 49 * MIN;
    cautionAfterEarly.threat = Cautions({ThreatSource::Strike, T0 + 47 * MIN, 50, 19, 0});
    WarningFigures cautionLater = cautionAfterEarly;
    cautionLater.state.since = T0 + 60 * MIN;
    struct Case {
        WarningFigures figures;
        bool miles;
        const char* text;
    };
    // The times follow from a clear time of 30 minutes: lightning at 17:31 gives 18:01, which at
    // 17:49 is 12 minutes away, and a cell forecast last at 17:38 gives 18:08. The miles are
    // converted and then rounded: 22 km is 14 mi, 18 km is 11, the 10 km limit 6 and the 30 km one
    // 19.
    const Case cases[] = {
        {figures(WarningState::Warning, strike, at1731, Warns(strike)), false,
         "Warning: go indoors now. Lightning 7 km SW at 17:31. Stay in until 18:01 at the earliest."},
        {figures(WarningState::Countdown, strike, T0 + 49 * MIN), false,
         "Stay indoors until 18:01, in 12 min, if nothing strikes within 10 km. Last lightning 7 km SW at 17:31."},
        {figures(WarningState::Warning, {ThreatSource::Cell, T0 + 38 * MIN, 270, 24, 2}, T0 + 38 * MIN, Warns(cell)),
         false, "Warning: go indoors now. Cell 2 expected within 10 km at about 17:52, in 14 min. Stay in until 18:08 "
                "at the earliest."},
        {figures(WarningState::Countdown, {ThreatSource::Cell, T0 + 40 * MIN, 270, 24, 2}, T0 + 45 * MIN), false,
         "Stay indoors until 18:10, in 25 min, if nothing strikes within 10 km. Cell 2 last forecast within 10 km at "
         "17:40."},
        {raisedByCellStruckSince, false,
         "Warning: go indoors now. Lightning 7 km SW at 17:31. Stay in until 18:01 at the earliest."},
        {strikeNoLongerHolds, false,
         "Warning: go indoors now. Cell 2 expected within 10 km at about 17:52, in 10 min. Stay in until 18:12 at the "
         "earliest."},
        {figures(WarningState::Caution, {}, T0 + 38 * MIN, Cautions(cell)), false,
         "Caution: cell 2 expected within 10 km at about 17:52, in 14 min; watch for the next update."},
        {figures(WarningState::Caution, {}, T0 + 41 * MIN, Cautions({ThreatSource::Strike, T0 + 40 * MIN, 315, 22, 0})),
         true, "Caution: a storm 14 mi NW; watch for the next update."},
        {cleared, false, "All clear since 18:05: you may go out."},
        {clearedEarly, false,
         "All clear since 17:49: you may go out. Cell 3 moving away NE, 18 km, last strike within 10 km 14 min ago."},
        {clearedEarly, true,
         "All clear since 17:49: you may go out. Cell 3 moving away NE, 11 mi, last strike within 6 mi 14 min ago."},
        {cautionAfterEarly, false,
         "Caution: a storm 19 km NE; watch for the next update. All clear since 17:49: cell 3 moving away NE, 18 km, "
         "last strike within 10 km 14 min ago."},
        {cautionLater, false, "Caution: a storm 19 km NE; watch for the next update."},
        {figures(WarningState::Clear, {}, T0), true, "All clear: no lightning within 19 mi."},
    };
    for (const Case& c : cases) EXPECT_EQ(WarningBanner(c.figures, Units{c.miles}), c.text);
}

// Worded at a moment the reader's day is not, or after a cell's forecast has passed.
TEST(WarningBanner, DatesTimesOfAnotherDayAndSaysWhenACellIsLate)
{
    const ThreatReason strike{ThreatSource::Strike, T0 + 31 * MIN, 225, 7, 0};
    const ThreatReason cell{ThreatSource::Cell, T0 + 52 * MIN, 270, 24, 2};
    auto figures = [&](WarningState state, int64_t now, Threat threat, int64_t today) {
        WarningFigures f;
        f.shown = true;
        f.now = now;
        f.today = today;
        f.state.state = state;
        f.state.latest = strike;
        f.threat = threat;
        return f;
    };
    // Both are midnights: T0 is 17:00, so 17 hours back is the start of its day. With the day
    // after as the reader's today, every clock time in the sentence must carry its date.
    const int64_t sameDay = T0 - 17 * 3600, nextDay = sameDay + 86400;
    // The cell is due at 17:52. At that very minute the "in N min" is dropped, and eight minutes
    // later the wording turns to "not yet within 10 km", instead of naming a time gone by as if it
    // were still ahead.
    const struct {
        WarningFigures figures;
        const char* text;
    } cases[] = {
        {figures(WarningState::Warning, T0 + 31 * MIN, Warns(strike), sameDay),
         "Warning: go indoors now. Lightning 7 km SW at 17:31. Stay in until 18:01 at the earliest."},
        {figures(WarningState::Warning, T0 + 31 * MIN, Warns(strike), nextDay),
         "Warning: go indoors now. Lightning 7 km SW at 2024-10-04 17:31. Stay in until 2024-10-04 18:01 at the "
         "earliest."},
        {figures(WarningState::Countdown, T0 + 49 * MIN, {}, nextDay),
         "Stay indoors until 2024-10-04 18:01, in 12 min, if nothing strikes within 10 km. Last lightning 7 km SW "
         "at 2024-10-04 17:31."},
        {figures(WarningState::Caution, T0 + 52 * MIN, Cautions(cell), sameDay),
         "Caution: cell 2 expected within 10 km at about 17:52; watch for the next update."},
        {figures(WarningState::Caution, T0 + 60 * MIN, Cautions(cell), sameDay),
         "Caution: cell 2 expected at 17:52, not yet within 10 km; watch for the next update."},
        {figures(WarningState::Caution, T0 + 60 * MIN, Cautions(cell), nextDay),
         "Caution: cell 2 expected at 2024-10-04 17:52, not yet within 10 km; watch for the next update."},
    };
    for (const auto& c : cases) EXPECT_EQ(WarningBanner(c.figures, Units{}), c.text);
}

// A watch writes the page again when the banner changes with no new strike.
TEST(WarningBanner, ChangesByTheClockAtTheCountdownItsMinutesAndTheAllClear)
{
    // Half a minute past the minute on purpose: the changes expected below must fall 30 s past as
    // well, counted from the strike and not from the clock's full minutes.
    const ThreatReason strike{ThreatSource::Strike, T0 + 10 * MIN + 30, 225, 7, 0}; // 17:10:30
    auto figures = [&](WarningState state, int64_t now) {
        WarningFigures f;
        f.now = now;
        f.state.state = state;
        f.state.latest = f.state.lastStrike = strike;
        return f;
    };
    // The all clear is due at 17:40:30. At 17:20:30 there are 20 minutes left, so the text changes
    // a minute later; at 17:39:40 there are 50 s left, still worded as 1 minute, and the next
    // change is the all clear itself. A warning changes when its ten-minute hold ends, at
    // 17:20:30. INT64_MAX says that the clock alone changes nothing.
    const struct {
        WarningState state;
        int64_t now, changesAt;
    } cases[] = {
        {WarningState::Warning, T0 + 12 * MIN, T0 + 20 * MIN + 30},   // the countdown, ten minutes on
        {WarningState::Countdown, T0 + 20 * MIN + 30, T0 + 21 * MIN + 30}, // "in 20 min" to "in 19 min"
        {WarningState::Countdown, T0 + 39 * MIN + 40, T0 + 40 * MIN + 30}, // "in 1 min" to the all clear
        {WarningState::Clear, T0 + 41 * MIN, INT64_MAX},
        {WarningState::Caution, T0 + 41 * MIN, INT64_MAX},
    };
    for (const auto& c : cases) EXPECT_EQ(BannerChangesAt(figures(c.state, c.now)), c.changesAt) << c.now - T0;
}

// The tab's title: the state first, in capitals while people must stay in,
// what to look at next, then whose page it is.
TEST(WarningTitle, TellsTheStateInAFewWords)
{
    // Not a whole number, to show the rounding: 6.4 km is titled 6 km, and as 3.98 miles it is
    // titled 4 mi.
    const ThreatReason strike{ThreatSource::Strike, T0 + 31 * MIN, 225, 6.4, 0};
    const ThreatReason cell{ThreatSource::Cell, T0 + 52 * MIN, 270, 24, 2};
    auto figures = [&](WarningState state, ThreatReason latest, int64_t now, Threat threat = {}) {
        WarningFigures f;
        f.shown = true;
        f.now = now;
        f.state.state = state;
        f.state.latest = f.state.lastStrike = latest;
        f.threat = threat;
        return f;
    };
    // The all clear is due at 18:01. The minutes left are rounded up: 11 and a half are titled 12,
    // and a single second is still 1, so the title does not say 0 while people must stay in. A
    // cell is named by its number instead of its distance.
    const struct {
        WarningFigures figures;
        bool miles;
        const char* title;
    } cases[] = {
        {figures(WarningState::Warning, strike, T0 + 31 * MIN, Warns(strike)), false, "WARNING 6 km - Corvane"},
        {figures(WarningState::Warning, strike, T0 + 31 * MIN, Warns(strike)), true, "WARNING 4 mi - Corvane"},
        {figures(WarningState::Warning, cell, T0 + 38 * MIN, Warns(cell)), false, "WARNING cell 2 - Corvane"},
        {figures(WarningState::Countdown, strike, T0 + 49 * MIN + 30), false, "STAY IN 12 min - Corvane"},
        {figures(WarningState::Countdown, strike, T0 + 60 * MIN + 59), false, "STAY IN 1 min - Corvane"},
        {figures(WarningState::Caution, {}, T0 + 41 * MIN, Cautions({ThreatSource::Strike, T0 + 40 * MIN, 315, 22, 0})),
         false, "Caution 22 km - Corvane"},
        {figures(WarningState::Caution, {}, T0 + 38 * MIN, Cautions(cell)), false, "Caution cell 2 - Corvane"},
        {figures(WarningState::Clear, {}, T0 + 90 * MIN), false, "All clear - Corvane"},
    };
    for (const auto& c : cases) EXPECT_EQ(WarningTitle(c.figures, Units{c.miles}), c.title);
}

} // namespace

#include "report/program/launch.h"

namespace {

// One ConsoleWarning sees all the steps, as it has to remember whether a warning was already in
// force. A countdown that goes back to Warning at minute 50 is still the same warning and stays
// silent; after the caution of minute 95 the one at minute 100 is new and sounds.
TEST(ConsoleWarning, TitlesEachReportAndSoundsOnceAWarningBegins)
{
    const ThreatReason strike{ThreatSource::Strike, T0 + 31 * MIN, 225, 7, 0};
    auto figures = [&](WarningState state, int64_t now) {
        WarningFigures f;
        f.shown = true;
        f.now = now;
        f.state.state = state;
        f.state.latest = f.state.lastStrike = strike;
        return f;
    };
    struct Step {
        WarningState state;
        int64_t minute;
        bool sound;
    };
    const Step steps[] = {
        {WarningState::Clear, 20, false},     {WarningState::Warning, 31, true},  {WarningState::Warning, 35, false},
        {WarningState::Countdown, 45, false}, {WarningState::Warning, 50, false}, {WarningState::Countdown, 60, false},
        {WarningState::Caution, 95, false},   {WarningState::Warning, 100, true},
    };
    ConsoleWarning console(Units{});
    for (const Step& step : steps) {
        SCOPED_TRACE(step.minute);
        const WarningFigures f = figures(step.state, T0 + step.minute * MIN);
        const ConsoleShow show = console.Next(f);
        EXPECT_EQ(show.sound, step.sound);
        EXPECT_EQ(show.title, "Corvane: " + WarningBanner(f, Units{}));
    }
    // The loop compares the title with WarningBanner's own answer; here it is spelled out once, so
    // that a fault shared by both would show.
    EXPECT_EQ(console.Next(figures(WarningState::Warning, T0 + 101 * MIN)).title,
              "Corvane: Warning: go indoors now. Lightning 7 km SW at 17:31. Stay in until 18:01 at the earliest.");
}

} // namespace

#ifdef _WIN32
#include <windows.h>

namespace {

TEST(ConsoleWarning, TheTitleReachesTheConsole)
{
    // With its output piped (Wine's, at least) the test has no console to title:
    // it takes one of its own, as Explorer gives the program.
    char before[512] = {};
    // No title can be read where there is no console. The order matters: a process can be attached
    // to one console at most, so it has to let go of any it has before it can take a new one, and
    // each step runs only if the one before succeeded.
    const bool ownConsole = ::GetConsoleTitleA(before, sizeof before) == 0 && ::FreeConsole() && ::AllocConsole();
    ShowOnConsole({"Corvane: Warning: strike 7 km SW at 17:31.", false});
    char title[512] = {};
    ASSERT_GT(::GetConsoleTitleA(title, sizeof title), 0u) << "no console to title";
    EXPECT_STREQ(title, "Corvane: Warning: strike 7 km SW at 17:31.");
    // Leaves things as they were found: a console taken for the test is given up, and one that was
    // there before gets its old title back.
    if (ownConsole)
        ::FreeConsole();
    else
        ::SetConsoleTitleA(before);
}

} // namespace
#endif
