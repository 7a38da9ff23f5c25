#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "log/csv_reader.h"
#include "report/figures/cells.h"
#include "report/program/session.h"
#include "report/stream/cell_threat.h"
#include "report/stream/stream_parts.h"
#include "report/stream/stream_start.h"
#include "report/stream/stream.h"
#include "report/figures/warning_text.h"
#include "seeded_storms.h"
#include "tools/gate_feed/season.h"

namespace {

std::vector<Strike> SeasonStrikes(uint32_t seed, int days)
{
    SeasonOptions options;
    options.seed = seed;
    options.days = days;
    std::vector<Strike> strikes;
    for (const SeasonStrike& s : MakeSeason(options).strikes)
        strikes.push_back(StrikeFromEvent(DecodeRecord(s.record, 0), false));
    return strikes;
}

const WarningPeriod& PeriodAt(const std::vector<WarningPeriod>& periods, int64_t t)
{
    size_t i = 0;
    while (i + 1 < periods.size() && periods[i + 1].start <= t) ++i;
    return periods[i];
}

TEST(Stream, TheStateAtAMomentIsThatOfTheLogUpToThen)
{
    const WarningSettings settings;
    const std::vector<Strike> strikes = SeasonStrikes(5, 2);
    Stream whole(settings);
    for (const Strike& s : strikes) whole.Feed(s);
    whole.Tick(strikes.back().time);
    const std::vector<WarningPeriod>& periods = whole.Periods();
    ASSERT_GT(periods.size(), 10u);

    // Every state at some moments, at whole minutes and at strikes near enough to warn.
    std::vector<int64_t> moments;
    for (const WarningPeriod& p : periods) {
        moments.push_back(p.start);
        moments.push_back((p.start + p.end) / 2 / 60 * 60);
    }
    int states[4] = {};
    for (size_t k = 0; k < moments.size(); k += 3) {
        const int64_t t = moments[k];
        if (t <= strikes.front().time + 60) continue;
        Stream stream(settings);
        for (size_t i = 0; i < strikes.size() && strikes[i].time <= t; ++i) stream.Feed(strikes[i]);
        stream.Tick(t);
        const WarningFigures upToThen = stream.Figures(t - 3600, t);
        const WarningPeriod& expected = PeriodAt(periods, t);
        ASSERT_EQ(upToThen.state.state, expected.state) << t;
        EXPECT_EQ(upToThen.state.since, expected.start) << t;
        ++states[static_cast<int>(expected.state)];
    }
    for (int count : states) EXPECT_GT(count, 0) << "every state is tried";
}

TEST(Stream, PeriodsFollowOneAnotherAndWarnAtTheStrike)
{
    const WarningSettings settings;
    const int64_t t0 = 20000 * 86400LL + 12 * 3600;
    Stream stream(settings);
    stream.Feed({t0, 90, 40, StrikeType::NegativeIC});
    stream.Feed({t0 + 600, 90, 25, StrikeType::NegativeCG});
    stream.Feed({t0 + 1234, 90, 7, StrikeType::NegativeCG});
    stream.Tick(t0 + 4 * 3600);
    const std::vector<WarningPeriod>& p = stream.Periods();
    ASSERT_EQ(p.size(), 5u);
    const WarningState states[] = {WarningState::Clear, WarningState::Caution, WarningState::Warning,
                                   WarningState::Countdown, WarningState::Clear};
    for (size_t i = 0; i < p.size(); ++i) {
        EXPECT_EQ(p[i].state, states[i]) << i;
        if (i > 0) {
            EXPECT_EQ(p[i].start, p[i - 1].end);
        }
    }
    EXPECT_EQ(p[2].start, t0 + 1234) << "a near strike warns when it falls";
    EXPECT_EQ(p[2].reason.distanceKm, 7);
    EXPECT_EQ(p[3].start, t0 + 1860) << "the first minute 10 min after counts down";
    EXPECT_EQ(p[4].start, t0 + 1234 + settings.clearSeconds);
    EXPECT_EQ(stream.Now().clearedAt, t0 + 1234 + settings.clearSeconds);
}

TEST(Stream, ALoneFlashWarnsWhenItsCompanyFallsNotAtTheNextMinute)
{
    // A cloud flash 6 km off cautions alone; another read 12 km off a few
    // minutes later, between whole minutes, is its company: the warning is in
    // force at that flash.
    const WarningSettings settings;
    const int64_t t0 = 20000 * 86400LL + 12 * 3600 + 10;
    Stream stream(settings);
    stream.Feed({t0, 90, 6, StrikeType::NegativeIC});
    EXPECT_EQ(stream.Now().state, WarningState::Caution);
    stream.Feed({t0 + 4 * 60 + 25, 90, 12, StrikeType::NegativeIC});
    EXPECT_EQ(stream.Now().state, WarningState::Warning);
    EXPECT_EQ(stream.Now().warnedSince, t0 + 4 * 60 + 25);
    EXPECT_EQ(stream.Now().latest.at, t0) << "counted from the flash";
}

// Where no warning is in force and the 30-minute rule would still be (a lone
// flash within the distance cautioned), a ground strike read just beyond the
// distance warns when it falls; one farther, a cloud flash there, one after
// the rule's clear time, or one before nothing fell within, does not; nor
// does one hold a warning's countdown.
TEST(Stream, AGroundStrikeJustBeyondWarnsWhereTheThirtyMinuteRuleStillWould)
{
    struct Case {
        const char* what;
        Strike first;
        int64_t afterMinutes;
        float km;
        StrikeType type;
        WarningState state;
    };
    const int64_t t0 = 20000 * 86400LL + 12 * 3600 + 10;
    const Strike loneFlash{t0, 90, 6, StrikeType::NegativeIC};
    const Case cases[] = {
        {"12 km after a lone flash", loneFlash, 15, 12, StrikeType::NegativeCG, WarningState::Warning},
        {"13 km", loneFlash, 15, 13, StrikeType::NegativeCG, WarningState::Caution},
        {"a cloud flash 12 km off", loneFlash, 15, 12, StrikeType::PositiveIC, WarningState::Caution},
        {"past the rule's clear time", loneFlash, 31, 12, StrikeType::NegativeCG, WarningState::Clear},
        {"nothing within before", {t0, 90, 25, StrikeType::NegativeIC}, 15, 12, StrikeType::NegativeCG, WarningState::Caution},
        {"in a countdown", {t0, 90, 7, StrikeType::NegativeCG}, 15, 12, StrikeType::PositiveCG, WarningState::Countdown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stream stream{WarningSettings{}};
        stream.Feed(c.first);
        const int64_t at = t0 + c.afterMinutes * 60 + 25;
        stream.Feed({at, 90, c.km, c.type});
        EXPECT_EQ(stream.Now().state, c.state);
        if (c.state == WarningState::Warning) {
            EXPECT_EQ(stream.Now().warnedSince, at) << "when it falls";
        }
        if (c.state == WarningState::Countdown) {
            EXPECT_EQ(stream.Now().latest.at, t0);
        }
    }
}

TEST(Stream, TheBannerGivesThePresentReasonThePeriodItsStart)
{
    // A strong cell heading straight in from 60 km west at 50 km/h: its
    // forecast warns first, then its own strikes fall within the distance.
    const StormCase storm{"in from the west", 150, {{0, 150, {-60, 0}, {50, 0}, 4}}, 0.2};
    const SeededStorm seeded = GenerateStorm(storm, 3);
    const WarningSettings settings;
    Stream stream(settings);
    bool sawStrike = false;
    for (const Strike& s : seeded.strikes) {
        stream.Feed(s);
        if (s.type == StrikeType::Noise || s.distanceKm > 8 || !stream.Now().InForce()) continue;
        const WarningFigures now = stream.Figures(s.time - 3600, s.time);
        const ThreatReason reason = PresentReason(now);
        EXPECT_EQ(reason.source, ThreatSource::Strike);
        EXPECT_EQ(reason.at, s.time);
        EXPECT_EQ(WarningBanner(now, Units{}).rfind("Warning: go indoors now. Lightning ", 0), 0u) << WarningBanner(now, Units{});
        sawStrike = true;
        break;
    }
    ASSERT_TRUE(sawStrike);
    const std::vector<WarningPeriod>& periods = stream.Periods();
    const auto warned = std::find_if(periods.begin(), periods.end(),
                                     [](const WarningPeriod& p) { return p.state == WarningState::Warning; });
    ASSERT_NE(warned, periods.end());
    EXPECT_EQ(warned->reason.source, ThreatSource::Cell) << "the periods keep what raised them";
}

// A cell on its way in says more than its strikes within the caution
// distance: while it is forecast in, the caution is the cell's.
TEST(Stream, ACellOnItsWayInOutranksAStrikesCaution)
{
    // In from 70 km west at 50 km/h, striking as it comes: its strikes within
    // 50 km caution while its forecast within the hour does too.
    const StormCase storm{"in from the west", 90, {{0, 90, {-70, 0}, {50, 0}, 4}}, 0};
    const SeededStorm seeded = GenerateStorm(storm, 3);
    WarningSettings settings;
    settings.cautionKm = 50, settings.leadSeconds = 60 * 60;
    Stream stream(settings);
    StrikeThreat strikes(settings);
    size_t next = 0;
    int both = 0;
    for (int64_t t = seeded.start + 60; t <= seeded.strikes.back().time; t += 60) {
        for (; next < seeded.strikes.size() && seeded.strikes[next].time <= t; ++next) {
            stream.Feed(seeded.strikes[next]);
            strikes.Add(seeded.strikes[next]);
        }
        stream.Tick(t);
        const Threat cells = CellThreat(stream.Places(t), t, settings);
        const bool strikeCautions = strikes.At(t, false).caution.source == ThreatSource::Strike;
        if (cells.caution.source != ThreatSource::Cell) continue;
        EXPECT_EQ(stream.ThreatNow().caution.source, ThreatSource::Cell) << "at minute " << (t - seeded.start) / 60;
        both += strikeCautions ? 1 : 0;
    }
    EXPECT_GT(both, 5) << "minutes when both caution";
}

} // namespace

namespace {

std::vector<std::tuple<int64_t, int, double, int64_t>> Briefs(const ReportFigures& f)
{
    std::vector<std::tuple<int64_t, int, double, int64_t>> briefs;
    for (const DayCells& day : f.days)
        for (const DayCells::Brief& cell : day.cells) briefs.emplace_back(day.day, cell.number, cell.closestKm, cell.closestAt);
    return briefs;
}

bool SamePeriods(const std::vector<WarningPeriod>& a, const std::vector<WarningPeriod>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const WarningPeriod& x, const WarningPeriod& y) {
        return x.start == y.start && x.end == y.end && x.state == y.state;
    });
}

