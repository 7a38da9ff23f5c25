// The one reader of the logs: only what was appended, a log that shrank or
// was replaced read anew, a half-written line waited for, logs outside the
// span by their name not opened; and the session that keeps only the span.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "report/reading/log_tail.h"
#include "report/program/session.h"
#include "report/program/watch.h"
#include "seeded_storms.h"
#include "work_dir.h"

namespace {

constexpr int64_t NOON = 1780660800; // 2026-06-05 12:00:00 of the logs' clock

std::string Line(int day, int hour, int minute, int second, double km = 25)
{
    char text[96];
    std::snprintf(text, sizeof text, "2026,06,%02d,%02d,%02d,%02d,\" -CG\",90.0,%.0f\r\n", day, hour, minute, second,
                  km);
    return text;
}

void Append(const std::string& file, const std::string& bytes)
{
    WriteFileBytes(file, ReadFileBytes(file) + bytes);
}

struct Poller {
    LogSet logs;
    std::vector<Strike> strikes;
    std::vector<BadLine> bad;
    bool restarted = false;
    explicit Poller(std::vector<std::string> inputs, bool takeUnended = false) : logs(std::move(inputs), takeUnended, false) {}
    // Every log wanted; what a look brings.
    size_t Look()
    {
        TailRead read;
        std::string error;
        EXPECT_TRUE(logs.Poll([](int64_t, std::optional<int64_t>) { return true; }, std::nullopt, read, error)) << error;
        restarted = read.restarted;
        bad = read.bad;
        strikes = read.strikes.Strikes();
        return strikes.size();
    }
};

TEST(LogTail, ReadsOnlyWhatWasAppendedAndWaitsForAHalfLine)
{
    TempWorkDir dir;
    WriteFileBytes("L20260605.csv", Line(5, 12, 0, 0) + Line(5, 12, 0, 1));
    Poller poller({"."});
    EXPECT_EQ(poller.Look(), 2u);
    EXPECT_EQ(poller.Look(), 0u) << "nothing new";
    const std::string next = Line(5, 12, 0, 2);
    Append("L20260605.csv", next.substr(0, 10));
    EXPECT_EQ(poller.Look(), 0u) << "a half-written line waits";
    EXPECT_TRUE(poller.bad.empty());
    Append("L20260605.csv", next.substr(10));
    ASSERT_EQ(poller.Look(), 1u);
    EXPECT_EQ(poller.strikes[0].time, NOON + 2);
    EXPECT_FALSE(poller.restarted);
}

TEST(LogTail, ALogThatShrankOrWasReplacedIsReadFromItsStart)
{
    TempWorkDir dir;
    WriteFileBytes("L20260605.csv", Line(5, 12, 0, 0) + Line(5, 12, 0, 1) + Line(5, 12, 0, 2));
    Poller poller({"L20260605.csv"});
    EXPECT_EQ(poller.Look(), 3u);
    WriteFileBytes("L20260605.csv", Line(5, 13, 0, 0));
    EXPECT_EQ(poller.Look(), 1u);
    EXPECT_TRUE(poller.restarted);
    // Another file under the same name, as long as the old one (written
    // later: a clock's tick may not part two writes), then a longer one.
    const auto written = std::filesystem::last_write_time("L20260605.csv");
    WriteFileBytes("L20260605.csv", Line(5, 15, 0, 0));
    std::filesystem::last_write_time("L20260605.csv", written + std::chrono::seconds(2));
    ASSERT_EQ(poller.Look(), 1u) << "rewritten to the same size";
    EXPECT_TRUE(poller.restarted);
    EXPECT_EQ(poller.strikes[0].time, NOON + 3 * 3600);
    WriteFileBytes("L20260605.csv", Line(5, 14, 0, 0) + Line(5, 14, 0, 1));
    EXPECT_EQ(poller.Look(), 2u);
    EXPECT_TRUE(poller.restarted);
    EXPECT_EQ(poller.strikes[0].time, NOON + 2 * 3600);
}

// A folder of more logs than are read together: every strike once, in the
// order of the names, at the first look and after a log was replaced.
TEST(LogTail, ManyLogsComeInTheOrderOfTheirNamesEachOnce)
{
    TempWorkDir dir;
    constexpr int DAYS = 30;
    const auto logName = [](int day) { return "L202606" + std::string(day < 10 ? "0" : "") + std::to_string(day) + ".csv"; };
    for (int day = 1; day <= DAYS; ++day) WriteFileBytes(logName(day), Line(day, 12, 0, 0, day) + Line(day, 12, 0, 1, day));
    Poller poller({"."});
    const auto expectEveryDayInOrder = [&](int linesOfDay5) {
        std::vector<float> seen, expected;
        for (const Strike& s : poller.strikes) seen.push_back(s.distanceKm);
        for (int day = 1; day <= DAYS; ++day)
            for (int k = 0; k < (day == 5 ? linesOfDay5 : 2); ++k) expected.push_back(static_cast<float>(day));
        EXPECT_EQ(seen, expected);
    };
    poller.Look();
    expectEveryDayInOrder(2);
    WriteFileBytes(logName(5), Line(5, 13, 0, 0, 5));
    poller.Look();
    EXPECT_TRUE(poller.restarted);
    expectEveryDayInOrder(1);
}

TEST(LogTail, BlankLinesAByteOrderMarkAndAnEmptyLogAreNoFaults)
{
    TempWorkDir dir;
    WriteFileBytes("L20260605.csv", "\xEF\xBB\xBF" + Line(5, 12, 0, 0) + "\r\n\n" + Line(5, 12, 0, 1));
    WriteFileBytes("L20260606.csv", "");
#ifdef _WIN32
    Poller poller({".", "./L20260605.csv", "l20260605.CSV"}); // any case names the same file here
#else
    Poller poller({".", "./L20260605.csv", "L20260605.csv"});
#endif
    EXPECT_EQ(poller.Look(), 2u) << "a log named three ways counts once";
    EXPECT_TRUE(poller.bad.empty());
    EXPECT_EQ(poller.logs.Files().size(), 2u);
}

TEST(LogTail, ImpossibleStrikesAndBadLinesAreNamedWithTheirField)
{
    TempWorkDir dir;
    const struct {
        std::string line;
        const char* why;
    } cases[] = {
        {Line(5, 99, 0, 0), "a strike that cannot be true (a time more than a day outside the log's day)"},
        {Line(5, 12, 0, 0, -5), "a strike that cannot be true (a negative distance)"},
        {"2026,06,05,12,00,00,\" -CG\",400.0,25\r\n", "a strike that cannot be true (a direction outside 0 to 360)"},
        {"2026,06,05,12,00,00,\" -CG\",-0.5,25\r\n", "a strike that cannot be true (a direction outside 0 to 360)"},
        {"2026,13,05,12,00,00,\" -CG\",90.0,25\r\n", "not a line of a Corvane log (the month is wrong)"},
        {"2026,06,05,12,0,00,\" -CG\",90.0,25\r\n", "not a line of a Corvane log (the minute is wrong)"},
        {"2026,06,05,12,00,00,\"-CG\",90.0,25\r\n", "not a line of a Corvane log (the type is wrong)"},
        {"2026,06,05,12,00,00,\" -CG\",90,25\r\n", "not a line of a Corvane log (the direction is wrong)"},
        {"2026,06,05,12,00,00,\" -CG\",90.0,25,\r\n", "not a line of a Corvane log (more after the distance)"},
    };
    std::string log = Line(5, 11, 0, 0);
    for (const auto& c : cases) log += c.line;
    WriteFileBytes("L20260605.csv", log);
    Poller poller({"L20260605.csv"}, true);
    EXPECT_EQ(poller.Look(), 1u);
    ASSERT_EQ(poller.bad.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(poller.bad[i].number, i + 2);
        EXPECT_EQ(poller.bad[i].why, cases[i].why) << cases[i].line;
        EXPECT_EQ(poller.bad[i].text + "\r\n", cases[i].line);
    }
    EXPECT_EQ(poller.bad[1].Message(),
              "L20260605.csv:3: a strike that cannot be true (a negative distance): \"2026,06,05,12,00,00,\" -CG\",90.0,-5\"");
}

TEST(LogTail, AFileWithNoCorvaneLineIsRefusedAndStrictRefusesAtTheFirstBadLine)
{
    TempWorkDir dir;
    WriteFileBytes("notes.csv", "not a log\r\nnor this\r\n");
    WriteFileBytes("L20260605.csv", Line(5, 12, 0, 0) + "bad\r\n" + Line(5, 12, 0, 1));
    TailRead read;
    std::string error;
    const auto all = [](int64_t, std::optional<int64_t>) { return true; };
    EXPECT_FALSE(LogSet({"notes.csv"}, true, false).Poll(all, std::nullopt, read, error));
    EXPECT_EQ(error.rfind("notes.csv: no line of a Corvane log in it", 0), 0u) << error;
    EXPECT_FALSE(LogSet({"L20260605.csv"}, true, true).Poll(all, std::nullopt, read, error));
    EXPECT_EQ(error, "L20260605.csv:2: not a line of a Corvane log (the year is wrong): \"bad\"");
}

TEST(LogTail, LogsDatedOutsideTheSpanAreNotOpened)
{
    TempWorkDir dir;
    for (int day = 1; day <= 5; ++day) WriteFileBytes("L2026060" + std::to_string(day) + ".csv", Line(day, 12, 0, 0));
    SessionSettings settings;
    settings.span.lastSeconds = 2 * 3600;
    Session session(settings);
    LogSet logs({"."}, true, false);
    TailRead read;
    std::string error;
    ASSERT_TRUE(logs.Poll([&](int64_t day, std::optional<int64_t> newest) { return session.Wanted(day, newest); },
                          session.Newest(), read, error))
        << error;
    // The newest log and the two days before it, where the stream that numbers its cells starts.
    std::vector<std::string> names;
    for (const std::string& file : logs.Files()) names.push_back(std::filesystem::path(file).filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{"L20260603.csv", "L20260604.csv", "L20260605.csv"}));
    session.Feed(read.strikes);
    ReportFigures figures;
    ASSERT_TRUE(session.Figures(*session.Newest(), figures, error)) << error;
    EXPECT_EQ(figures.strikes.size(), 1u);
}

