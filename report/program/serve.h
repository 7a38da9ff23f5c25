// The live report over HTTP (corvane-report --serve): GET / the page, which
// updates in place; /report.json the figures; /events the server-sent
// events, to each subscriber. The server runs on a thread of its own and
// only hands out what it was given, so that no client can hold up the watch
// or another client.
#pragma once

#include <memory>
#include <string>

#include "report/program/served_report.h"

class ReportServer {
public:
    // Listens at address:port (port 0: a free one); throws std::runtime_error
    // saying why when it cannot.
    ReportServer(const std::string& address, unsigned short port);
    ~ReportServer();
    ReportServer(const ReportServer&) = delete;
    ReportServer& operator=(const ReportServer&) = delete;

    unsigned short Port() const;
    // From any thread: served from now on, its events sent to every subscriber.
    void Publish(std::shared_ptr<const ServedReport> report);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
