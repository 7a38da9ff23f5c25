// The report as one self-contained HTML page: nothing from outside, the
// pictures inline, and no script but the reload of a watched page (or, served,
// its updating in place).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "report/figures/figures.h"
#include "report/figures/radar_figures.h"
#include "report/figures/wording.h"

// Text for the page, with &, <, >, " and ' escaped.
std::string EscapeHtml(const std::string& text);

// When the page was written, as this computer's clock shows it, and (under
// --watch) when it expires unless written again: seconds from 1970 UTC.
struct Written {
    std::string text;
    int64_t expiresAt = 0;
    // Served over HTTP: the report's number in the server's event stream,
    // and the page updates in place. 0: a file, which reloads itself.
    int64_t servedVersion = 0;
};

// A page rendered once, then put together as a file's, which under --watch
// reloads itself until written.expiresAt (for a tab beside Corvane), or as
// a served one, numbered written.servedVersion, which updates in place.
class ReportPage {
public:
    ReportPage(const ReportFigures& figures, const RadarFigures& radar, const Units& units,
               const std::vector<std::string>& files, double refreshSeconds, const Written& written);
    std::string File() const;
    std::string Served() const;

private:
    double refreshSeconds_;
    Written written_;
    std::string top_, head_, body_; // around the script that keeps it up to date, and the body's attributes
};

// The file's page, or the served one where written.servedVersion is set.
std::string ReportHtml(const ReportFigures& figures, const RadarFigures& radar, const Units& units,
                       const std::vector<std::string>& files, double refreshSeconds, const Written& written = {});
inline std::string ReportHtml(const ReportFigures& figures, const Units& units, const std::vector<std::string>& files,
                              double refreshSeconds, const Written& written = {})
{
    return ReportHtml(figures, RadarOf(figures, units), units, files, refreshSeconds, written);
}