// The figures of one stream from the report's stream start up to now, of a
// report whose figures are given (their span, counts and bins).
ReportFigures OneStream(const std::vector<Strike>& strikes, ReportFigures f, int64_t now)
{
    Stream whole{WarningSettings{}};
    for (const Strike& s : strikes)
        if (s.time >= StreamStartFor(f.from) && s.time <= now) whole.Feed(s);
    whole.AdvanceTo(f.now);
    f.cells.clear();
    f.days.clear();
    DescribeCells(whole.Cells(f.now), f);
    whole.Tick(now);
    f.warning = whole.Figures(f.from, std::max(f.to, now));
    return f;
}

void ExpectTheSame(const ReportFigures& parts, const ReportFigures& one)
{
    EXPECT_EQ(Briefs(parts), Briefs(one));
    ASSERT_EQ(parts.cells.size(), one.cells.size());
    for (size_t i = 0; i < one.cells.size(); ++i) EXPECT_EQ(parts.cells[i].number, one.cells[i].number);
    EXPECT_TRUE(SamePeriods(parts.warning.periods, one.warning.periods));
    EXPECT_GT(one.warning.periods.size(), 100u);
}

// A report of many days streams them in parts side by side; each part's
// warm-up before its first day must leave it reporting those days as the one
// stream from the start would: the same cells under the same numbers, the
// same warnings. So must a report whose now (--now) is days before the newest strike.
TEST(StreamParts, ReportWhatTheWholeStreamReports)
{
    // Two seasons, and two with weeks of no strike at all between storms
    // (the second's last part starts in them).
    const auto apart = [](int firstDays, int lastDays) {
        std::vector<Strike> strikes = SeasonStrikes(9, firstDays);
        for (Strike s : SeasonStrikes(10, lastDays)) strikes.push_back((s.time += (firstDays + 20) * 86400, s));
        return strikes;
    };
    for (const std::vector<Strike>& strikes : {SeasonStrikes(7, 45), SeasonStrikes(8, 45), apart(20, 20), apart(40, 3)}) {
        Session session{SessionSettings{}};
        session.Feed(strikes);
        ReportFigures parts;
        std::string error;
        ASSERT_TRUE(session.Figures(strikes.back().time, parts, error)) << error;
        ASSERT_GT(parts.days.size(), 30u);
        ExpectTheSame(parts, OneStream(strikes, parts, parts.now));

        SessionSettings earlier;
        earlier.span.now = {true, true, strikes.back().time - 5 * 86400};
        Session before(earlier);
        before.Feed(strikes);
        ASSERT_TRUE(before.Figures(strikes.back().time, earlier.span.now.seconds, parts, error)) << error;
        ExpectTheSame(parts, OneStream(strikes, parts, earlier.span.now.seconds));
    }
}

} // namespace

