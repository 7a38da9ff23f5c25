// The warning's rings on the radar and its bands on the time axes, as
// librsvg (rsvg-convert) draws them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "report/render/render_charts.h"
#include "report/render/render_radar.h"
#include "report/render/render_svg.h"
#include "report/figures/summary.h"
#include "report/figures/warning_text.h"
#include "work_dir.h"

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr int64_t NOON = 1780660800; // 2026-06-05 12:00:00

// Ints, not bytes, so that At can answer -1 for a place outside the picture and Near can subtract
// without wrapping.
struct Rgb {
    int r, g, b;
};

// Draws the SVG to raw RGB in a temporary directory and keeps the bytes, three a pixel, row after
// row with no header, so the files are not needed once the constructor ends. Failures are EXPECTs:
// gtest's fatal asserts cannot be used in a constructor.
class Picture {
public:
    Picture(const std::string& svg, int width, int height) : width_(width)
    {
        TempWorkDir dir;
        WriteFileBytes("picture.svg", svg);
        const int status = std::system("rsvg-convert picture.svg -o picture.png && "
                                       "convert picture.png -depth 8 rgb:picture.rgb");
        EXPECT_EQ(status, 0) << "rsvg-convert and convert (librsvg2-bin, imagemagick) must be installed";
        bytes_ = ReadFileBytes("picture.rgb");
        EXPECT_EQ(bytes_.size(), static_cast<size_t>(width * height * 3));
    }
    Rgb At(int x, int y) const
    {
        // Row first, then three bytes a pixel: in a picture 700 wide, x 10 and y 2 start at (2 *
        // 700 + 10) * 3 = 4230. The caller keeps x below the width, as only the end of the bytes
        // is checked.
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 3;
        if (i + 2 >= bytes_.size()) return {-1, -1, -1};
        // Through unsigned char, as plain char may be signed and a byte of 200 would then read as
        // -56.
        return {static_cast<unsigned char>(bytes_[i]), static_cast<unsigned char>(bytes_[i + 1]),
                static_cast<unsigned char>(bytes_[i + 2])};
    }

private:
    int width_;
    std::string bytes_;
};

Rgb Hex(const char* colour)
{
    unsigned r, g, b;
    std::sscanf(colour, "#%02x%02x%02x", &r, &g, &b);
    return {static_cast<int>(r), static_cast<int>(g), static_cast<int>(b)};
}

bool Near(Rgb a, Rgb b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Sixty strikes over two hours, 35 km off in the first and 8 km in the second, the last at minute
// 114. The warning and its periods are set by hand, not derived from them, with 12:30 to 13:00
// left clear for a background.
ReportFigures WithWarning()
{
    std::vector<Strike> strikes;
    // Five minutes on, five off: the bands show between the bars.
    for (int i = 0; i < 120; ++i)
        if (i / 5 % 2 == 0)
            strikes.push_back({NOON + i * 60, 20, static_cast<float>(i < 60 ? 35 : 8), StrikeType::NegativeCG});
    ReportFigures f = Summarise(strikes, NOON, strikes.back().time);
    f.warning.shown = true;
    f.warning.now = f.to;
    f.warning.state.state = WarningState::Warning;
    f.warning.periods = {{NOON, NOON + 1800, WarningState::Caution, {}},
                         {NOON + 3600, NOON + 5400, WarningState::Warning, {}},
                         {NOON + 5400, NOON + 7200, WarningState::Countdown, {}}};
    return f;
}

// How many of the points around a circle of that radius are in the colour.
int AroundInColour(const Picture& picture, double radius, const char* colour)
{
    int hits = 0;
    for (int k = 0; k < 72; ++k) {
        // Every 5 degrees from 2.5, clockwise from the top; the half step keeps the points off the
        // vertical and horizontal through the centre.
        const double b = (k * 5 + 2.5) * PI / 180;
        const int x = static_cast<int>(std::lround(RADAR_CENTRE + radius * std::sin(b)));
        const int y = static_cast<int>(std::lround(RADAR_CENTRE - radius * std::cos(b)));
        hits += Near(picture.At(x, y), Hex(colour), 50);
    }
    return hits;
}

TEST(WarningRadar, TheWarningAndCautionDistancesAreDashedRingsInTheirColours)
{
    const ReportFigures f = WithWarning();
    const Units km;
    const Radar radar = DrawRadar(f, km);
    // The pixel radii below hold only at this range: 10 km is a quarter of the way out, 30 km
    // three quarters.
    ASSERT_EQ(radar.range, 40);
    const Picture picture(radar.svg, RADAR_SIZE, RADAR_SIZE);
    const double warningPx = 10.0 / 40 * RADAR_RADIUS, cautionPx = 30.0 / 40 * RADAR_RADIUS;
    const char* red = WarningColour(WarningState::Warning);
    const char* amber = WarningColour(WarningState::Caution);
    EXPECT_GT(AroundInColour(picture, warningPx, red), 25) << "dashed: most of the way round";
    EXPECT_LT(AroundInColour(picture, warningPx, red), 68) << "dashed, not whole";
    EXPECT_GT(AroundInColour(picture, cautionPx, amber), 25);
    // Halfway lies at 20 km; a filled disc instead of a ring would show here.
    EXPECT_EQ(AroundInColour(picture, (warningPx + cautionPx) / 2, red), 0);
    EXPECT_EQ(AroundInColour(picture, (warningPx + cautionPx) / 2, amber), 0);
    // In miles the rings sit at the same place on the ground.
    const Radar miles = DrawRadar(f, Units{true});
    const Picture mile(miles.svg, RADAR_SIZE, RADAR_SIZE);
    EXPECT_GT(AroundInColour(mile, 10 * MILE_FACTOR / miles.range * RADAR_RADIUS, red), 25);
}

TEST(WarningBands, ThePeriodsLieAlongTheTimeAxisInTheirStatesColours)
{
    const ReportFigures f = WithWarning();
    constexpr int WIDTH = 700, HEIGHT = 240, LEFT = 56, RIGHT = 12, TOP = 12;
    const double span = static_cast<double>(f.bins.size() * f.binSeconds);
    auto x = [&](int64_t t) {
        return static_cast<int>(LEFT + (WIDTH - LEFT - RIGHT) * (t - f.bins.front().start) / span);
    };
    for (const std::string& svg : {RateSvg(f), NearestSvg(f, Units{})}) {
        const Picture picture(svg, WIDTH, HEIGHT);
        const int y = TOP + 6; // above the line, between the bars
        // Minutes 45, 15, 75 and 105 each open a five-minute stretch without strikes, so no bar
        // covers the points read.
        const Rgb background = picture.At(x(NOON + 2700), y);
        auto blended = [&](WarningState state) {
            const Rgb c = Hex(WarningColour(state));
            auto mix = [](int colour, int under) { return static_cast<int>(0.3 * colour + 0.7 * under); };
            return Rgb{mix(c.r, background.r), mix(c.g, background.g), mix(c.b, background.b)};
        };
        EXPECT_TRUE(Near(picture.At(x(NOON + 900), y), blended(WarningState::Caution), 12));
        EXPECT_TRUE(Near(picture.At(x(NOON + 4500), y), blended(WarningState::Warning), 12));
        EXPECT_TRUE(Near(picture.At(x(NOON + 6300), y), blended(WarningState::Countdown), 12));
        // Were the warning's blend this close to the background, its check above would pass with
        // no band drawn.
        EXPECT_FALSE(Near(background, blended(WarningState::Warning), 12)) << "clear has no band";
    }
}

} // namespace
