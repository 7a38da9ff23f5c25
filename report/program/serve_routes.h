// What the served report answers, decided from a request's method, target,
// Host and whether it has a body alone: three fixed routes, read-only, and
// nothing of the request goes further than this comparison.
#pragma once

#include <optional>
#include <string_view>

enum class Route { None, Page, Json, Events };

struct RequestHead {
    std::string_view method;
    std::string_view target;
    std::optional<std::string_view> host;
    bool http11 = true;
    bool hasBody = false;
};

// Where the server listens. On a loopback address only a Host naming this
// computer is served, so that a page from elsewhere cannot read the report
// through the user's browser (DNS rebinding).
struct Listening {
    bool loopback = true;
    unsigned short port = 0;
};

struct Verdict {
    int status = 200;
    Route route = Route::None; // with status 200
    bool head = false;         // the headers only
};

Verdict VerdictFor(const RequestHead& request, const Listening& listening);

// Whether host (a Host header's value) names this computer's loopback at port.
bool IsLoopbackHost(std::string_view host, unsigned short port);

// The reason phrase of the statuses the server gives.
const char* StatusText(int status);
