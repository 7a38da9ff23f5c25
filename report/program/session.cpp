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
    // Only a span that ends at the newest strike and starts before it can let
    // go, of what its stream does not start with.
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
// out of turn) has it run again over the strikes kept, from the checkpoint
// before it when there is one. A stream run from its start over many days
// runs its days in parts side by side.
void Session::Track(size_t fresh, int64_t oldestFresh)
{
    const PackedStrikes& kept = *strikes_;
    bool fromStart = trackedTo_ == INT64_MIN;
    if (!fromStart && oldestFresh < trackedTo_) {
        const Checkpoint* resume = checkpoints_.ResumeFor(oldestFresh);
        stream_ = resume ? resume->stream : Stream(settings_.warning);
        fresh = resume ? kept.FirstAtOrAfter(resume->at) : 0;
        fromStart = !resume;
    }
    const size_t start = std::max(fresh, kept.FirstAtOrAfter(StreamStart()));
    if (!fromStart) {
        FeedStream(start, nullptr);
    } else {
        checkpoints_.Clear();
        StreamParts parts(kept, start, kept.size(), settings_.warning);
        parts.Start();
        if (!FeedStream(parts.LastFirst(), &parts)) {
            // The last part began where the stream would not have: the stream goes on from the parts before.
            stream_ = parts.JoinedBefore();
            checkpoints_.Clear();
            FeedStream(parts.JoinedBeforeEnd(), nullptr);
        }
    }
    trackedTo_ = kept.back().time;
    stream_.AdvanceTo(trackedTo_);
}

// Feeds the strikes from index from on; with parts, as the last of them,
// which the parts before are then given to (false when they could not be).
bool Session::FeedStream(size_t from, StreamParts* parts)
{
    const PackedStrikes& kept = *strikes_;
    const auto feed = [&](size_t a, size_t b) {
        if (parts) return parts->FeedLast(stream_, a, b);
        for (size_t i = a; i < b; ++i) stream_.Feed(kept[i]);
    };
    // Under --watch, a checkpoint a while before the newest strike, so that a late line is not a run from the start.
    const size_t copyAt = settings_.watched ? checkpoints_.NextAt(kept, from, newest_) : kept.size();
    feed(from, copyAt);
    if (copyAt < kept.size()) checkpoints_.Keep(kept.TimeAt(copyAt), stream_);
    feed(copyAt, kept.size());
    if (!parts) return true;
    // With parts, the checkpoints were cleared before: those made now are a day after the last
    // part's start at the soonest, so after its cut, and are given what the parts before reported.
    std::vector<Stream*> lasts{&stream_};
    for (Stream* copy : checkpoints_.Streams()) lasts.push_back(copy);
    return parts->Finish(lasts);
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
    if (!live && figures.now == trackedTo_) {
        DescribeCells(stream_.Cells(figures.now), figures);
    } else if (!live) {
        // A span that ends before the newest strike is streamed anew up to its
        // end, as every report's, and on to a now before the newest strike (--now).
        const PackedStrikes& kept = *strikes_;
        Stream anew = StreamInParts(kept, kept.FirstAtOrAfter(StreamStartFor(figures.from)),
                                    kept.FirstAfter(figures.now), settings_.warning);
        anew.AdvanceTo(figures.now);
        DescribeCells(anew.Cells(figures.now), figures);
        if (warningNow < trackedTo_) {
            for (size_t i = kept.FirstAfter(figures.now); i < kept.FirstAfter(warningNow); ++i) anew.Feed(kept[i]);
            anew.Tick(warningNow);
            figures.warning = anew.Figures(figures.from, shownTo);
        }
    }
    // The warning goes on from the stream to its own now (the clock's); a live report's cells with it.
    // Long after the newest strike only the clock moves on: the stream is looked at until it settled.
    if (warningNow >= trackedTo_) {
        Stream ahead = stream_;
        const int64_t settled = std::min(warningNow, trackedTo_ + SETTLED_SECONDS);
        ahead.Tick(settled);
        figures.warning = ahead.Figures(figures.from, shownTo);
        if (settled < warningNow) {
            figures.warning.now = warningNow;
            if (!figures.warning.periods.empty() && figures.warning.periods.back().end == settled)
                figures.warning.periods.back().end = warningNow;
        }
        if (live) {
            ahead.AdvanceTo(settled);
            DescribeCells(ahead.Cells(figures.now), figures);
        }
    }
    figures.skippedLines = skipped_;
    figures.firstSkipped = firstSkipped_;
    return true;
}
