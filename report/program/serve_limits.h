// The served report's bounds: what any client, however slow or greedy, may
// hold of the server. Memory stays below MAX_CONNECTIONS times (two headers'
// bytes, the queued events and one report held by a write).
#pragma once

#include <cstddef>

// Connections open at once, subscribers to /events among them; beyond, 503 and closed.
constexpr size_t MAX_CONNECTIONS = 256;
// The request line and headers together; beyond, 431 and closed.
constexpr size_t HEADER_BYTES = 8 * 1024;
// A request's line and headers must have come this soon after the
// connection opened or the last answer was sent; else it is closed.
constexpr int REQUEST_SECONDS = 10;
// A refused client's further bytes are read and dropped this long at most.
constexpr int LINGER_SECONDS = 2;
// Each answer, and each event to a subscriber, must have been taken this soon.
constexpr int WRITE_SECONDS = 10;
// Events waiting for a subscriber to take them; beyond, it is closed
// (its page asks anew when it comes back).
constexpr size_t QUEUED_EVENT_BYTES = 64 * 1024;
// An idle subscriber gets a comment this often, so that a gone client is found.
constexpr int KEEP_ALIVE_SECONDS = 15;
// How soon a dropped subscriber's browser tries again.
constexpr int RETRY_MILLISECONDS = 2000;
