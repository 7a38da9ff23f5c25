/*
 * Polls the logs and rebuilds when the text made of their names, sizes and times differs from the
 * last look's. The look is taken before the rebuild, so a log that grows meanwhile differs at the
 * next look and is built again.
 */
#include "report/watch.h"

#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

#include "report/strikes.h"

namespace fs = std::filesystem;

std::string LogsFingerprint(const std::vector<std::string>& inputs)
{
    std::vector<std::string> files;
    std::string fingerprint, error;
    for (const std::string& input : inputs)
        if (!ListLogs(input, files, error)) fingerprint += error + "\n";
    for (const std::string& file : files) {
        std::error_code failed;
        const auto size = fs::file_size(file, failed);
        const auto changed = fs::last_write_time(file, failed).time_since_epoch().count();
        fingerprint += file + "\t" + (failed ? "-" : std::to_string(size) + "\t" + std::to_string(changed)) + "\n";
    }
    return fingerprint;
}

void WatchLogs(const std::vector<std::string>& inputs, double intervalSeconds, const std::function<void()>& rebuild,
               const std::function<bool()>& keepGoing, const std::function<bool()>& due)
{
    std::string seen;
    // With no inputs the text is empty, just as seen is at the start; the flag still brings the
    // first rebuild.
    bool first = true;
    while (keepGoing()) {
        const std::string now = LogsFingerprint(inputs);
        if (first || now != seen || (due && due())) rebuild();
        seen = now;
        first = false;
        std::this_thread::sleep_for(std::chrono::duration<double>(intervalSeconds));
    }
}
