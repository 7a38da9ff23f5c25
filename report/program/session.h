// A report's session: the strikes of the span as the logs give them, the
// lines left out, the stream over them, and the figures at a moment. Strikes
// older than the span's stream are dropped, so that memory follows the span,
// not the logs.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "report/figures/figures.h"
#include "report/reading/log_tail.h"
#include "report/program/span.h"
#include "report/stream/checkpoints.h"
#include "report/stream/stream.h"

struct SessionSettings {
    SpanAsked span;
    WarningSettings warning;
    // Watched: a copy of the stream is kept a while before the newest strike, for late lines.
    bool watched = false;
};

class Session {
public:
    explicit Session(const SessionSettings& settings);
    // Everything fed so far is dropped (the logs are read anew).
    void Restart();
    void Feed(PackedStrikes strikes); // in any order
    void Feed(const std::vector<Strike>& strikes) { Feed(PackedStrikes(strikes)); }
    void Skip(const std::vector<BadLine>& lines);
    std::optional<int64_t> Newest() const;
    // Whether a log dated day may hold strikes of the span or of its stream before it.
    bool Wanted(int64_t day, std::optional<int64_t> newest) const;
    // The figures of the span (one without --to ends at end), and the
    // warning as issued live up to warningNow; watched, a span that reaches
    // the newest strike runs on to warningNow. False with error when the span
    // is backwards or holds no strike (and does not run on).
    bool Figures(int64_t end, int64_t warningNow, ReportFigures& figures, std::string& error) const;
    bool Figures(int64_t now, ReportFigures& figures, std::string& error) const
    {
        return Figures(now, now, figures, error);
    }

private:
    void Track(size_t fresh, int64_t oldestFresh);
    void StreamFromStart();
    int64_t PartStartsWanted() const;
    void FeedStream(size_t from);
    void UpToNow(ReportFigures& figures, int64_t warningNow, int64_t shownTo) const;
    void RunOn(ReportFigures& figures, int64_t warningNow, int64_t shownTo, bool live) const;
    int64_t StreamStart() const; // StreamStartFor the span as of the newest strike

    SessionSettings settings_;
    PackedStrikes& Kept(); // strikes_, to change

    // By time, from the span's stream start on when the span ends at the newest
    // (EndsAtTheNewest); shared with the figures.
    std::shared_ptr<PackedStrikes> strikes_;
    bool fed_ = false;
    int64_t oldest_ = 0, newest_ = 0; // of every strike fed, kept or not
    int64_t skipped_ = 0;
    std::vector<std::string> firstSkipped_;
    // The stream (cells and warning), fed every strike
    // from the span's stream start on as it comes, so that a cell keeps its
    // number; tracked up to trackedTo_.
    Stream stream_;
    int64_t trackedTo_ = INT64_MIN;
    // Copies of it to resume from: for late lines and a span that ends early.
    Checkpoints checkpoints_;
};
