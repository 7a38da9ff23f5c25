/*
 * Numbers each report and prepares its event texts, remembering the last warning state shown so
 * that a change is told once.
 */
#include "report/program/served_report.h"

#include "report/render/render_events.h"

std::shared_ptr<const ServedReport> ServedReports::Next(std::string page, std::string json,
                                                        const WarningFigures& warning)
{
    auto report = std::make_shared<ServedReport>();
    report->version = ++version_;
    report->page = std::move(page);
    report->json = std::move(json);
    report->reportEvent = ReportEvent(report->version, warning);
    // The first report is the state as found, not a change.
    if (warning.shown && shown_ && warning.state.state != last_)
        report->newEvents = WarningEvent(report->version, warning, last_);
    report->newEvents += report->reportEvent;
    // A report without a warning leaves both as they were, so the next warning is compared with
    // the last one shown.
    if (warning.shown) last_ = warning.state.state, shown_ = true;
    return report;
}
