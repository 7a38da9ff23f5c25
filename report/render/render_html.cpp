/*
 * Builds the report's page as one string, out of functions that each return a piece of HTML, many
 * of them empty when they have nothing to say. ReportPage joins the pieces once into a top, a head
 * and a body, and File and Served put their own script, and Served its attributes, between these.
 * Some pieces end open for the next one to go on: the style sheet, the legend's paragraph and the
 * body's opening tag, so their order matters. File names, log lines and the warning's and cells'
 * sentences pass through EscapeHtml; what is already HTML does not.
 */
#include "report/render/render_html.h"

#include <cmath>
#include <cstdio>

#include "log/calendar.h"
#include "report/reading/log_tail.h"
#include "report/render/live_page.h"
#include "report/render/page_alert.h"
#include "report/render/render_charts.h"
#include "report/render/render_radar.h"
#include "report/render/render_svg.h"
#include "report/figures/warning_text.h"

namespace {

// More logs than this are named by the first and the last.
constexpr size_t MAX_NAMED_FILES = 4;

// The last media query is left without its closing brace, which PageHead adds after the charts'
// rules; a rule put at the end here holds on narrow screens only. The classes stale and armed are
// set on the root element by the page's scripts: the first brings out the stale note, the second
// hides the alert note.
const char* const STYLE =
    "body{margin:0;padding:12px 16px;background:#08121c;color:#d0d8e2;overflow-wrap:anywhere;"
    "font:14px/1.4 'DejaVu Sans',Arial,sans-serif}"
    "h1{font-size:22px;margin:0 0 4px}svg{display:block;max-width:100%;height:auto}"
    ".legend svg{display:inline-block;vertical-align:-2px}"
    ".grid>div{flex:1 1 560px;max-width:760px;min-width:0}"
    "h2{font-size:16px;margin:18px 0 6px}"
    ".sub{color:#8fa3b8;margin:0 0 12px}.grid{display:flex;flex-wrap:wrap;gap:24px}"
    ".legend span{display:inline-block;margin-right:14px;white-space:nowrap}"
    ".swatch{display:inline-block;width:12px;height:12px;"
    "margin-right:4px;vertical-align:-1px}table{border-collapse:collapse;margin-top:4px}"
    ".table{overflow-x:auto}td,th{padding:3px 12px 3px 0;text-align:left;vertical-align:top;overflow-wrap:normal}"
    "th{color:#8fa3b8;font-weight:normal;white-space:nowrap}"
    ".note{color:#8fa3b8;font-size:12px;max-width:640px}"
    ".skipped{color:#ffb86b}.skipped code{font-size:12px}"
    ".replay{background:#2a3b52;color:#fff;padding:6px 10px;font-weight:bold}"
    ".stale-note{display:none;background:#5a1d1d;color:#fff;padding:6px 10px}"
    ".stale .stale-note{display:block}"
    ".banner{margin:0 0 12px;padding:10px 16px;border-radius:4px;color:#fff;font-size:18px;font-weight:bold}"
    ".banner[data-state=caution]{color:#111}"
    ".alert-note{color:#8fa3b8;font-size:12px;margin:-6px 0 12px}.armed .alert-note{display:none}"
    // On a phone a cell's row is a block of lines, each named, not five narrow columns.
    "@media(max-width:600px){table.stack tr:first-child{display:none}table.stack tr{display:block;"
    "padding:6px 0;border-top:1px solid #1f3347}table.stack td{display:block;padding:1px 0}"
    "table.stack td[data-name]::before{content:attr(data-name) ': ';color:#8fa3b8}"
    // The pictures are drawn smaller there: their text set larger, no letter under 10 px at 400 px.
    // Left open for the charts' own rules (ChartNarrowStyle).
    "svg.radar text{font-size:20px}svg.radar text.cell-label{font-size:18px}";

// Under --watch the page reloads itself until the watcher's own expiry has
// passed; then it says that it is no longer updated. Only the page's clock
// can tell, so this one script stands in for a refresh header.
const char* const RELOAD_SCRIPT =
    "<script>(function(){var expires=%lld000,every=%lld;"
    "if(Date.now()>expires){document.documentElement.className='stale';return;}"
    "setTimeout(function(){location.reload();},Math.min(every,Math.max(expires-Date.now(),0)+50));})();"
    "</script>";

// The warning's state and what it says, at the top of the page.
std::string Banner(const ReportFigures& f, const Units& units)
{
    // No banner also means no element with the id warning, which the live page's script checks for
    // before it calls the alert.
    if (!f.warning.shown) return "";
    const WarningState state = f.warning.state.state;
    // The live page's script finds the banner by this id and hands its data-state and text to the
    // alert. The style sheet uses the same attribute to give caution dark text.
    return std::string("<p class=\"banner\" id=\"warning\" data-state=\"") + WarningStateName(state) +
           "\" style=\"background:" + WarningColour(state) + "\">" + EscapeHtml(WarningBanner(f.warning, units)) +
           "</p>\n";
}

std::string Swatch(const char* colour)
{
    return std::string("<span class=\"swatch\" style=\"background:") + colour + "\"></span>";
}

// What the dashed rings are, and what a cell's marks are.
std::string RingLegend(const ReportFigures& f, const Units& units)
{
    // Goes on in the paragraph that AgeLegend opened, so each part begins with a line break and
    // none closes the paragraph.
    std::string html;
    if (f.warning.shown) {
        html += "<br/>Rings: ";
        for (const WarningRing& ring : WarningRings(f.warning.settings))
            html += "<span>" + RingSwatch(ring.state) + " " + DistanceText(ring.km, units) + ", " + ring.name +
                    " distance</span>";
    }
    if (!f.cells.empty())
        html += "<br/>Cells: each in its own colour, a dot where it is, dashed where it has been, an arrow to where "
                "it will be in " + std::to_string(FAR_FORECAST_SECONDS / 60) + " min (the ellipse: give or take).";
    return html;
}

// What the bands along the charts' time axes are.
std::string BandLegend(const ReportFigures& f)
{
    if (!f.warning.shown) return "";
    std::string html = "Bands: ";
    // Clear is not among them, as AddWarningBands draws no band for it.
    const struct {
        WarningState state;
        const char* name;
    } bands[] = {{WarningState::Caution, "caution"},
                 {WarningState::Warning, "warning: go indoors"},
                 {WarningState::Countdown, "stay in: the all clear counting down"}};
    for (const auto& band : bands) html += "<span>" + BandSwatch(band.state) + " " + band.name + "</span>";
    return html;
}

// The radar's legend, its paragraph left open for the rings and the cells.
std::string AgeLegend(const RadarFigures& radar)
{
    std::string html = "<p class=\"legend\">Age: ";
    const double span = static_cast<double>(radar.ageSpan);
    // Minutes for a storm, hours for a day or two, days beyond.
    const double unit = span <= 3 * HOUR_SECONDS ? MINUTE_SECONDS : span <= 3 * DAY_SECONDS ? HOUR_SECONDS : DAY_SECONDS;
    // The exact comparison of doubles holds, as unit was set from one of these same constants.
    // Both limits belong to the smaller unit: a span of just 3 hours is still told in minutes.
    const char* unitName = unit == MINUTE_SECONDS ? "min" : unit == HOUR_SECONDS ? "h" : "d";
    for (int k = 0; k < AGE_CLASSES; ++k) {
        // Class k is the k-th equal part of the span, its bounds in the unit chosen. If there were
        // six classes, a span of 45 minutes would give 0 to 7.5, 7.5 to 15 and so on.
        const double low = span * k / AGE_CLASSES / unit, high = span * (k + 1) / AGE_CLASSES / unit;
        char text[96];
        // Each number takes its precision from the argument before it: one decimal below 10, none
        // from 10 on, and a first bound of 0 written plainly.
        std::snprintf(text, sizeof text, "%.*f&#8211;%.*f %s", low < 10 && low != 0 ? 1 : 0, low, high < 10 ? 1 : 0,
                      high, unitName);
        html += "<span>" + Swatch(AGE_COLOURS[k]) + text + "</span>";
    }
    html += "<br/>Type: ";
    for (int type = 0; type < DISCHARGE_TYPES; ++type)
        html += std::string("<span>") + MarkIcon(static_cast<StrikeType>(type)) + " " +
                TypeLabel(static_cast<StrikeType>(type)) + "</span>";
    return html;
}

// What the radar leaves out or shades, said under it.
std::string RadarNote(const Radar& radar, const Units& units)
{
    std::string note;
    // The total named here is marks and shaded squares together; strikes beyond the range are not
    // in it and get their own sentence.
    if (radar.shaded > 0)
        note += "The newest " + CountText(radar.marked) + " of " + CountText(radar.marked + radar.shaded) +
                " strikes are marks; the older " + CountText(radar.shaded) +
                (radar.shaded == 1 ? " is a shaded square" : " are shaded squares") + ", brighter where more fell. ";
    if (radar.beyond > 0) {
        char limit[48];
        // The range is printed as it stands beside the unit's name, so it must already be in the
        // reader's units, not in kilometres.
        std::snprintf(limit, sizeof limit, "%g %s", radar.range, units.DistanceName());
        note += CountText(radar.beyond) + (radar.beyond == 1 ? " strike beyond " : " strikes beyond ") + limit +
                (radar.beyond == 1 ? " is not drawn." : " are not drawn.");
    }
    return note.empty() ? "" : "<p class=\"note\">" + note + "</p>";
}

std::string TypeTable(const ReportFigures& f, const Units& units)
{
    std::string html = "<div class=\"table\"><table>";
    // Both texts go in as HTML, as the heads bring swatches and the values an entity for the dash;
    // a caller with plain text must escape it first.
    auto row = [&](const std::string& head, const std::string& value) {
        html += "<tr><th>" + head + "</th><td>" + value + "</td></tr>";
    };
    for (int type = 0; type < DISCHARGE_TYPES; ++type)
        row(Swatch(TYPE_COLOURS[type]) + TypeLabel(static_cast<StrikeType>(type)), CountText(f.counts.discharges[type]));
    char rate[32];
    std::snprintf(rate, sizeof rate, "%.1f", f.dischargesPerMinute);
    row("all discharges", CountText(f.counts.Discharges()));
    row("noise", CountText(f.counts.noise));
    // The row needs a first and a last strike to name its time, so without strikes it is left out,
    // while the counts above still show their zeros.
    if (!f.strikes.empty()) {
        // Over the strikes' time; with dates when it runs over midnight.
        const int64_t first = f.strikes.front().time, last = f.strikes.back().time;
        // Strikes from 23:50 to 00:10 have different day starts, so both ends are given with their
        // dates, cut to the minute.
        const bool oneDay = DayStart(first) == DayStart(last);
        const auto at = [&](int64_t t) { return oneDay ? ClockText(t) : DateTimeText(t).substr(0, 16); };
        row("per minute", std::string(rate) + " (" + at(first) + "&#8211;" + at(last) + ")");
    }
    // In a span of more than a day the clock time alone would not tell the day, so the date stays;
    // otherwise the first 11 characters, the date and its space, are cut. The text is used only if
    // there is a closest strike.
    const std::string when = f.to - f.from > DAY_SECONDS ? DateTimeText(f.closest.time) : DateTimeText(f.closest.time).substr(11);
    if (f.hasClosest)
        row("closest", DistanceText(f.closest.distanceKm, units) + " " + CompassPoint(f.closest.bearingDeg) + " at " +
                           when + " (" + TypeLabel(f.closest.type) + ")");
    else
        row("closest", "none");
    return html + "</table></div>";
}

// ", newest strike ...", and under --watch the now it runs to when that is later.
std::string NewestText(const ReportFigures& f)
{
    std::string text = f.strikes.empty() ? ", no strike in it"
                                         : ", newest strike " + DateTimeText(f.strikes.back().time);
    // The empty list is tested first, as back() needs a strike. Without one the now is always
    // told; with one, only when it is later, as the same time twice would say nothing.
    if (f.strikes.empty() || f.now > f.strikes.back().time) text += ", now " + DateTimeText(f.now);
    return text;
}

// A report as of a moment before the clock's says so, with the date.
std::string ReplayNote(const ReportFigures& f)
{
    // A clock of 0 means there is none to compare with. Up to a minute behind still counts as now:
    // at a clock of 1000 a warning as of 940 gets no note, one as of 939 does.
    if (f.clock == 0 || f.warning.now >= f.clock - 60) return "";
    return "<p class=\"replay\" id=\"replay\">A replay: the warning and the figures as they stood at " +
           DateTimeText(f.warning.now).substr(0, 16) + ", not now (" + DateTimeText(f.clock).substr(0, 16) +
           ").</p>";
}

// Logs whose names say nothing of their unit are read in kilometres, and said to be.
std::string UnitNote(const std::vector<std::string>& files)
{
    // Only the logs read on that assumption are listed, so a reader can tell which distances to
    // doubt; when every name gives its unit there is no note.
    std::string named;
    for (const std::string& file : files)
        if (NameGivesNoUnit(file)) named += (named.empty() ? "" : ", ") + EscapeHtml(file);
    if (named.empty()) return "";
    return "<p class=\"note\" id=\"unit-note\">Read in kilometres, as their names do not say: " + named +
           " (a log in miles is named as Corvane names it, L&lt;date&gt;M.csv).</p>";
}

// The lines of the logs left out, counted, the first few named.
std::string SkippedLines(const ReportFigures& f)
{
    if (f.skippedLines == 0) return "";
    std::string html = "<p class=\"skipped\">" + CountText(f.skippedLines) +
                       (f.skippedLines == 1 ? " line of the logs was" : " lines of the logs were") +
                       " left out: not a Corvane log&#8217;s, or a strike that cannot be true.";
    // A line left out may hold anything, so it is escaped: a stray angle bracket would otherwise
    // be taken for a tag and break the page.
    for (const std::string& line : f.firstSkipped) html += "<br/><code>" + EscapeHtml(line) + "</code>";
    // firstSkipped may hold fewer lines than were counted. With 12 left out and 5 kept, the five
    // are shown and the ellipsis stands for the other seven.
    if (f.skippedLines > static_cast<int64_t>(f.firstSkipped.size())) html += "<br/>&#8230;";
    return html + "</p>";
}

// Over days, each day's cells (those confirmed on it) and how close they came.
std::string DayTable(const ReportFigures& f, const Units& units)
{
    if (f.days.empty()) return "";
    std::string html =
        "<h2>Storm cells by day</h2><div class=\"table\"><table><tr><th>day</th><th>cells</th><th>closest</th></tr>";
    // One row for each day in the list, its cells joined by commas in the order they come.
    for (const DayCells& day : f.days) {
        std::string closest;
        // A cell confirmed late in a day may come closest after its midnight: then with its date.
        for (const DayCells::Brief& cell : day.cells)
            closest += (closest.empty() ? "" : ", ") + std::string("cell ") + std::to_string(cell.number) + " " +
                       DistanceText(cell.closestKm, units) + " at " + ClockText(cell.closestAt, day.day);
        html += "<tr><td>" + DateTimeText(day.day).substr(0, 10) + "</td><td>" +
                CountText(static_cast<int64_t>(day.cells.size())) + "</td><td>" + closest + "</td></tr>";
    }
    return html + "</table></div>";
}

std::string CellTable(const ReportFigures& f, const Units& units)
{
    // Unlike the tables that vanish when empty, this one says so, as its heading is written by
    // PageFigures in any case.
    if (f.cells.empty()) return "<p>No storm cell in the last hours of the span.</p>";
    // On a narrow screen the class stack hides this heading row and turns each cell into a line
    // led by its data-name. The names below repeat the headings for that reason and must change
    // with them. The first column has none, as its sentence speaks for itself.
    std::string html = "<div class=\"table\"><table class=\"stack\"><tr><th>cell</th><th>trend</th>"
                       "<th>give or take</th><th>strikes</th><th>seen</th></tr>";
    for (const CellTrack& cell : f.cells)
        html += "<tr><td>" + Swatch(CellColour(cell.number)) + EscapeHtml(CellSentence(cell, f.now, units)) +
                "</td><td data-name=\"trend\">" + TrendName(cell.trend) + (cell.ended ? ", ended" : "") +
                "</td><td data-name=\"give or take\">" +
                EscapeHtml(SigmaText(cell, units)) + "</td><td data-name=\"strikes\">" + CountText(cell.strikes) +
                "</td><td data-name=\"seen\">" + ClockText(cell.first) + "&#8211;" + ClockText(cell.last) +
                "</td></tr>";
    return html + "</table></div><p class=\"note\">Give or take: the true value lies that close about two times "
                  "in three (one standard deviation).</p>";
}

// From the doctype up to the script that keeps the page up to date.
std::string PageTop(double refreshSeconds)
{
    // The character set comes first in the head, as browsers look for it only near the start of a
    // page. Elements without content are closed with a slash because the page is XHTML as well.
    std::string html = "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en\"><head>"
                       "<meta charset=\"utf-8\"/>"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>";
    if (refreshSeconds > 0) {
        // Rounded up to whole seconds: a refresh of 0.5 becomes 1, where 0 would have the page
        // reload without a pause. Being in noscript, it acts only where scripts are off and
        // neither of the updating scripts can run.
        const long long seconds = std::lround(std::ceil(refreshSeconds));
        html += "<noscript><meta http-equiv=\"refresh\" content=\"" + std::to_string(seconds) + "\"/></noscript>";
    }
    return html;
}

std::string ReloadScript(double refreshSeconds, int64_t expiresAt)
{
    // A report that is not watched is written once and needs no reloading.
    if (refreshSeconds <= 0) return "";
    char script[512];
    // The expiry goes in as seconds, and the three zeros in the script's text make milliseconds of
    // it, while the interval is multiplied here. With a refresh of 10 s and 4 s left the page
    // reloads after 4.05 s, just past the expiry, and so finds out whether a newer one was
    // written. The buffer must hold the whole script with both numbers, as snprintf cuts off the
    // rest, closing tag included.
    std::snprintf(script, sizeof script, RELOAD_SCRIPT, static_cast<long long>(expiresAt),
                  std::llround(refreshSeconds * 1000));
    return script;
}

// From the title to the body's opening tag, left open for its attributes.
std::string PageHead(const ReportFigures& f, const Units& units, bool alerts)
{
    // With a warning the title is the text that PageAlertCall also passes on, so the alert's
    // setting of the title leaves it as it was.
    const std::string title = f.warning.shown ? WarningTitle(f.warning, units)
                                              : "Corvane storm report, " + DateTimeText(f.now);
    // The charts' rules fall into the media query that STYLE left open, and the brace after them
    // closes it. The alert's script stands in the head so that corvaneAlert is defined before the
    // body calls it.
    return "<title>" + EscapeHtml(title) + "</title><style>" + std::string(STYLE) + ChartNarrowStyle() + "}</style>" +
           (alerts ? PAGE_ALERT_SCRIPT : "") + "</head><body";
}

// "Storm report", its span and the logs it is of.
std::string Heading(const ReportFigures& f, const std::vector<std::string>& files, const Written& written)
{
    std::string html = "<h1>Storm report</h1><p class=\"sub\">" + DateTimeText(f.from) + " to " +
                       DateTimeText(f.to) + NewestText(f) + " (the logs' clock). From ";
    // Up to four logs are each named; five are told as their count with the first and the last,
    // which mark the ends only if the list is in order.
    if (files.size() > MAX_NAMED_FILES)
        html += CountText(static_cast<int64_t>(files.size())) + " logs, " + EscapeHtml(files.front()) + " to " +
                EscapeHtml(files.back());
    else
        for (size_t i = 0; i < files.size(); ++i) html += (i > 0 ? ", " : "") + EscapeHtml(files[i]);
    html += ".";
    // The time of writing comes from this computer and the times before it from the logs, so the
    // sentence says which clock it means; with no text it is left out.
    if (!written.text.empty()) html += " Written " + EscapeHtml(written.text) + " (this computer&#8217;s clock).";
    return html + "</p>\n";
}

// The pictures and the tables, after the heading.
std::string PageFigures(const ReportFigures& f, const RadarFigures& radarFigures, const Units& units)
{
    // Drawn before the text is put together, as both the picture and the counts in the note
    // beneath it come from this one result.
    const Radar radar = DrawRadar(f, radarFigures, units);
    // The radar's legend is one paragraph made by two functions: AgeLegend opens it, RingLegend
    // adds to it and the closing tag follows here. A piece put between them would land inside the
    // paragraph.
    std::string html = "<div class=\"grid\"><div><h2>Radar</h2>" + radar.svg + AgeLegend(radarFigures) +
                       RingLegend(f, units) + "</p>" + RadarNote(radar, units) +
                       "</div>\n<div><h2>Strikes per minute, every " + std::to_string(f.binSeconds / 60) +
                       " minutes</h2>" + RateSvg(f) + "<p class=\"legend\">";
    for (int type = 0; type < DISCHARGE_TYPES; ++type)
        html += std::string("<span>") + Swatch(TYPE_COLOURS[type]) + TypeLabel(static_cast<StrikeType>(type)) +
                "</span>";
    // Told under both charts, as both have the bands: below the rate chart within the types'
    // paragraph, below the nearest strikes in one of its own. When empty, the line break and that
    // second paragraph go too.
    const std::string bands = BandLegend(f);
    return html + (bands.empty() ? "" : "<br/>" + bands) + "</p><h2>Nearest strike</h2>" + NearestSvg(f, units) +
           (bands.empty() ? "" : "<p class=\"legend\">" + bands + "</p>") + "<h2>Counts</h2>" + TypeTable(f, units) +
           "<h2>Storm cells</h2>" + CellTable(f, units) + DayTable(f, units) + "</div></div>\n</body></html>\n";
}

} // namespace