namespace {

// The cells as a report shows them: where each is, and its trail.
void ExpectTheSameCells(const ReportFigures& resumed, const ReportFigures& one)
{
    ASSERT_EQ(resumed.cells.size(), one.cells.size());
    for (size_t i = 0; i < one.cells.size(); ++i) {
        const CellTrack &a = resumed.cells[i], &b = one.cells[i];
        EXPECT_EQ(a.number, b.number);
        EXPECT_EQ(a.strikes, b.strikes);
        EXPECT_EQ(a.eastKm, b.eastKm);
        EXPECT_EQ(a.northKmh, b.northKmh);
        ASSERT_EQ(a.trail.size(), b.trail.size()) << "cell " << b.number;
        for (size_t k = 0; k < b.trail.size(); ++k) EXPECT_EQ(a.trail[k].distanceKm, b.trail[k].distanceKm);
    }
}

// Checkpoints are the one way to resume the stream: a day of strikes that
// comes in days late under --watch (a log filled in out of turn) resumes
// from the copy at its part's start, and a span that ends days before the
// newest strike from the copy before its end; each reports what one stream
// from the start reports, the trails of the cells shown too.
TEST(Checkpoints, ALateDayAndASpanThatEndsEarlyReportWhatOneStreamReports)
{
    const std::vector<Strike> strikes = SeasonStrikes(7, 45);
    const int64_t lateDay = DayStart(strikes.back().time) - DAY_SECONDS;
    std::vector<Strike> inTurn, late;
    for (const Strike& s : strikes) (DayStart(s.time) == lateDay ? late : inTurn).push_back(s);
    ASSERT_FALSE(late.empty());
    SessionSettings watched;
    watched.watched = true;
    Session session(watched);
    session.Feed(inTurn);
    session.Feed(late);
    ReportFigures f;
    std::string error;
    ASSERT_TRUE(session.Figures(strikes.back().time, f, error)) << error;
    ASSERT_GT(f.days.size(), 30u);
    const ReportFigures one = OneStream(strikes, f, f.now);
    ExpectTheSame(f, one);
    ExpectTheSameCells(f, one);

    // Early: in the thick of a storm five days before the newest strike.
    Stream probe{WarningSettings{}};
    int64_t early = 0;
    for (size_t i = 0; i < strikes.size() && early == 0; ++i) {
        probe.Feed(strikes[i]);
        if (strikes[i].time >= strikes.back().time - 5 * DAY_SECONDS && probe.Places(strikes[i].time).size() >= 2)
            early = strikes[i].time;
    }
    SessionSettings ending;
    ending.span.now = {true, true, early};
    Session before(ending);
    before.Feed(strikes);
    ASSERT_TRUE(before.Figures(strikes.back().time, early, f, error)) << error;
    const ReportFigures oneEarly = OneStream(strikes, f, early);
    ASSERT_FALSE(oneEarly.cells.empty());
    ExpectTheSameCells(f, oneEarly);
}

// Which copy a resume starts from: the newest made at or before the first
// strike to stream again, and none made before the strikes kept begin (they
// may have been dropped) nor after a late strike; of the parts' starts only
// the newest wanted is kept.
TEST(Checkpoints, AResumeStartsFromTheNewestCopyThatHoldsEveryStrikeSince)
{
    const Stream fresh{WarningSettings{}};
    Checkpoints kept;
    kept.KeepPartStartsUpTo(500);
    for (int64_t at : {100, 300, 600}) kept.KeepPartStart({at, fresh});
    kept.KeepPartStart({200, fresh}); // older than the one kept
    kept.KeepRecent(400, fresh);
    struct Case {
        int64_t t, since, expected; // -1: none
    };
    for (const Case& c : std::vector<Case>{{350, 0, 300}, {300, 0, 300}, {299, 0, -1}, {450, 0, 400}, {450, 350, 400},
                                           {350, 301, -1}}) {
        const Checkpoint* resume = kept.ResumeFor(c.t, c.since);
        EXPECT_EQ(resume ? resume->at : -1, c.expected) << "for " << c.t << " since " << c.since;
    }
    kept.DropAfter(350);
    const Checkpoint* resume = kept.ResumeFor(450, 0);
    EXPECT_EQ(resume ? resume->at : -1, 300) << "a strike at 350 came too late for the copy at 400";
}

// A cell lost shortly before a part's first midnight is still shown, trail
// and all, by a report as of a little after it, which resumes from the copy
// made there.
TEST(Checkpoints, ACellLostJustBeforeAPartKeepsItsTrailInASpanThatEndsJustAfter)
{
    const int64_t day = (1782000000LL / (STREAM_PART_DAYS * 86400) + 1) * STREAM_PART_DAYS * 86400;
    const SeededStorm seeded = GenerateStorm(StormTable()[0], 3);
    std::vector<Strike> strikes{{day - 40 * 3600, 90, 100, StrikeType::NegativeCG}};
    for (Strike s : seeded.strikes) strikes.push_back((s.time += day - 2 * 3600 - seeded.strikes.back().time, s));
    // Lone strikes far off: the one before the midnight has the cell lost by then.
    for (int64_t t : {day - 5 * 60, day + 10 * 60}) strikes.push_back({t, 90, 100, StrikeType::NegativeCG});
    strikes.push_back({day + 30 * 3600, 90, 100, StrikeType::NegativeCG});
    SessionSettings ending;
    ending.span.now = {true, true, day + 20 * 60};
    Session session(ending);
    session.Feed(strikes);
    ReportFigures f;
    std::string error;
    ASSERT_TRUE(session.Figures(strikes.back().time, ending.span.now.seconds, f, error)) << error;
    const ReportFigures one = OneStream(strikes, f, ending.span.now.seconds);
    ASSERT_FALSE(one.cells.empty());
    ASSERT_GT(one.cells.front().trail.size(), 1u);
    ExpectTheSameCells(f, one);
}

} // namespace

