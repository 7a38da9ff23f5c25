// The reports the server hands out: each numbered, with the events it
// brings to the subscribers of /events.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "report/figures/figures.h"

struct ServedReport {
    int64_t version = 0;
    std::string page, json;
    std::string reportEvent; // also a new subscriber's first
    std::string newEvents;   // for the subscribers: the warning's change, if any, then the report
};

class ServedReports {
public:
    // The number the next report's page is to carry.
    int64_t NextVersion() const { return version_ + 1; }
    // The next report, its page rendered with NextVersion().
    std::shared_ptr<const ServedReport> Next(std::string page, std::string json, const WarningFigures& warning);

private:
    int64_t version_ = 0;
    WarningState last_ = WarningState::Clear;
    bool shown_ = false; // the last report showed a warning
};