TEST(Session, KeepsOnlyTheSpanAndCountsWhatWasLeftOut)
{
    SessionSettings settings;
    settings.span.lastSeconds = 600;
    Session session(settings);
    std::vector<Strike> strikes;
    for (int i = 0; i < 100; ++i) strikes.push_back({NOON + i * 60, 90, 20, StrikeType::NegativeCG});
    session.Feed({strikes.begin() + 50, strikes.end()});
    session.Feed({strikes.begin(), strikes.begin() + 50}); // older ones after: still in order
    session.Skip({BadLine{"L.csv", 3, "x", "why"}});
    ReportFigures f;
    std::string error;
    ASSERT_TRUE(session.Figures(*session.Newest(), f, error)) << error;
    EXPECT_EQ(f.strikes.size(), 10u);
    EXPECT_EQ(f.strikes.front().time, NOON + 90 * 60);
    EXPECT_EQ(f.skippedLines, 1);
    EXPECT_EQ(f.firstSkipped, (std::vector<std::string>{"L.csv:3: why: \"x\""}));
}

TEST(Session, ABackwardsSpanIsSaid)
{
    SessionSettings settings;
    std::string error;
    settings.span.from = {true, true, NOON + 3600};
    settings.span.to = {true, true, NOON};
    Session session(settings);
    session.Feed({{NOON, 90, 20, StrikeType::NegativeCG}});
    ReportFigures f;
    EXPECT_FALSE(session.Figures(NOON, f, error));
    EXPECT_EQ(error, "the span is backwards: it starts at 2026-06-05 13:00:00, after its end at 2026-06-05 12:00:00");
}

