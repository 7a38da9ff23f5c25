// The strikes kept compactly: each comes back exactly as it went in, found
// by time as in a sorted vector.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "report/reading/packed_strikes.h"

namespace {

constexpr int64_t NOON = 1780660800; // 2026-06-05 12:00:00 of the logs' clock

// Compares the floats with == and no tolerance, since packing may not round a bearing or a
// distance.
bool Same(const Strike& a, const Strike& b)
{
    return a.time == b.time && a.bearingDeg == b.bearingDeg && a.distanceKm == b.distanceKm && a.type == b.type;
}

TEST(PackedStrikes, GivesBackEveryStrikeExactlyWhateverItsTimeAgainstTheFirst)
{
    const std::vector<Strike> strikes = {
        {NOON, 359.9f, 0.1f, StrikeType::NegativeCG},
        {NOON - 86400 * 400, 0, 1e-7f, StrikeType::PositiveCG}, // older than the first
        {NOON + 86400 * 3650, 360, 1234.5678f, StrikeType::PositiveIC},
        {NOON + 1, 12.3f, 40.2336f, StrikeType::NegativeIC}, // a mile log's 25 mi
        {NOON + 2, 0, 0, StrikeType::Noise},
    };
    const PackedStrikes list(strikes);
    ASSERT_EQ(list.size(), strikes.size());
    for (size_t i = 0; i < strikes.size(); ++i) EXPECT_TRUE(Same(list[i], strikes[i])) << i;
    PackedStrikes appended;
    // This list starts 9000 days after NOON, later than all of the strikes appended to it, so they
    // must come back right against another first strike than in list.
    appended.push_back({NOON + 86400 * 9000, 1, 1, StrikeType::Noise});
    appended.Append(list);
    for (size_t i = 0; i < strikes.size(); ++i) EXPECT_TRUE(Same(appended[i + 1], strikes[i])) << i;
    PackedStrikes far;
    far.push_back({NOON, 0, 0, StrikeType::Noise});
    // 70 years are 2,207,520,000 s, more than a signed 32-bit number holds. The int64_t{70} keeps
    // the product itself from overflowing int.
    EXPECT_THROW(far.push_back({NOON + int64_t{70} * 365 * 86400, 0, 0, StrikeType::Noise}), std::out_of_range);
    PackedStrikes later;
    later.push_back({NOON + int64_t{40} * 365 * 86400, 0, 0, StrikeType::Noise});
    later.push_back({NOON + int64_t{80} * 365 * 86400, 0, 0, StrikeType::Noise});
    // The two strikes of later are 40 years apart and fit one list, but the second is 80 years
    // after far's first. The first alone would have fitted, so the size below shows that nothing
    // was half appended.
    EXPECT_THROW(far.Append(later), std::out_of_range);
    EXPECT_EQ(far.size(), 1u) << "a list refused leaves the list whole";
}

TEST(PackedStrikes, FindsByTimeAndLetsGoOfTheOldest)
{
    std::vector<Strike> strikes;
    for (int64_t t : {0, 10, 10, 10, 20, 30}) strikes.push_back({NOON + t, 0, static_cast<float>(t), StrikeType::PositiveCG});
    PackedStrikes list(strikes);
    EXPECT_TRUE(list.InTimeOrder());
    struct Case {
        int64_t t;
        size_t atOrAfter, after;
    };
    // With three strikes at 10, the first at or after it is index 1 and the first after it is 4;
    // past the end both give the size, 6.
    for (const Case& c : {Case{-5, 0, 0}, Case{0, 0, 1}, Case{10, 1, 4}, Case{15, 4, 4}, Case{30, 5, 6}, Case{31, 6, 6}}) {
        EXPECT_EQ(list.FirstAtOrAfter(NOON + c.t), c.atOrAfter) << c.t;
        EXPECT_EQ(list.FirstAfter(NOON + c.t), c.after) << c.t;
    }
    // Leaves 10, 10, 20, 30, with indexes counted from the new front.
    list.EraseFirst(2);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list.front().time, NOON + 10);
    EXPECT_EQ(list.FirstAtOrAfter(NOON + 20), 2u);
    list.Truncate(3);
    EXPECT_EQ(list.back().time, NOON + 20);
    list.push_back({NOON + 5, 0, 0, StrikeType::Noise});
    EXPECT_FALSE(list.InTimeOrder());
    // The end index is left out: 1 to 3 holds the strikes at 10 and 20, whose sum is 30.
    const StrikeView view(list, 1, 3);
    ASSERT_EQ(view.size(), 2u);
    EXPECT_EQ(view.front().time, NOON + 10);
    EXPECT_EQ(view.back().time, NOON + 20);
    int64_t seen = 0;
    for (const Strike& s : view) seen += s.time - NOON;
    EXPECT_EQ(seen, 30);
}

} // namespace