namespace {

// Two cells crossing just before a part's first day: one track loses its
// cell, which is lost, and reacquired after that midnight. The part before
// reported it as lost; the part after must not start from there.
TEST(StreamParts, ACellLostBeforeItsPartAndReacquiredAfterIsReportedAsTheWholeStreamDoes)
{
    const StormCase& storm = *std::find_if(StormTable().begin(), StormTable().end(),
                                           [](const StormCase& s) { return std::string(s.name) == "Cross45deg0min"; });
    const int64_t day = (1782000000LL / (STREAM_PART_DAYS * 86400) + 1) * STREAM_PART_DAYS * 86400;
    const SeededStorm seeded = GenerateStorm(storm, 4);
    std::vector<Strike> strikes{{day - 40 * 3600, 90, 100, StrikeType::NegativeCG}};
    for (Strike s : seeded.strikes) strikes.push_back((s.time += day - 100 * 60 - seeded.start, s));
    strikes.push_back({day + 30 * 3600, 90, 100, StrikeType::NegativeCG});

    Session session{SessionSettings{}};
    session.Feed(strikes);
    ReportFigures parts;
    std::string error;
    ASSERT_TRUE(session.Figures(strikes.back().time, parts, error)) << error;
    const ReportFigures one = OneStream(strikes, parts, parts.now);
    ASSERT_EQ(Briefs(one).size(), 2u);
    EXPECT_EQ(Briefs(parts), Briefs(one));
}

// The parts are there to share the stream over the cores: each resumed from
// its warm-up's checkpoint at its first day goes on from where the part
// before came to. (A part that did not would be streamed again from the part
// before: the same figures, at the cost of one stream.)
TEST(StreamParts, OnASeasonWithStormsEveryFewDaysEachPartGoesOnFromThePartBefore)
{
    for (uint32_t seed : {7u, 8u}) {
        const std::vector<Strike> strikes = SeasonStrikes(seed, 45);
        PackedStrikes packed;
        for (const Strike& s : strikes) packed.push_back(s);
        const WarningSettings settings;
        Checkpoints none;
        StreamParts parts(packed, 0, packed.size(), settings, none);
        ASSERT_GT(parts.Count(), 1u) << "a season of 45 days is streamed in parts";
        parts.Start();
        Checkpoint last = parts.LastStart();
        for (size_t i = packed.FirstAtOrAfter(last.at); i < packed.size(); ++i) last.stream.Feed(packed[i]);
        EXPECT_TRUE(parts.Finish(last.stream)) << "seed " << seed;
    }
}

} // namespace