// A look writes the report when the logs gave something, when the last try
// failed (changed or not), and once a minute; otherwise it writes nothing.
// Lines that come late (a log filled in out of turn) are tracked as if they
// had come in turn: a few minutes late from a copy of the stream, long late
// from its start.
TEST(Session, LateStrikesUnderWatchGiveTheCellsOfOneRead)
{
    const SeededStorm seeded = GenerateStorm(StormTable()[0], 3);
    const std::vector<Strike>& all = seeded.strikes;
    SessionSettings settings;
    settings.watched = true;
    Session once(settings);
    once.Feed(all);
    auto cellsOf = [](const Session& session) {
        ReportFigures f;
        std::string error;
        EXPECT_TRUE(session.Figures(*session.Newest(), f, error)) << error;
        return f.cells;
    };
    const std::vector<CellTrack> expected = cellsOf(once);
    ASSERT_GE(expected.size(), 2u);
    for (int64_t late : {3 * 60, 40 * 60}) {
        SCOPED_TRACE(std::to_string(late / 60) + " minutes late");
        Session watched(settings);
        const int64_t lateFrom = all.back().time - 20 * 60, lateTo = lateFrom + late;
        std::vector<Strike> inTurn, behind;
        for (const Strike& s : all) (s.time >= lateFrom && s.time < lateTo ? behind : inTurn).push_back(s);
        // Minute by minute, the late strikes only after the rest.
        for (size_t i = 0; i < inTurn.size();) {
            std::vector<Strike> minute;
            for (const int64_t end = inTurn[i].time + 60; i < inTurn.size() && inTurn[i].time < end; ++i)
                minute.push_back(inTurn[i]);
            watched.Feed(minute);
        }
        watched.Feed(behind);
        const std::vector<CellTrack> cells = cellsOf(watched);
        ASSERT_EQ(cells.size(), expected.size());
        for (size_t k = 0; k < cells.size(); ++k) {
            EXPECT_EQ(cells[k].number, expected[k].number);
            EXPECT_EQ(cells[k].strikes, expected[k].strikes);
            EXPECT_EQ(cells[k].eastKm, expected[k].eastKm);
            EXPECT_EQ(cells[k].northKmh, expected[k].northKmh);
        }
    }
}

