// The pictures and the page as a person and a program meet them: rendered by
// librsvg (rsvg-convert), parsed by libxml2 (xmllint) and Python's json.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "report/figures/cells.h"
#include "report/render/render_html.h"
#include "report/render/page_alert.h"
#include "report/render/render_json.h"
#include "report/render/render_charts.h"
#include "report/render/render_radar.h"
#include "report/render/render_svg.h"
#include "report/render/time_axis.h"
#include "report/figures/summary.h"
#include "stream_cells.h"
#include "work_dir.h"

namespace {

constexpr int64_t NOW = 1780660800; // 2026-06-05 12:00:00

// Plain ints rather than bytes, so that -1 can stand for a pixel outside the picture and
// differences can be negative.
struct Rgb {
    int r, g, b;
};

// The SVG rendered to raw RGB by the real renderer.
class Picture {
public:
    // Writes its files by relative name, so a test that builds a Picture makes its TempWorkDir
    // first.
    explicit Picture(const std::string& svg)
    {
        WriteFileBytes("picture.svg", svg);
        // The second command runs only if the first succeeded. The rgb: output has no header, just
        // three bytes a pixel, row after row, which is the layout At counts on.
        const int status = std::system("rsvg-convert picture.svg -o picture.png && "
                                       "convert picture.png -depth 8 rgb:picture.rgb");
        EXPECT_EQ(status, 0) << "rsvg-convert and convert (librsvg2-bin, imagemagick) must be installed";
        bytes_ = ReadFileBytes("picture.rgb");
        // A picture of another size would shift every row, and At would read the wrong pixels.
        EXPECT_EQ(bytes_.size(), static_cast<size_t>(RADAR_SIZE * RADAR_SIZE * 3));
    }
    // Pixel (2, 1) starts at byte (RADAR_SIZE + 2) * 3. Keep x below RADAR_SIZE: a larger one
    // would fall into the next row.
    Rgb At(int x, int y) const
    {
        const size_t i = (static_cast<size_t>(y) * RADAR_SIZE + static_cast<size_t>(x)) * 3;
        // The checks in the constructor do not stop a test, so after a failed rendering the bytes
        // may be too few and this is what a caller gets.
        if (i + 2 >= bytes_.size()) return {-1, -1, -1};
        // Where char is signed a byte of 200 would read as -56, hence the cast before widening to
        // int.
        return {static_cast<unsigned char>(bytes_[i]), static_cast<unsigned char>(bytes_[i + 1]),
                static_cast<unsigned char>(bytes_[i + 2])};
    }

private:
    std::string bytes_;
};

// Wants a # and six hexadecimal digits: #0e1a27 gives 14, 26, 39.
Rgb Hex(const char* colour)
{
    unsigned r, g, b;
    std::sscanf(colour, "#%02x%02x%02x", &r, &g, &b);
    return {static_cast<int>(r), static_cast<int>(g), static_cast<int>(b)};
}

// Each channel must be within the tolerance by itself. Some room is needed because a renderer
// blends the edges of thin shapes with what lies behind them.
bool Near(Rgb a, Rgb b, int tolerance = 40)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// The casts are needed: a double that is not a constant may not be narrowed to float inside
// braces.
Strike At(int64_t time, double bearing, double km, StrikeType type)
{
    return {time, static_cast<float>(bearing), static_cast<float>(km), type};
}

ReportFigures Figures(std::vector<Strike> strikes, int64_t from)
{
    // Callers list their strikes in any order, while the next line takes the last one as the end
    // of the span.
    std::sort(strikes.begin(), strikes.end(), [](const Strike& a, const Strike& b) { return a.time < b.time; });
    // The newest strike sets the end, so a test chooses only the start. The list may not be empty,
    // since back() needs an element.
    ReportFigures f = Summarise(strikes, from, strikes.back().time);
    StreamCells(f.strikes, f);
    return f;
}

// The rings' radii in pixels, read off the picture along a bearing with no strike.
std::vector<double> RingRadii(const Picture& picture)
{
    // Bearings run clockwise from north and y grows downwards, so a point r pixels out is at
    // centre + r sin b across and centre - r cos b down. A test using this must keep its strikes
    // off bearing 200.
    const double b = 200 * PI / 180;
    std::vector<double> radii;
    bool inRing = false;
    double start = 0;
    // Quarter-pixel steps meet every ring even where it is only a pixel or two wide.
    for (double r = 5; r < RADAR_SIZE / 2.0; r += 0.25) {
        const int x = static_cast<int>(std::lround(RADAR_CENTRE + r * std::sin(b)));
        const int y = static_cast<int>(std::lround(RADAR_CENTRE - r * std::cos(b)));
        const bool ring = Near(picture.At(x, y), Hex(RING_COLOUR), 30);
        // Remembers where the ring colour began; the next line takes the middle once it ends. A
        // ring seen from 89.5 until 91 counts as 90.25. inRing is updated last because both tests
        // compare with the step before.
        if (ring && !inRing) start = r;
        if (!ring && inRing) radii.push_back((start + r) / 2);
        inRing = ring;
    }
    return radii;
}

TEST(Radar, AStrikeLandsWhereTheRingsSayInItsTypesMarkAndAgeColour)
{
    TempWorkDir dir;
    // The farthest strike sets the outer ring at 100 km; the marks at 1.5 rings.
    const double km = 37.5;
    // The four marks lie on the diagonals, clear of each other, of the two older strikes and of
    // bearing 200, along which the rings are measured.
    const ReportFigures f = Figures({At(NOW - 6000, 0, 100, StrikeType::NegativeIC),
                                     At(NOW, 45, km, StrikeType::PositiveCG), At(NOW, 135, km, StrikeType::NegativeCG),
                                     At(NOW, 225, km, StrikeType::PositiveIC), At(NOW, 315, km, StrikeType::NegativeIC),
                                     At(NOW - 3100, 100, 60, StrikeType::NegativeIC)},
                                    NOW - 6000);
    // The sums below take a ring as 25 km, which holds only for four rings to 100 km, so the test
    // stops here if the range differs.
    ASSERT_EQ(RadarRange(f, Units{}), 100);
    const Picture picture(DrawRadar(f, Units{}).svg);
    const std::vector<double> rings = RingRadii(picture);
    ASSERT_EQ(rings.size(), 4u) << "four range rings";
    // Each gap must equal the first radius, which shows the rings to be evenly spaced and also
    // counted from the centre.
    for (size_t k = 1; k < rings.size(); ++k) EXPECT_NEAR(rings[k] - rings[k - 1], rings[0], 1.5);

    const Rgb newest = Hex(AGE_COLOURS[0]), background = Hex("#0e1a27");
    struct Mark {
        double bearing;
        bool centre, east, diagonal; // is each point of the mark drawn?
    };
    // No two rows are alike, so three sampled points are enough to tell the four marks from each
    // other.
    const Mark marks[] = {
        {45, true, true, false},   // +CG: a plus
        {135, true, false, true},  // -CG: a cross
        {225, false, true, true},  // +IC: a ring
        {315, true, false, false}, // -IC: a dot
    };
    // The scale comes from the ring measured in the picture, not from a constant, so the strikes
    // are checked against what a reader would measure them by: 37.5 / 25 is 1.5 rings.
    const double r = rings[0] * km / 25;
    for (const Mark& m : marks) {
        SCOPED_TRACE("bearing " + std::to_string(m.bearing));
        const double b = m.bearing * PI / 180;
        // The pixel that holds the point: pixel (i, j) covers [i, i + 1) x [j, j + 1).
        const int x = static_cast<int>(std::floor(RADAR_CENTRE + r * std::sin(b)));
        const int y = static_cast<int>(std::floor(RADAR_CENTRE - r * std::cos(b)));
        EXPECT_TRUE(Near(picture.At(x, y), m.centre ? newest : background)) << "centre";
        EXPECT_TRUE(Near(picture.At(x + 4, y), m.east ? newest : background)) << "four pixels east";
        // Three across and three down is 4.2 pixels from the centre, about as far as the point
        // four pixels east, so the ring of +IC passes through both.
        EXPECT_TRUE(Near(picture.At(x + 3, y + 3), m.diagonal ? newest : background)) << "on the diagonal";
    }
    // Half the span old: the colour of its age.
    const double older = rings[0] * 60 / 25, b = 100 * PI / 180;
    const Rgb aged = picture.At(static_cast<int>(std::floor(RADAR_CENTRE + older * std::sin(b))),
                                static_cast<int>(std::floor(RADAR_CENTRE - older * std::cos(b))));
    // The strike is 3100 s old in a span of 6000 s. With six age classes of 1000 s each that is
    // class 3, and the extra 100 s keep it off the edge between two classes.
    EXPECT_TRUE(Near(aged, Hex(AGE_COLOURS[3]))) << aged.r << "," << aged.g << "," << aged.b;
}

TEST(Radar, InMilesTheRingsCountMiles)
{
    const ReportFigures f = Figures({At(NOW, 90, 150, StrikeType::NegativeCG)}, NOW - 600);
    // The range is in the units asked for, so one strike at 150 km gives 200 in kilometres and 100
    // in miles.
    EXPECT_EQ(RadarRange(f, Units{}), 200);
    EXPECT_EQ(RadarRange(f, Units{true}), 100) << "150 km are 93 miles";
    EXPECT_NE(DrawRadar(f, Units{true}).svg.find(">100 mi<"), std::string::npos);
}

// A stray strike far past the rest is left off the radar, and said so.
TEST(Radar, AStrayStrikeBeyondTheRingsIsSaid)
{
    std::vector<Strike> strikes;
    // The bearings go once round the circle, 0 to 357.6 degrees, at 10 to 16 km, so all but one of
    // the 151 strikes fit within 20 km.
    for (int i = 0; i < 150; ++i) strikes.push_back(At(NOW - 600 + i, i * 2.4, 10 + i % 7, StrikeType::NegativeCG));
    strikes.push_back(At(NOW, 90, 500, StrikeType::NegativeCG));
    const ReportFigures f = Figures(strikes, NOW - 600);
    EXPECT_EQ(DrawRadar(f, Units{}).beyond, 1);
    EXPECT_NE(ReportHtml(f, Units{}, {"L.csv"}, 0).find("1 strike beyond 20 km is not drawn."), std::string::npos);
}

// Millions of strikes are shaded by count on several threads: every one
// counted once, in its own square, whatever stretch of them a thread took.
TEST(Radar, MillionsOfOlderStrikesAreShadedEachInItsSquare)
{
    constexpr int64_t EACH = 1'500'000, STRAYS = 10'000;
    std::vector<Strike> strikes;
    // Ten strikes a second take 2 * EACH / 10 = 300,000 s, so the last of these falls at NOW -
    // 1001. The block that starts at NOW - 600 is then wholly newer and takes all the marks.
    const int64_t start = NOW - 2 * EACH / 10 - 1000;
    // Odd and even strikes alternate between two places, so a stretch of the list holds strikes of
    // both squares wherever it is cut.
    for (int64_t i = 0; i < 2 * EACH; ++i)
        strikes.push_back(At(start + i / 10, i % 2 ? 60 : 200, i % 2 ? 30 : 25, StrikeType::NegativeCG));
    // These share their seconds with the first of the strikes above, which is why the whole list
    // has to be sorted below.
    for (int64_t i = 0; i < STRAYS; ++i) strikes.push_back(At(start + i, 90, 500, StrikeType::PositiveCG));
    for (int64_t i = 0; i < static_cast<int64_t>(MAX_MARKS); ++i)
        strikes.push_back(At(NOW - 600 + i / 10, 0, 10, StrikeType::NegativeCG));
    std::stable_sort(strikes.begin(), strikes.end(), [](const Strike& a, const Strike& b) { return a.time < b.time; });
    // Calls Summarise directly, as Figures would also put three million strikes through
    // StreamCells, and nothing here looks at cells.
    const ReportFigures f = Summarise(strikes, start, NOW);
    const RadarFigures radar = RadarOf(f, Units{});
    ASSERT_EQ(radar.range, 40);
    EXPECT_EQ(radar.marked.size(), MAX_MARKS);
    // Marked, beyond and shaded together must make up the whole list: a strike counted twice or
    // lost where two threads' stretches meet would show in one of them.
    EXPECT_EQ(radar.beyond, STRAYS);
    EXPECT_EQ(radar.shaded, 2 * EACH);
    ASSERT_EQ(radar.density.size(), static_cast<size_t>(DENSITY_CELLS * DENSITY_CELLS));
    // 60 degrees 30 km out: 508 px right, 211 down; 200 degrees 25 km: 258 right, 490 down.
    EXPECT_EQ(radar.density[21 * DENSITY_CELLS + 50], EACH);
    EXPECT_EQ(radar.density[49 * DENSITY_CELLS + 25], EACH);
}

// Many strikes: marks for the newest, squares for the rest, a page that stays small.
// --last 1d over a three-hour storm of ten strikes a minute: the rate, the
// bins, the age classes and the ticks follow the strikes, not the day asked for.
TEST(Charts, FollowTheStrikesShownWithTicksAtRoundValues)
{
    // One strike every 6 s from 09:00:06 to 12:00:00, moving out from 3 km to almost 23 km.
    std::vector<Strike> strikes;
    for (int64_t i = 0; i < 1800; ++i)
        strikes.push_back(At(NOW - 3 * 3600 + 6 + i * 6, 90, 3 + static_cast<double>(i) / 90, StrikeType::NegativeCG));
    const ReportFigures f = Figures(strikes, NOW - 86400 + 1);
    // 1800 strikes in just under 180 minutes; divided by the day asked for, the rate would be
    // 1.25.
    EXPECT_NEAR(f.dischargesPerMinute, 10, 0.01);
    EXPECT_EQ(f.binSeconds, 600);
    // Three hours are 18 bins of ten minutes, but bins start at round times: the first opens at
    // 09:00 and the strike at 12:00:00 opens a nineteenth.
    EXPECT_EQ(f.bins.size(), 19u) << "bins over the three hours, not the day";
    EXPECT_EQ(AgeClass(f, strikes.front().time), AGE_CLASSES - 1);
    // This time is 89 minutes ago, just under half of the three hours, so it falls in the last
    // class of the younger half.
    EXPECT_EQ(AgeClass(f, NOW - 3600 * 3 / 2 + 60), AGE_CLASSES / 2 - 1);
    EXPECT_EQ(AgeClass(f, NOW), 0);
    const std::string rate = RateSvg(f), nearest = NearestSvg(f, Units{});
    for (const char* tick : {">09:00<", ">09:30<", ">10:00<", ">11:30<", ">12:00<"})
        EXPECT_NE(rate.find(tick), std::string::npos) << tick;
    // 09:10 is a bin's edge but no tick, as the ticks come every 30 minutes.
    EXPECT_EQ(rate.find(">09:10<"), std::string::npos);
    // The nearest strikes reach 23 km: ticks every 5 km to 25.
    for (const char* tick : {">0<", ">5<", ">10<", ">15<", ">20<", ">25<"})
        EXPECT_NE(nearest.find(tick), std::string::npos) << tick;
    // No label may end in a quarter, as it would if the axis were simply cut into equal parts.
    EXPECT_EQ(nearest.find(".25<"), std::string::npos);
    const std::string html = ReportHtml(f, Units{}, {"L.csv"}, 0);
    // Six classes share the 180 minutes, 30 to each, so the first and the last label together fix
    // the whole legend.
    EXPECT_NE(html.find("0&#8211;30 min"), std::string::npos) << "the age legend over three hours";
    EXPECT_NE(html.find("150&#8211;180 min"), std::string::npos);
}

// Over spans from minutes to a season, starting at round and odd times: the
// time labels of each text size keep apart and inside the picture, a chart
// has two at least where it has three ticks, and a narrow screen's are
// among the others.
TEST(Charts, TimeLabelsKeepApartAtEitherSizeOverAnySpan)
{
    // The picture's width and the left and right ends of the time axis, in pixels. Labels may
    // reach past the axis but not past the picture.
    constexpr double WIDTH = 700, LEFT = 56, RIGHT = 688;
    for (int64_t span : {int64_t{20 * 60}, int64_t{2 * 3600}, int64_t{7 * 3600}, int64_t{86400}, int64_t{30 * 3600},
                         int64_t{2 * 86400}, int64_t{4 * 86400 - 3600}, int64_t{10 * 86400}, int64_t{200 * 86400}})
        for (int64_t start : {NOW - span, NOW - span + 7 * 60 + 13, NOW - span - 6 * 3600}) {
            // The start is once a whole span before noon, once 7 min 13 s off it, and once six
            // hours earlier, so the ticks fall at different distances from the axis's ends.
            const std::vector<TimeTick> ticks = TimeTicks(start, start + span, LEFT, RIGHT, WIDTH);
            for (const double px : {CHART_TEXT_PX, CHART_NARROW_TEXT_PX}) {
                const bool narrow = px == CHART_NARROW_TEXT_PX;
                // Below zero, so that a first label may begin right at the picture's left edge.
                double rightOfLast = -1;
                size_t labels = 0;
                for (const TimeTick& tick : ticks) {
                    // The narrow flag only picks among labels that are there, so a flagged tick
                    // without a label would leave a gap on a small screen.
                    EXPECT_FALSE(tick.narrow && tick.label.empty()) << span << " from " << start;
                    // In the narrow size only the flagged labels count; in the other size all of
                    // them do.
                    if (tick.label.empty() || (narrow && !tick.narrow)) continue;
                    const LabelSpan at = LabelExtent(tick, px);
                    // Ticks come from left to right, so comparing each label with the one before
                    // is enough to show that none overlap.
                    EXPECT_GT(at.left, rightOfLast) << tick.label << " at " << px << " px, " << span << " s";
                    EXPECT_GE(at.left, 0) << tick.label;
                    EXPECT_LE(at.right, WIDTH) << tick.label;
                    rightOfLast = at.right, ++labels;
                }
                // One label alone gives a time but no scale, so two are required as soon as there
                // are three ticks to choose from.
                EXPECT_GE(labels, ticks.size() >= 3 ? 2u : 1u) << span << " s from " << start << " at " << px << " px";
            }
        }
}

TEST(Page, AMonthOfStrikesStaysUnderTwoMegabytesAndSaysWhatIsShaded)
{
    std::vector<Strike> strikes;
    // A strike every 2 s covers about 23 days. The multipliers scatter the bearings over 0 to
    // 359.9 degrees and the distances over 5 to 194.9 km, and i must be 64 bits wide, since i *
    // 104729 passes 10^11. One strike in five is noise, which leaves the 800,000 named below.
    for (int64_t i = 0; i < 1000000; ++i)
        strikes.push_back(At(NOW - 30 * 86400 + i * 2, (i * 7919) % 3600 / 10.0, 5 + (i * 104729) % 1900 / 10.0,
                             static_cast<StrikeType>(i % 5)));
    const ReportFigures f = Figures(strikes, strikes.front().time);
    const std::string html = ReportHtml(f, Units{}, {"L20260605.csv"}, 0);
    EXPECT_LT(html.size(), 2u * 1024 * 1024);
    EXPECT_NE(html.find("The newest 3,000 of 800,000 strikes are marks"), std::string::npos);
    EXPECT_EQ(f.binSeconds, 3600);
}

TEST(Page, IsWellFormedAndEscapesOutsideText)
{
    TempWorkDir dir;
    const ReportFigures f = Figures({At(NOW - 60, 10, 20, StrikeType::PositiveCG), At(NOW, 20, 30, StrikeType::Noise)},
                                    NOW - 600);
    // Holds all five characters that have a meaning in XML, so a single one left unescaped in text
    // or in an attribute would show.
    const std::string name = "logs/<b>&\"'L20260605.csv";
    WriteFileBytes("report.html", ReportHtml(f, Units{}, {name}, 2, {"2026-12-18 20:00:00", 1797624060}));
    // xmllint ends with a status other than 0 when the page does not parse.
    EXPECT_EQ(std::system("xmllint --noout report.html"), 0) << "the page parses as XML";
    const std::string html = ReadFileBytes("report.html");
    EXPECT_EQ(html.find("<b>"), std::string::npos);
    EXPECT_NE(html.find("logs/&lt;b&gt;&amp;&quot;&#39;L20260605.csv"), std::string::npos);
    EXPECT_NE(html.find("http-equiv=\"refresh\" content=\"2\""), std::string::npos) << "without script";
    // One script, the reload that ends at the watcher's expiry.
    EXPECT_EQ(html.find("<script", html.find("<script") + 1), std::string::npos);
    // The script counts in milliseconds: the expiry in seconds times 1000, and a refresh of 2 s as
    // 2000.
    EXPECT_NE(html.find("var expires=1797624060000,every=2000;"), std::string::npos);
    EXPECT_NE(html.find("no longer updated"), std::string::npos);
    EXPECT_NE(html.find("Written 2026-12-18 20:00:00"), std::string::npos);
    EXPECT_NE(html.find("name=\"viewport\""), std::string::npos);
    EXPECT_EQ(ReportHtml(f, Units{}, {name}, 0).find("<script"), std::string::npos) << "a page written once";
    EXPECT_EQ(html.find("href="), std::string::npos) << "nothing from outside";

    // JSON needs other escapes than HTML, so the name must come back here with its plain <b>.
    WriteFileBytes("report.json", ReportJson(f, {name}));
    // A failed assert ends Python with a status other than 0, which system passes on. The program
    // stands in single quotes for the shell, so its own strings use double ones.
    EXPECT_EQ(std::system("python3 -c 'import json,sys; d=json.load(open(\"report.json\")); "
                          "assert d[\"files\"][0].startswith(\"logs/<b>\"); assert d[\"counts\"][\"noise\"] == 1'"),
              0);
}

TEST(Page, ServedUpdatesInPlaceFromTheEventStreamInsteadOfReloading)
{
    TempWorkDir dir;
    const ReportFigures f = Figures({At(NOW - 60, 10, 20, StrikeType::PositiveCG)}, NOW - 600);
    // The third value, the version, is what makes this a served page; the file page further down
    // is given only the first two.
    Written served{"2026-12-18 20:00:00", 1797624060, 7};
    WriteFileBytes("served.html", ReportHtml(f, Units{}, {"L.csv"}, 1, served));
    EXPECT_EQ(std::system("xmllint --noout served.html"), 0) << "the served page parses as XML";
    const std::string html = ReadFileBytes("served.html");
    EXPECT_NE(html.find("<body data-version=\"7\" data-expires=\"1797624060\">"), std::string::npos);
    EXPECT_NE(html.find("new EventSource('events')"), std::string::npos);
    EXPECT_EQ(html.find("location.reload"), std::string::npos) << "updated in place, not reloaded";
    // Searches again from just past the first script tag. That there is a first one follows from
    // the EventSource found above.
    EXPECT_EQ(html.find("<script", html.find("<script") + 1), std::string::npos) << "one script";
    EXPECT_NE(html.find("http-equiv=\"refresh\" content=\"1\""), std::string::npos) << "without script";
    // The file beside it still reloads itself, and knows nothing of a server.
    const std::string file = ReportHtml(f, Units{}, {"L.csv"}, 1, {"2026-12-18 20:00:00", 1797624060});
    // The same figures and refresh without a version must give the page that reloads itself, so
    // the two kinds may not mix.
    EXPECT_EQ(file.find("EventSource"), std::string::npos);
    EXPECT_EQ(file.find("data-version"), std::string::npos);
    EXPECT_NE(file.find("location.reload"), std::string::npos);
}

// A watched page's tab title carries the warning's state, and its script is
// given the state at each load (a page written once sounds nothing); the
// words reach the script as string literals, nothing in them as code.
TEST(Page, TheTabTitleAndTheAlertCarryTheWarningsState)
{
    TempWorkDir dir;
    ReportFigures f = Figures({At(NOW, 225, 7, StrikeType::NegativeCG)}, NOW - 600);
    // The warning is set by hand instead of being worked out from the strike, so the test depends
    // only on how the page shows it.
    f.warning.shown = true;
    f.warning.now = NOW;
    f.warning.state.state = WarningState::Warning;
    // One threat is stored as both the latest and the last strike; its 7 km is the distance the
    // title gives.
    f.warning.state.latest = f.warning.state.lastStrike = {ThreatSource::Strike, NOW, 225, 7, 0};
    const std::string watched = ReportHtml(f, Units{}, {"L.csv"}, 2, {"2026-12-18 20:00:00", 1797624060});
    WriteFileBytes("report.html", watched);
    EXPECT_EQ(std::system("xmllint --noout report.html"), 0) << "the page with its alert parses as XML";
    EXPECT_NE(watched.find("<title>WARNING 7 km - Corvane</title>"), std::string::npos);
    EXPECT_NE(watched.find("<script>corvaneAlert(\"warning\",\"WARNING 7 km - Corvane\",\"Warning: go indoors now. "),
              std::string::npos);
    // The call found above needs this definition in the page as well.
    EXPECT_NE(watched.find("window.corvaneAlert="), std::string::npos);
    const std::string once = ReportHtml(f, Units{}, {"L.csv"}, 0);
    EXPECT_NE(once.find("<title>WARNING 7 km - Corvane</title>"), std::string::npos);
    EXPECT_EQ(once.find("<script"), std::string::npos) << "a page written once";

    EXPECT_EQ(ScriptString("a \"b\" \\ </script><!-- & 'c'\n"),
              "\"a \\\"b\\\" \\\\ \\u003c/script\\u003e\\u003c!-- \\u0026 \\u0027c\\u0027\\u000a\"");
}

// The numbers of one attribute of every element of a kind, in document order.
std::vector<double> Attributes(const std::string& svg, const std::string& element, const std::string& attribute)
{
    std::vector<double> values;
    // The space after the name keeps a longer element name that begins the same from matching.
    for (size_t at = svg.find("<" + element + " "); at != std::string::npos; at = svg.find("<" + element + " ", at + 1)) {
        const size_t end = svg.find('>', at);
        // The space before the name keeps y from matching inside cy.
        const size_t a = svg.find(" " + attribute + "=\"", at);
        // A match past the tag's end belongs to a later element, so this one lacks the attribute
        // and adds no value.
        if (a == std::string::npos || a > end) continue;
        // Skips the attribute's name and three more characters, the space, the equals sign and the
        // quote. atof stops by itself at the closing quote.
        values.push_back(std::atof(svg.c_str() + a + attribute.size() + 3));
    }
    return values;
}

TEST(Charts, TheNearestStrikeIsLowerOnTheChartWhenNearer)
{
    const ReportFigures f = Figures({At(NOW - 1200, 10, 40, StrikeType::NegativeCG), At(NOW, 10, 10, StrikeType::NegativeCG)},
                                    NOW - 1200);
    const std::vector<double> y = Attributes(NearestSvg(f, Units{}), "circle", "cy");
    // The bins between the two strikes are empty and must draw no point.
    ASSERT_EQ(y.size(), 2u);
    // In SVG y grows downwards, so the smaller cy is the higher point.
    EXPECT_LT(y[0], y[1]) << "40 km high on the chart, 10 km low, as distance up the axis";
}

TEST(Charts, TheRateBarsOfABinStandOnEachOther)
{
    // All three fall in the five minutes before noon and so in one bin: one +CG and two -IC, which
    // gives bars of height 1 to 2.
    const ReportFigures f = Figures({At(NOW - 100, 10, 40, StrikeType::PositiveCG),
                                     At(NOW - 50, 10, 40, StrikeType::NegativeIC), At(NOW - 20, 10, 40, StrikeType::NegativeIC)},
                                    NOW - 600);
    const std::string svg = RateSvg(f);
    std::vector<double> y, height;
    // Only rectangles written with x as their first attribute are taken as bars.
    for (size_t at = svg.find("<rect x="); at != std::string::npos; at = svg.find("<rect x=", at + 1)) {
        y.push_back(std::atof(svg.c_str() + svg.find(" y=\"", at) + 4));
        height.push_back(std::atof(svg.c_str() + svg.find(" height=\"", at) + 9));
    }
    ASSERT_EQ(y.size(), 2u) << "one bar of each type in the newest bin";
    // y is a bar's top and y + height its foot, so the second bar's foot must meet the first one's
    // top.
    EXPECT_NEAR(y[1] + height[1], y[0], 0.02) << "the second type's bar stands on the first's";
    EXPECT_NEAR(height[1], 2 * height[0], 0.05);
}

TEST(Page, TheLegendShowsEachTypesOwnMark)
{
    const ReportFigures f = Figures({At(NOW, 10, 40, StrikeType::NegativeCG)}, NOW - 600);
    const std::string html = ReportHtml(f, Units{}, {"L.csv"}, 0);
    for (int type = 0; type < DISCHARGE_TYPES; ++type) {
        const std::string icon = MarkIcon(static_cast<StrikeType>(type));
        EXPECT_NE(html.find(icon + " " + TypeLabel(static_cast<StrikeType>(type))), std::string::npos) << type;
        // Comparing with the lower types only meets each pair once: type 2 with 0 and 1.
        for (int other = 0; other < type; ++other) EXPECT_NE(icon, MarkIcon(static_cast<StrikeType>(other)));
    }
}

// A hand-made cell, its place now apart from its closest approach.
CellTrack MovingCell(int number, double bearing, double km)
{
    // Starts from zeros, so a field not set below has a known value.
    CellTrack c{};
    c.number = number, c.strikes = 40, c.first = NOW - 1800, c.last = NOW, c.positionAt = NOW;
    c.bearingDeg = bearing, c.distanceKm = km, c.distanceSigmaKm = 2;
    c.speedKmh = 40, c.speedSigmaKmh = 3, c.headingDeg = 180, c.headingSigmaDeg = 5;
    c.closestKm = 5, c.closestSigmaKm = 1.5, c.closestAt = NOW + 1200, c.closestSigmaSeconds = 120;
    c.trend = Trend::Approaching;
    // A trail of three hours, longer than any one element of the picture.
    for (int k = 36; k >= 0; --k) c.trail.push_back({NOW - k * 300, bearing + 0.5 * k, km + 1.5 * k, 2, 1, 0});
    // At 40 km/h a cell covers 10 km in 15 minutes and 20 km in 30, so the forecasts lie that much
    // nearer on the same bearing. Callers need km above 20 to keep the far one positive.
    c.nearForecast = {NOW + 900, bearing, km - 10, 3, 2, 0};
    c.farForecast = {NOW + 1800, bearing, km - 20, 4, 2, 0};
    return c;
}

TEST(Json, ACellsPlaceIsWhereItIsNowItsClosestApartWithTheirSigmas)
{
    TempWorkDir dir;
    ReportFigures f = Figures({At(NOW, 0, 30, StrikeType::NegativeCG)}, NOW - 600);
    // Replaces whatever cells Figures gave, so the JSON can be checked against known numbers.
    f.cells = {MovingCell(7, 0, 30)};
    WriteFileBytes("report.json", ReportJson(f, {"L.csv"}));
    // The place now is 30 km and the closest 5 km, so mixing them up would show. The 30-minute
    // forecast is 30 - 20 = 10 km, the trail has 37 places (k from 36 to 0), and 120 s of sigma
    // are 2 minutes. The c after each assert prints the cell on failure.
    EXPECT_EQ(std::system("python3 -c 'import json; c=json.load(open(\"report.json\"))[\"cells\"][0]; "
                          "assert c[\"number\"] == 7 and c[\"distance_km\"] == 30 and c[\"closest_km\"] == 5, c; "
                          "assert c[\"closest_sigma_km\"] == 1.5 and c[\"trend\"] == \"approaching\", c; "
                          "assert c[\"forecast_30_min\"][\"distance_km\"] == 10 and len(c[\"trail\"]) == 37, c; "
                          "assert c[\"position_at\"] == \"2026-06-05T12:00:00\", c; "
                          "assert c[\"closest_at_sigma_min\"] == 2, c'"),
              0);
}

TEST(Radar, ACellsTrackAndForecastStandOutWithLabelsApart)
{
    TempWorkDir dir;
    ReportFigures f = Figures({At(NOW, 0, 30, StrikeType::NegativeCG), At(NOW - 3000, 90, 100, StrikeType::NegativeCG)},
                              NOW - 3600);
    // Two cells nearly on one spot: their labels may not cover each other.
    f.cells = {MovingCell(1, 0, 60), MovingCell(2, 1, 60)};
    const std::string svg = DrawRadar(f, Units{}).svg;
    WriteFileBytes("radar.svg", svg);
    EXPECT_EQ(std::system("xmllint --noout radar.svg"), 0) << "the radar with long trails parses";
    const size_t at1 = svg.find(">Cell 1<"), at2 = svg.find(">Cell 2<");
    ASSERT_NE(at1, std::string::npos);
    ASSERT_NE(at2, std::string::npos);
    // Searches backwards from the label's words to the nearest x and y before them, which are
    // those of its own text element; + 3 skips the name, the equals sign and the quote.
    const double x1 = std::atof(svg.c_str() + svg.rfind("x=\"", at1) + 3), y1 = std::atof(svg.c_str() + svg.rfind("y=\"", at1) + 3);
    const double x2 = std::atof(svg.c_str() + svg.rfind("x=\"", at2) + 3), y2 = std::atof(svg.c_str() + svg.rfind("y=\"", at2) + 3);
    // Being apart in one direction is enough: more than 50 pixels across or more than 14 down.
    EXPECT_TRUE(std::fabs(x1 - x2) > 50 || std::fabs(y1 - y2) > 14) << x1 << "," << y1 << " and " << x2 << "," << y2;

    // The forecast's arrow and ellipse in the track colour, toward the 30-minute place (40 km north).
    f.cells = {MovingCell(1, 0, 60)};
    const Picture picture(DrawRadar(f, Units{}).svg);
    // The far forecast of a cell at 60 km is at 40 km, here turned into pixels by the radar's
    // scale.
    const double r = RADAR_RADIUS * 40.0 / RadarRange(f, Units{});
    // Samples 12 pixels farther out than the forecast place, on the way to it from the cell at 60
    // km, where the arrow's line runs. The bearing is 0, so x is the centre.
    EXPECT_TRUE(Near(picture.At(RADAR_CENTRE, static_cast<int>(RADAR_CENTRE - r - 12)), Hex(CellColour(1)), 60))
        << "the arrow toward the forecast";
    EXPECT_NE(svg.find("<ellipse"), std::string::npos);
}

// The labels of cells crowded on one spot, each placed apart from all the
// others and from the rings' labels, at the size a narrow screen sets them.
TEST(Radar, CrowdedCellsLabelsNeverSitOnEachOther)
{
    for (int count : {2, 5, 12}) {
        SCOPED_TRACE(std::to_string(count) + " cells");
        ReportFigures f = Figures({At(NOW, 0, 30, StrikeType::NegativeCG), At(NOW - 60, 90, 100, StrikeType::NegativeCG)},
                                  NOW - 3600);
        f.cells.clear();
        // Twelve cells lie within 3.3 degrees and 2.2 km of each other, so labels set simply
        // beside their cells would cover one another.
        for (int k = 1; k <= count; ++k) f.cells.push_back(MovingCell(k, 40 + 0.3 * k, 60 + 0.2 * k));
        const std::string svg = DrawRadar(f, Units{}).svg;
        struct Label {
            double left, top, right, bottom;
        };
        std::vector<Label> labels;
        for (size_t at = svg.find("<text class=\"cell-label\""); at != std::string::npos;
             at = svg.find("<text class=\"cell-label\"", at + 1)) {
            const double x = std::atof(svg.c_str() + svg.find("x=\"", at) + 3);
            const double y = std::atof(svg.c_str() + svg.find("y=\"", at) + 3);
            const size_t text = svg.find('>', at) + 1;
            // The width is estimated from the number of characters: the 7 of Cell 12 make 87.5
            // pixels.
            const double width = 12.5 * static_cast<double>(svg.find('<', text) - text); // 20 px bold, as on a phone
            // y is the line the text stands on, so the box reaches 16 pixels above it and 4 below
            // for letters that hang down.
            labels.push_back({x, y - 16, x + width, y + 4});
        }
        // Without this a radar that left out the labels it had no room for would pass the checks
        // below.
        ASSERT_EQ(labels.size(), static_cast<size_t>(count));
        for (size_t i = 0; i < labels.size(); ++i) {
            const Label& a = labels[i];
            EXPECT_TRUE(a.left >= 0 && a.right <= RADAR_SIZE && a.top >= 0 && a.bottom <= RADAR_SIZE) << "label " << i;
            for (size_t j = 0; j < i; ++j) {
                const Label& b = labels[j];
                // Two boxes overlap only if they do so both across and down; boxes that just touch
                // are allowed.
                EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
                    << "labels " << j << " and " << i << " overlap";
            }
        }
    }
}

// Each cell in its own colour, the same in its track, its label and its
// row; a track that runs out past the outer ring ends at it.
TEST(Radar, EachCellInItsColourItsTrackClippedToTheDisc)
{
    TempWorkDir dir;
    ReportFigures f = Figures({At(NOW, 0, 30, StrikeType::NegativeCG), At(NOW - 60, 90, 50, StrikeType::NegativeCG)},
                              NOW - 3600);
    f.cells = {MovingCell(1, 300, 45), MovingCell(2, 135, 40)};
    const double range = RadarRange(f, Units{});
    // The first cell's trail reaches 45 + 54 = 99 km. Were the range as wide as that, nothing
    // would need clipping and the count outside would prove nothing.
    ASSERT_LT(range, 45 + 1.5 * 36) << "the first cell's trail must run out past the outer ring";
    const std::string svg = DrawRadar(f, Units{}).svg;
    const std::string html = ReportHtml(f, Units{}, {"L.csv"}, 0);
    // Compares the text of the two colours; != on C strings would compare only their addresses.
    EXPECT_STRNE(CellColour(1), CellColour(2));
    for (int number : {1, 2}) {
        const std::string colour = CellColour(number);
        EXPECT_NE(svg.find("stroke=\"" + colour + "\" stroke-width=\"2\" stroke-dasharray"), std::string::npos) << number;
        // The dark outline is painted before the fill, so the label stays readable over rings and
        // marks while its fill keeps the cell's colour.
        EXPECT_NE(svg.find("fill=\"" + colour + "\" stroke=\"#0e1a27\" stroke-width=\"3\" paint-order=\"stroke\">Cell " +
                           std::to_string(number) + "<"),
                  std::string::npos)
            << number;
        EXPECT_NE(html.find("background:" + colour + "\"></span>Cell " + std::to_string(number) + ":"), std::string::npos)
            << number;
    }
    const Picture picture(svg);
    int inside = 0, outside = 0;
    // Goes from half the radius out to the picture's edge, over the bearings the trail covers, 300
    // to 318 degrees. The second cell is at 135 degrees, well away from this sector.
    for (double r = 0.5 * RADAR_RADIUS; r < RADAR_CENTRE; r += 1) {
        // Along the first cell's trail, which runs outward from 45 km at 300 degrees.
        for (double b = 300; b <= 319; b += 0.5) {
            const int x = static_cast<int>(std::lround(RADAR_CENTRE + r * std::sin(b * PI / 180)));
            const int y = static_cast<int>(std::lround(RADAR_CENTRE - r * std::cos(b * PI / 180)));
            if (!Near(picture.At(x, y), Hex(CellColour(1)), 40)) continue;
            (r < RADAR_RADIUS + 1 ? inside : outside) += 1;
        }
    }
    // Shows that the track is really there, so that finding none of its colour outside means it
    // was clipped and not left undrawn.
    EXPECT_GT(inside, 20) << "the track is drawn within the disc";
    EXPECT_EQ(outside, 0) << "the track runs on past the outer ring";
}

} // namespace
