// The all clear before the clear time, through the whole stream: a cell seen
// moving away gives it, with its reason; a cell standing near, one only gone
// quiet, or another cell near keeps the full clear time.
#include <gtest/gtest.h>

#include <cmath>

#include "report/figures/warning_text.h"
#include "report/stream/stream.h"
#include "seeded_storms.h"

namespace {

struct Cleared {
    ThreatReason latest;  // the threat the last warning counted from
    Warning state;        // at the end
    WarningFigures figures;
};

Cleared StreamThrough(const StormCase& storm, uint32_t seed)
{
    const SeededStorm seeded = GenerateStorm(storm, seed);
    const WarningSettings settings;
    Stream stream(settings);
    Cleared out;
    for (const Strike& s : seeded.strikes) {
        stream.Feed(s);
        if (stream.Now().InForce()) out.latest = stream.Now().latest;
    }
    for (int64_t t = seeded.strikes.back().time; t < seeded.strikes.back().time + 2 * settings.clearSeconds; t += 60) {
        stream.Tick(t);
        if (stream.Now().InForce()) out.latest = stream.Now().latest;
    }
    out.state = stream.Now();
    out.figures = stream.Figures(out.state.clearedAt, out.state.clearedAt);
    return out;
}

TEST(EarlyClear, ACellSeenMovingAwayClearsSoonerAndSaysWhy)
{
    // Over the station from the west at 50 km/h, striking 4 a minute for two hours.
    const StormCase storm{"over and away", 150, {{0, 120, {-45, 2}, {50, 0}, 4}}, 0};
    const WarningSettings settings;
    for (uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const Cleared c = StreamThrough(storm, seed);
        ASSERT_GT(c.state.clearedAt, 0);
        EXPECT_EQ(c.state.clearedBy.source, ThreatSource::Gone);
        EXPECT_LT(c.state.clearedAt, c.latest.at + settings.clearSeconds);
        // Beyond the warning distance and its reach, east, when it cleared.
        const int64_t start = GenerateStorm(storm, seed).start;
        const Vec2 at = TruePlace(storm.cells[0], start, c.state.clearedAt);
        EXPECT_GT(DistanceOf(at), settings.warningKm + 5);
        EXPECT_GT(at.east, 0);
        const std::string banner = WarningBanner(c.figures, Units{});
        EXPECT_NE(banner.find("you may go out. Cell " + std::to_string(c.state.clearedBy.cell) + " moving away E"),
                  std::string::npos)
            << banner;
        EXPECT_NE(banner.find("last strike within 10 km "), std::string::npos) << banner;
    }
}

TEST(EarlyClear, WhereItCannotTellTheClearTimeIsWaitedOut)
{
    const WarningSettings settings;
    const StormCase cases[] = {
        // Standing 12 km off for an hour and a half, then gone still.
        {"standing 12 km off", 150, {{0, 90, {0, 12}, {0, 0}, 4}}, 0},
        // Over the station, then quiet for good while still near it.
        {"over, then quiet", 120, {{0, 52, {-45, 2}, {50, 0}, 4}}, 0},
        // Over and away, while another stands 12 km south, or 19 km (beyond the
        // warning distance's reach, weaker, but as near as that in the clear time).
        {"away past one standing 12 km off", 180, {{0, 120, {-45, 2}, {50, 0}, 4}, {0, 170, {0, -12}, {0, 0}, 3}}, 0},
        {"away past one standing 19 km off", 180, {{0, 120, {-45, 2}, {50, 0}, 4}, {0, 170, {0, -19}, {0, 0}, 1}}, 0},
    };
    for (const StormCase& storm : cases) {
        for (uint32_t seed : {1u, 2u}) {
            SCOPED_TRACE(std::string(storm.name) + ", seed " + std::to_string(seed));
            const Cleared c = StreamThrough(storm, seed);
            ASSERT_GT(c.state.clearedAt, 0);
            EXPECT_EQ(c.state.clearedBy.source, ThreatSource::None);
            EXPECT_EQ(c.state.clearedAt, c.latest.at + settings.clearSeconds);
            EXPECT_EQ(WarningBanner(c.figures, Units{}).find("moving away"), std::string::npos);
        }
    }
}

} // namespace