TEST(Watch, RewritesOnChangeAfterAFailureAndOnceAMinute)
{
    const int64_t minute = 29677680; // some minute of the computer's clock
    const struct {
        WatchState state;
        bool changed;
        int64_t now;
        bool rewrite;
    } cases[] = {
        {{true, -1}, false, minute * 60, true},           // the first look
        {{false, minute}, false, minute * 60 + 59, false}, // nothing new
        {{false, minute}, true, minute * 60 + 59, true},   // new lines
        {{true, minute}, false, minute * 60 + 30, true},   // the last try failed
        {{false, minute}, false, minute * 60 + 60, true},  // the next minute
    };
    for (const auto& c : cases) EXPECT_EQ(ShouldRewrite(c.state, c.changed, c.now), c.rewrite) << c.now;
}

// Written at 12:10:05 of the clock, its banner due to change at 12:10:30:
// written again then, not at the next minute, nor before.
TEST(Watch, RewritesWhenTheBannerIsDueToChange)
{
    const int64_t computer = 29677680 * 60, clock = NOON + 10 * 60 + 5;
    WatchTiming timing{GivenTime{}};
    EXPECT_TRUE(timing.Due(false, computer, clock)); // nothing written yet
    timing.Wrote(computer, clock, clock + 25);
    EXPECT_FALSE(timing.Due(false, computer + 1, clock + 24));
    EXPECT_TRUE(timing.Due(false, computer + 1, clock + 25));
    EXPECT_TRUE(timing.Due(true, computer + 1, clock + 1)); // a new line
    timing.Wrote(computer, clock, INT64_MAX);
    EXPECT_FALSE(timing.Due(false, computer + 30, clock + 30));
    EXPECT_TRUE(timing.Due(false, computer + 30, clock + 55)); // the clock's minute turned
    EXPECT_TRUE(timing.Failed(computer + 40));
    EXPECT_FALSE(timing.Failed(computer + 41)); // said once a minute
    EXPECT_TRUE(timing.Due(false, computer + 41, clock + 41));
}

} // namespace
