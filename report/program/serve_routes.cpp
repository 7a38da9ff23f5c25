/*
 * Judges a request from its head alone and gives the status and route to answer with. VerdictFor
 * runs its checks in a fixed order, the first that fails deciding the status, with IsLoopbackHost
 * as its Host check.
 */
#include "report/program/serve_routes.h"

#include <array>
#include <cctype>
#include <string>

namespace {

struct Path {
    std::string_view target;
    Route route;
};
constexpr std::array<Path, 3> ROUTES{{{"/", Route::Page}, {"/report.json", Route::Json}, {"/events", Route::Events}}};

bool SameLetters(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

// A colon with no ']' after it starts a port, which must be the server's. At port 8080, [::1]:8080
// leaves [::1] as the name, while the last colon of a bare [::1] belongs to the address. Without a
// port the name alone decides.
bool IsLoopbackHost(std::string_view host, unsigned short port)
{
    std::string_view name = host;
    if (const size_t colon = host.rfind(':'); colon != std::string_view::npos && host.find(']', colon) == std::string_view::npos) {
        if (host.substr(colon + 1) != std::to_string(port)) return false;
        name = host.substr(0, colon);
    }
    return SameLetters(name, "localhost") || name == "127.0.0.1" || name == "[::1]";
}

// The method is tested first, so a POST with a body gets 405, not 413.
Verdict VerdictFor(const RequestHead& request, const Listening& listening)
{
    const bool head = request.method == "HEAD";
    if (!head && request.method != "GET") return {405};
    if (request.hasBody) return {413};
    if (request.http11 && !request.host) return {400};
    if (listening.loopback && request.host && !IsLoopbackHost(*request.host, listening.port)) return {403};
    // The whole target must match: /events?x=1 gives 404.
    for (const Path& path : ROUTES)
        if (request.target == path.target) return {200, path.route, head};
    return {404};
}

const char* StatusText(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 413: return "Content Too Large";
    case 431: return "Request Header Fields Too Large";
    case 503: return "Service Unavailable";
    default: return "Error";
    }
}
