/*
 * Words the messages of the event stream, each closed by the blank line that ends a server-sent
 * event. The two named events carry the report's number twice, as the event's id and within its
 * JSON.
 */
#include "report/render/render_events.h"

#include "report/figures/warning_text.h"
#include "report/render/render_json.h"

namespace {

// The event's data is one line of JSON, which holds no raw line break.
std::string Event(const char* name, int64_t version, const std::string& data)
{
    return std::string("event: ") + name + "\nid: " + std::to_string(version) + "\ndata: " + data + "\n\n";
}

} // namespace

const char* const KEEP_ALIVE_EVENT = ":\n\n";

std::string ReportEvent(int64_t version, const WarningFigures& warning)
{
    // The quotes belong to the value, as null must stand without them.
    const std::string state =
        warning.shown ? std::string("\"") + WarningStateName(warning.state.state) + "\"" : std::string("null");
    return Event("report", version, "{\"version\":" + std::to_string(version) + ",\"state\":" + state + "}");
}

std::string WarningEvent(int64_t version, const WarningFigures& now, WarningState previous)
{
    // WarningNowFields brings its fields without braces, so they are put around it here.
    return Event("warning", version,
                 "{\"version\":" + std::to_string(version) + ",\"previous_state\":\"" + WarningStateName(previous) +
                     "\"," + WarningNowFields(now) + "}");
}

std::string RetryEvent(int64_t milliseconds)
{
    // Without a data line a browser takes the delay but fires no event.
    return "retry: " + std::to_string(milliseconds) + "\n\n";
}
