#include "report/program/session.h"

#include <algorithm>

#include "log/calendar.h"
#include "report/figures/cells.h"
#include "report/stream/stream_parts.h"
#include "report/stream/stream_start.h"
#include "report/figures/summary.h"
#include "report/figures/wording.h"

namespace {

// Bad lines named on the page; the rest are counted.
constexpr size_t NAMED_SKIPPED_LINES = 5;
// A day without a strike has the warning clear and every cell ended (within
// the clear time, the time a cell is carried on, the time it may be found
// again): from then on the stream is the same at every minute.
constexpr int64_t SETTLED_SECONDS = DAY_SECONDS;

bool ByTime(const Strike& a, const Strike& b)
{
    return a.time < b.time;
}

PackedStrikes InTimeOrder(PackedStrikes strikes)
{
    if (strikes.InTimeOrder()) return strikes;
    std::vector<Strike> sorted = strikes.Strikes();
    std::stable_sort(sorted.begin(), sorted.end(), ByTime);
    return PackedStrikes(sorted);
}

// Fresh strikes older than the newest kept go in among them, after the kept ones of their second.
void MergeInto(PackedStrikes& kept, const PackedStrikes& fresh)
{
    const size_t from = kept.FirstAfter(fresh.front().time);
    const std::vector<Strike> tail = kept.Strikes(from), more = fresh.Strikes();
    std::vector<Strike> merged(tail.size() + more.size());
    std::merge(tail.begin(), tail.end(), more.begin(), more.end(), merged.begin(), ByTime);
    kept.Truncate(from);
    kept.Append(PackedStrikes(merged));
}

} // namespace

Session::Session(const SessionSettings& settings)
    : settings_(settings), strikes_(std::make_shared<PackedStrikes>()), stream_(settings.warning)
{
}

void Session::Restart()
{
    strikes_ = std::make_shared<PackedStrikes>();
    stream_ = Stream(settings_.warning);
    trackedTo_ = INT64_MIN;
    checkpoints_.Clear();
    fed_ = false;
    oldest_ = newest_ = 0;
    skipped_ = 0;
    firstSkipped_.clear();
}

void Session::Feed(PackedStrikes strikes)
{
    if (strikes.empty()) return;
    strikes = InTimeOrder(std::move(strikes));
    const int64_t oldestFresh = strikes.front().time;
    oldest_ = fed_ ? std::min(oldest_, oldestFresh) : oldestFresh;
    newest_ = fed_ ? std::max(newest_, strikes.back().time) : strikes.back().time;
    fed_ = true;
    PackedStrikes& kept = Kept();
    const size_t before = kept.size();
    if (before == 0)
        kept = std::move(strikes);
    else if (oldestFresh < kept.back().time)
        MergeInto(kept, strikes);
    else
        kept.Append(strikes);
    Track(before, oldestFresh);
    // Only a span that ends at the newest strike and starts before it can
    // drop what its stream does not start with.
    if (EndsAtTheNewest(settings_.span))
        kept.EraseFirst(kept.FirstAtOrAfter(StreamStart()));
}

// Figures made before share the strikes: they keep theirs, these change.
PackedStrikes& Session::Kept()
{
    if (strikes_.use_count() > 1) strikes_ = std::make_shared<PackedStrikes>(*strikes_);
    return *strikes_;
}

int64_t Session::StreamStart() const
{
    int64_t from = 0, to = 0;
    ResolveSpan(settings_.span, oldest_, newest_, from, to);
    return StreamStartFor(from);
}

// The new strikes (from index fresh on, the oldest of them at oldestFresh)
// go to the stream; one older than what it has seen (a log that filled in
// out of turn) has it resume from the newest checkpoint before it, or stream
// again from its start when there is none.
void Session::Track(size_t fresh, int64_t oldestFresh)
{
    const PackedStrikes& kept = *strikes_;
    const bool late = trackedTo_ != INT64_MIN && oldestFresh < trackedTo_;
    if (late) checkpoints_.DropAfter(oldestFresh);
    const Checkpoint* resume = late ? checkpoints_.ResumeFor(oldestFresh, StreamStart()) : nullptr;
    if (trackedTo_ == INT64_MIN || (late && !resume)) {
        StreamFromStart();
    } else {
        if (resume) stream_ = resume->stream, fresh = kept.FirstAtOrAfter(resume->at);
        FeedStream(std::max(fresh, kept.FirstAtOrAfter(StreamStart())));
    }
    trackedTo_ = kept.back().time;
    stream_.AdvanceTo(trackedTo_);
}

// A stream over many days runs its days in parts side by side, the last on
// this thread; the copy at a part's start is kept for a span that ends in it.
void Session::StreamFromStart()
{
    const PackedStrikes& kept = *strikes_;
    checkpoints_.Clear();
    checkpoints_.KeepPartStartsUpTo(PartStartsWanted());
    StreamParts parts(kept, kept.FirstAtOrAfter(StreamStart()), kept.size(), settings_.warning, checkpoints_);
    parts.Start();
    Checkpoint start = parts.LastStart();
    stream_ = std::move(start.stream);
    FeedStream(kept.FirstAtOrAfter(start.at));
    if (parts.Finish(stream_)) return;
    // The last part did not go on from the parts before: the stream does, over its days.
    start = parts.Before();
    stream_ = std::move(start.stream);
    FeedStream(kept.FirstAtOrAfter(start.at));
}

