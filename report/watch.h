// Watching the logs: cheap looks at their sizes and times, a new report
// only when something changed.
#pragma once

#include <functional>
#include <string>
#include <vector>

// What the inputs hold now: each log's name, size and time of change, or
// why they cannot be listed.
std::string LogsFingerprint(const std::vector<std::string>& inputs);

// Looks every intervalSeconds and calls rebuild at the start and after each
// change, and whenever due says so, until keepGoing says no. A failed
// rebuild waits for the next change.
void WatchLogs(const std::vector<std::string>& inputs, double intervalSeconds, const std::function<void()>& rebuild,
               const std::function<bool()>& keepGoing, const std::function<bool()>& due = {});