// Both kinds of quote are replaced too, so that the result can stand in an attribute as well as
// between tags. Each character is looked at once, so the ampersands written here are not escaped
// again; a text passed through twice would show its entities to the reader. Bytes of UTF-8 letters
// go through unchanged, as none of them equals one of the five.
std::string EscapeHtml(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

ReportPage::ReportPage(const ReportFigures& f, const RadarFigures& radar, const Units& units,
                       const std::vector<std::string>& files, double refreshSeconds, const Written& written)
    : refreshSeconds_(refreshSeconds), written_(written)
{
    // Only a watched page can see a warning begin.
    const bool alerts = refreshSeconds > 0 && f.warning.shown;
    // The page is cut after this part because File and Served each put their own script here,
    // before the title and the style.
    top_ = PageTop(refreshSeconds);
    head_ = PageHead(f, units, alerts);
    // The bracket closes the body's opening tag, which head_ left open so that Served can add
    // attributes to it. Banner and replay note come before everything else, as they say whether
    // the page can be acted on now.
    body_ = ">\n" + Banner(f, units) + ReplayNote(f);
    // The call comes after the banner and runs when the page is loaded. The note under it stays
    // until the page is armed by a click, as browsers allow no sound before one.
    if (alerts)
        body_ += PageAlertCall(f.warning, units) +
                 "<p class=\"alert-note\">Click anywhere on this page to let it sound an alarm, and show a "
                 "notification, when a warning begins.</p>";
    // Written into the page from the start and hidden by the style, as a page that is no longer
    // updated could not fetch it later. The script that finds the expiry passed only sets the
    // class that shows it.
    if (refreshSeconds > 0)
        body_ += "<p class=\"stale-note\">This page is no longer updated: corvane-report --watch last wrote it at " +
                 EscapeHtml(written.text) + ".</p>";
    // These pieces come with or without a watch; PageFigures must be last, as it closes the body
    // and the page.
    body_ += Heading(f, files, written) + UnitNote(files) + SkippedLines(f) + PageFigures(f, radar, units);
}

std::string ReportPage::File() const
{
    // Without a refresh the script is empty, and the page is the same three parts joined as they
    // are.
    return top_ + ReloadScript(refreshSeconds_, written_.expiresAt) + head_ + body_;
}

std::string ReportPage::Served() const
{
    // The version and the expiry are attributes of the body, not of the head, because the live
    // script swaps the whole body: the new numbers arrive with the new content, and the next
    // comparison is made with what is really shown.
    return top_ + (refreshSeconds_ > 0 ? LivePageHead(refreshSeconds_) : "") + head_ +
           LivePageAttributes(written_.servedVersion, written_.expiresAt) + body_;
}

std::string ReportHtml(const ReportFigures& f, const RadarFigures& radar, const Units& units,
                       const std::vector<std::string>& files, double refreshSeconds, const Written& written)
{
    const ReportPage page(f, radar, units, files, refreshSeconds, written);
    // A version above 0 chooses the page that follows the event stream; 0 gives the one that
    // reloads itself, or stands still without a refresh.
    return written.servedVersion > 0 ? page.Served() : page.File();
}
