/*
 * Checks how strikes are summed up into bins, a rate and a closest strike, how a storm cell is put
 * into words, and how command-line options become a span of time, a report's now and warning
 * settings. The options tests go through one helper, which parses the arguments and checks in
 * passing whether that should have worked; the spans are then resolved against a log's first and
 * newest strike. Times are offsets from one fixed noon, so expected values can be read as clock
 * times. The tests share no changing state and need no order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/program/options.h"
#include "report/figures/summary.h"
#include "report/figures/wording.h"

namespace {

constexpr int64_t NOON = 1780660800; // 2026-06-05 12:00:00 of the logs' clock

TEST(Summary, CountsBinsRateAndTheClosestStrike)
{
    // Seconds 299 and 300 stand on either side of a bin's edge, nothing falls in 600 to 899, and
    // the noise at 0 km would be the nearest strike if it counted.
    const std::vector<Strike> strikes = {
        {NOON, 10, 30, StrikeType::PositiveCG},        {NOON + 60, 20, 12, StrikeType::NegativeCG},
        {NOON + 299, 30, 12, StrikeType::NegativeIC},  {NOON + 300, 40, 50, StrikeType::PositiveIC},
        {NOON + 360, 0, 0, StrikeType::Noise},         {NOON + 1199, 50, 8, StrikeType::NegativeCG},
    };
    // Both ends belong to the span: NOON to NOON + 1199 is 1200 seconds, which makes four bins of
    // 300 and the 20 minutes the rate divides by.
    const ReportFigures f = Summarise(strikes, NOON, NOON + 1199);
    EXPECT_EQ(f.binSeconds, 300);
    ASSERT_EQ(f.bins.size(), 4u);
    EXPECT_EQ(f.bins[0].counts.Discharges(), 3);
    EXPECT_FLOAT_EQ(f.bins[0].nearestKm, 12);
    EXPECT_EQ(f.bins[1].counts.noise, 1);
    EXPECT_FLOAT_EQ(f.bins[1].nearestKm, 50) << "noise has no place";
    EXPECT_LT(f.bins[2].nearestKm, 0) << "an empty bin has no nearest strike";
    EXPECT_EQ(f.counts.discharges[static_cast<int>(StrikeType::NegativeCG)], 2);
    EXPECT_EQ(f.counts.noise, 1);
    EXPECT_DOUBLE_EQ(f.dischargesPerMinute, 5.0 / 20);
    EXPECT_TRUE(f.hasClosest);
    EXPECT_EQ(f.closest.time, NOON + 1199);
    EXPECT_EQ(f.now, NOON + 1199);
}

TEST(Summary, TheBinGrowsWithTheSpan)
{
    // Up to 8 hours the sizes give 24 bins or fewer: 7200 / 300 is just 24, one second more takes
    // 600, 5 h / 900 is 20 and 8 h / 1800 is 16. Thirty days get bins of an hour, 720 of them.
    const struct {
        int64_t span, bin;
    } cases[] = {{3600, 300}, {7200, 300}, {7201, 600}, {5 * 3600, 900}, {8 * 3600, 1800}, {30 * 86400, 3600}};
    for (const auto& c : cases) EXPECT_EQ(BinSecondsFor(c.span), c.bin) << c.span;
}

TEST(Wording, HowSureACellIs)
{
    CellTrack cell{};
    // The text rounds to whole numbers; 250 s is 4.2 min and becomes 4 min.
    cell.distanceSigmaKm = 2.2, cell.speedSigmaKmh = 3.4, cell.closestSigmaKm = 1.2, cell.closestSigmaSeconds = 250;
    cell.trend = Trend::Approaching;
    EXPECT_EQ(SigmaText(cell, Units{}), "place 2 km, speed 3 km/h, closest 1 km and 4 min");
    // The speed and closest sigmas are still set, but a cell that stands still is given only the
    // doubt about its place.
    cell.trend = Trend::Stationary;
    EXPECT_EQ(SigmaText(cell, Units{}), "place 2 km");
}

TEST(Wording, TheCellSentence)
{
    CellTrack cell{};
    cell.number = 2;
    cell.bearingDeg = 292, cell.distanceKm = 24.4;
    cell.headingDeg = 112, cell.speedKmh = 38.2;
    cell.closestKm = 6.2, cell.closestAt = NOON + 5 * 3600 + 42 * 60;
    cell.last = NOON + 5 * 3600 + 19 * 60;
    cell.trend = Trend::Approaching;
    const int64_t now = NOON + 5 * 3600 + 19 * 60;
    EXPECT_EQ(CellSentence(cell, now, Units{}),
              "Cell 2: 24 km WNW, moving ESE at 38 km/h, closest 6 km at 17:42 (in 23 min)");
    // 24.4 km is 15.2 mi, 38.2 km/h is 23.7 mph and 6.2 km is 3.9 mi, each rounded to the nearest.
    EXPECT_EQ(CellSentence(cell, now, Units{true}),
              "Cell 2: 15 mi WNW, moving ESE at 24 mph, closest 4 mi at 17:42 (in 23 min)");
    cell.trend = Trend::Stationary;
    // Here now is 20 minutes past cell.last, and the sentence ends with the time last seen; above
    // the two were equal.
    EXPECT_EQ(CellSentence(cell, now + 20 * 60, Units{}), "Cell 2: 24 km WNW, stationary; last seen 17:19");
    EXPECT_EQ(FromNowText(-23 * 60), "23 min ago");
    EXPECT_EQ(FromNowText(2 * 3600 + 5 * 60), "in 2 h 5 min");
    EXPECT_EQ(FromNowText(-2 * 3600), "2 h ago");
    EXPECT_EQ(FromNowText(29), "now");
    EXPECT_EQ(CompassPoint(359), "N");
    // The sixteen points are 22.5 degrees wide, each centred on its direction, so N ends at 11.25
    // and 11.3 is already NNE. Below, -90 wraps round to 270.
    EXPECT_EQ(CompassPoint(11.3), "NNE");
    EXPECT_EQ(CompassPoint(-90), "W");
}

// Without error the parse must succeed; with it the parse must fail, and the message is handed
// back through it.
ReportOptions Parsed(std::vector<std::string> args, std::string* error = nullptr)
{
    ReportOptions options;
    std::string message;
    // EXPECT rather than ASSERT: gtest's fatal assertions return without a value, which does not
    // compile in a function that returns one.
    EXPECT_EQ(ParseReportOptions(args, options, message), error == nullptr) << message;
    if (error != nullptr) *error = message;
    return options;
}

TEST(Options, SpansFromLastFromAndTo)
{
    const std::vector<Strike> strikes = {{NOON - 86400, 0, 1, StrikeType::PositiveCG}, {NOON, 0, 1, StrikeType::PositiveCG}};
    struct Case {
        std::vector<std::string> args;
        int64_t from, to;
    };
    // A duration counts both ends, so 5400 s up to NOON start at NOON - 5399. A bare time is of
    // the newest strike's day, a date alone after --to means its last second, 23:59:59, and an end
    // not given is the log's first or newest strike.
    const Case cases[] = {
        {{"L.csv"}, NOON - 86400, NOON},
        {{"--last", "1h30m", "L.csv"}, NOON - 5400 + 1, NOON},
        {{"--from", "11:00", "L.csv"}, NOON - 3600, NOON},
        {{"--from", "2026-06-04T23:00", "--to", "2026-06-05 01:30:15", "L.csv"}, NOON - 13 * 3600, NOON - 10 * 3600 - 1800 + 15},
        {{"--to", "2026-06-04", "L.csv"}, NOON - 86400, NOON - 12 * 3600 - 1},
        // A bare time after --from is of --from's day, not the newest strike's.
        {{"--from", "2026-06-04 15:00", "--to", "18:00", "L.csv"}, NOON - 21 * 3600, NOON - 18 * 3600},
    };
    for (const Case& c : cases) {
        int64_t from = 0, to = 0;
        ResolveSpan(Parsed(c.args).span, strikes.front().time, strikes.back().time, from, to);
        EXPECT_EQ(from, c.from) << c.args[1];
        EXPECT_EQ(to, c.to) << c.args[1];
    }
}

// The moment a report is as of, by the clock and the newest strike (noon).
TEST(Options, TheReportsNowIsTheClocksUnderWatchAndAReplayOfOldLogsOnce)
{
    const int64_t day = 86400;
    // A --to in the past outweighs the clock: 11:00 gives NOON - 3600 whether the clock is ten
    // minutes or two days ahead.
    const struct {
        std::vector<std::string> args;
        int64_t clock;
        bool watched;
        int64_t now;
    } cases[] = {
        {{"L.csv"}, NOON + 600, false, NOON + 600},                  // the clock
        {{"L.csv"}, NOON - 600, false, NOON},                        // a clock behind the logs
        {{"L.csv"}, NOON + 2 * day, false, NOON},                    // a replay of old logs
        {{"L.csv"}, NOON + 2 * day, true, NOON + 2 * day},           // a watch follows the clock
        {{"L.csv"}, NOON - 600, true, NOON},                         // ... not behind the logs
        {{"--to", "11:00", "L.csv"}, NOON + 600, false, NOON - 3600}, // a past span: as of its end
        {{"--to", "11:00", "L.csv"}, NOON + 2 * day, false, NOON - 3600},
        {{"--now", "10:00", "L.csv"}, NOON + 600, false, NOON - 2 * 3600},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReportNow(Parsed(c.args).span, NOON, c.clock, c.watched), c.now) << c.args[0] << " " << c.clock;
}

TEST(Options, RefusesWhatItCannotMeanWithAMessage)
{
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--colour", "L.csv"}, "unknown option --colour"},
        {{"--last", "soon", "L.csv"}, "--last wants a duration"},
        {{"--from", "2026-02-30", "L.csv"}, "--from wants a time"},
        {{"--to", "25:00", "L.csv"}, "--to wants a time"},
        {{"--watch", "0", "L.csv"}, "--watch wants seconds"},
        {{"--out"}, "option --out needs a value"},
        {{"--last", "1h", "--from", "10:00", "L.csv"}, "--last and --from"},
        {{}, "no log given"},
        {{"--miles", "--json", "L.csv"}, "--json always gives kilometres"},
        {{"--strict=yes", "L.csv"}, "option --strict takes no value"},
        {{"--watch", "1", "--out", "-", "L.csv"}, "--watch writes a file again and again"},
        {{"--json", "--watch", "1", "L.csv"}, "--json with --watch writes the JSON file anew"},
    };
    for (const auto& c : cases) {
        std::string error;
        Parsed(c.args, &error);
        // Searching backwards from position 0 can match only at the start, so the message must
        // begin with the expected words and may go on after them.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    }
    // Help is accepted with no log named, which is refused otherwise.
    EXPECT_TRUE(Parsed({"--help"}).help);
    // After a bare -- an argument is an input even if it begins with dashes, as --b does.
    const ReportOptions o = Parsed({"--strict", "--json", "--out", "x.json", "a", "--", "--b"});
    EXPECT_TRUE(o.strict && o.json);
    EXPECT_EQ(o.out, "x.json");
    EXPECT_EQ(o.inputs, (std::vector<std::string>{"a", "--b"}));
    // --json alone is standard output; --out=FILE is --out FILE; - is standard output.
    EXPECT_EQ(Parsed({"--json", "a"}).out, STANDARD_OUTPUT);
    EXPECT_EQ(Parsed({"--out=r.html", "--last=2h", "a"}).out, "r.html");
    EXPECT_EQ(Parsed({"--out=r.html", "--last=2h", "a"}).span.lastSeconds, 7200);
    EXPECT_EQ(Parsed({"--out", "-", "a"}).out, STANDARD_OUTPUT);
    EXPECT_TRUE(WarningSettingsOf(Parsed({"a"})).earlyClear) << "the all clear sooner where it can tell";
    EXPECT_FALSE(WarningSettingsOf(Parsed({"--full-clear", "a"})).earlyClear);
}

} // namespace
