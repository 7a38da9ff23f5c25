// The served page's updating in place: it listens to the server's event
// stream and, at a report it does not show yet, fetches the page anew and
// puts its body and title in place of its own, with no reload. It asks anew
// when it is shown again (a phone's screen unlocked, a tab brought back) and
// when the stream comes back, and says when it is no longer updated. Where
// scripts are off, the page reloads itself instead.
#pragma once

#include <cstdint>
#include <string>

// For the page's head, with the banner's size on a phone; checkSeconds: how
// often it looks whether it expired.
std::string LivePageHead(double checkSeconds);
// The body's attributes the script reads: the report's number in the stream
// and when the page expires unless a newer one comes (seconds from 1970).
std::string LivePageAttributes(int64_t version, int64_t expiresAt);