// The newest strike a span that ends before the newest strike holds, to
// resume from; under --watch any, for late lines; else none.
int64_t Session::PartStartsWanted() const
{
    int64_t from = 0, to = 0;
    ResolveSpan(settings_.span, oldest_, newest_, from, to);
    const PackedStrikes& kept = *strikes_;
    const size_t end = kept.FirstAfter(to);
    if (to < newest_) return end > 0 ? kept.TimeAt(end - 1) : INT64_MIN;
    return settings_.watched ? INT64_MAX : INT64_MIN;
}

// Feeds the strikes from index from on; under --watch with a checkpoint a
// while before the newest strike, so that a late line is not a run from the start.
void Session::FeedStream(size_t from)
{
    const PackedStrikes& kept = *strikes_;
    const size_t copyAt = settings_.watched ? checkpoints_.NextAt(kept, from, newest_) : kept.size();
    for (size_t i = from; i < copyAt; ++i) stream_.Feed(kept[i]);
    if (copyAt < kept.size()) checkpoints_.KeepRecent(kept.TimeAt(copyAt), stream_);
    for (size_t i = copyAt; i < kept.size(); ++i) stream_.Feed(kept[i]);
}

void Session::Skip(const std::vector<BadLine>& lines)
{
    for (const BadLine& line : lines) {
        if (firstSkipped_.size() < NAMED_SKIPPED_LINES) firstSkipped_.push_back(line.Message());
        ++skipped_;
    }
}

std::optional<int64_t> Session::Newest() const
{
    if (!fed_) return std::nullopt;
    return newest_;
}

bool Session::Wanted(int64_t day, std::optional<int64_t> newest) const
{
    if (!newest) return true;
    int64_t from = 0, to = 0;
    ResolveSpan(settings_.span, INT64_MIN / 2, *newest, from, to);
    // A log holds its own day and a day on either side; the stream starts before the span.
    return day + DAY_SECONDS > StreamStartFor(from) && day - DAY_SECONDS <= to;
}

bool Session::Figures(int64_t end, int64_t warningNow, ReportFigures& figures, std::string& error) const
{
    if (!fed_) return error = "no strikes in the logs", false;
    int64_t from = 0, to = 0;
    ResolveSpan(settings_.span, oldest_, newest_, end, from, to);
    // Only two times given can be backwards; a --from after the newest strike finds none.
    if (from > to && settings_.span.to.given)
        return error = "the span is backwards: it starts at " + DateTimeText(from) + ", after its end at " +
                       DateTimeText(to),
               false;
    const StrikeView strikes = StrikesBetween(*strikes_, from, to);
    // A watched span that reaches the newest strike runs on to now, with strikes or without.
    const bool live = settings_.watched && warningNow >= trackedTo_ && from <= to &&
                      (strikes.empty() ? to >= trackedTo_ : strikes.back().time == trackedTo_);
    if (strikes.empty() && !live)
        return error = "no strikes from " + DateTimeText(from) + " to " + DateTimeText(to), false;
    figures = Summarise(strikes_, strikes, from, to, live ? warningNow : INT64_MIN);
    const int64_t shownTo = std::max(figures.to, warningNow);
    if (!live) UpToNow(figures, warningNow, shownTo);
    if (warningNow >= trackedTo_) RunOn(figures, warningNow, shownTo, live);
    figures.skippedLines = skipped_;
    figures.firstSkipped = firstSkipped_;
    return true;
}

// The cells at the figures' now, and the warning at a now before the newest
// strike (--now): the stream's at the newest strike; a span that ends before
// it resumes from the checkpoint before its end.
void Session::UpToNow(ReportFigures& figures, int64_t warningNow, int64_t shownTo) const
{
    if (figures.now == trackedTo_) return DescribeCells(stream_.Cells(figures.now), figures);
    const PackedStrikes& kept = *strikes_;
    // None kept before its end (late lines dropped it): a fresh stream at the span's stream start.
    const int64_t start = StreamStartFor(figures.from);
    const Checkpoint* resume = checkpoints_.ResumeFor(figures.now, start);
    Checkpoint early = resume ? *resume : Checkpoint{start, Stream(settings_.warning)};
    for (size_t i = kept.FirstAtOrAfter(early.at); i < kept.FirstAfter(figures.now); ++i) early.stream.Feed(kept[i]);
    early.stream.AdvanceTo(figures.now);
    DescribeCells(early.stream.Cells(figures.now), figures);
    if (warningNow >= trackedTo_) return;
    for (size_t i = kept.FirstAfter(figures.now); i < kept.FirstAfter(warningNow); ++i) early.stream.Feed(kept[i]);
    early.stream.Tick(warningNow);
    figures.warning = early.stream.Figures(figures.from, shownTo);
}

// The warning goes on from the stream to its own now (the clock's); a live
// report's cells with it. Long after the newest strike only the clock moves
// on: the stream is looked at until it settled.
void Session::RunOn(ReportFigures& figures, int64_t warningNow, int64_t shownTo, bool live) const
{
    Stream ahead = stream_;
    const int64_t settled = std::min(warningNow, trackedTo_ + SETTLED_SECONDS);
    ahead.Tick(settled);
    figures.warning = ahead.Figures(figures.from, shownTo);
    if (settled < warningNow) {
        figures.warning.now = warningNow;
        if (!figures.warning.periods.empty() && figures.warning.periods.back().end == settled)
            figures.warning.periods.back().end = warningNow;
    }
    if (!live) return;
    ahead.AdvanceTo(settled);
    DescribeCells(ahead.Cells(figures.now), figures);
}
