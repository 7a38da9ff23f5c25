#include "report/stream/stream_parts.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "log/calendar.h"
#include "report/base/cores.h"
#include "report/stream/stream_start.h"

namespace {

constexpr int64_t PART_SECONDS = STREAM_PART_DAYS * DAY_SECONDS;

// The parts' first days: the part midnights whose warm-up the stream holds,
// up to a day before its last strike.
std::vector<int64_t> PartDays(int64_t firstStrike, int64_t lastStrike)
{
    std::vector<int64_t> days;
    for (int64_t day = (firstStrike / PART_SECONDS + 1) * PART_SECONDS; day < lastStrike - DAY_SECONDS; day += PART_SECONDS)
        if (StreamStartFor(day) > firstStrike) days.push_back(day);
    return days;
}

} // namespace

StreamParts::StreamParts(const PackedStrikes& strikes, size_t first, size_t end, const WarningSettings& settings)
    : strikes_(strikes), end_(std::min(end, strikes.size())), lastFirst_(first)
{
    if (first >= end_) return;
    const std::vector<int64_t> days = PartDays(strikes.TimeAt(first), strikes.TimeAt(end_ - 1));
    if (days.empty()) return;
    int64_t day = INT64_MIN;
    size_t from = first;
    for (int64_t next : days) {
        parts_.push_back({{day, {}, {}, false}, next, from, WarningHistory(settings)});
        day = next;
        from = strikes.FirstAtOrAfter(StreamStartFor(next));
    }
    lastFirst_ = from;
    lastCut_.day = day;
}

StreamParts::~StreamParts()
{
    for (std::thread& thread : threads_)
        if (thread.joinable()) thread.join();
}

void StreamParts::Cut::TakeFrom(const WarningHistory& history)
{
    at = history.CutAt(day);
    warning = history.Now();
    taken = true;
}

void StreamParts::Feed(WarningHistory& history, Cut& cut, size_t from, size_t to) const
{
    for (size_t i = from; i < to; ++i) {
        const Strike strike = strikes_[i];
        if (!cut.taken && strike.time >= cut.day) cut.TakeFrom(history);
        history.Feed(strike);
    }
}

// Feeds the part from where it stopped up to its end.
void StreamParts::Run(Part& part) const
{
    const size_t to = std::min(end_, strikes_.FirstAtOrAfter(part.end));
    Feed(part.history, part.cut, part.first, to);
    // No strike of its own days: the part before tells everything up to them.
    if (!part.cut.taken) part.cut.TakeFrom(part.history);
    part.first = to;
}

void StreamParts::Start()
{
    if (parts_.empty()) return;
    auto next = std::make_shared<std::atomic<size_t>>(0);
    const auto runSome = [this, next] {
        for (size_t i; (i = (*next)++) < parts_.size();) Run(parts_[i]);
    };
    const size_t helpers = std::min(parts_.size(), UsableCores());
    for (size_t t = 0; t < helpers; ++t) threads_.emplace_back(runSome);
}

// The part's warning at its cut must be the one the stream before came to, and no cell it had
// forgotten by then found anew after (the part before told of it as forgotten).
bool StreamParts::Joins(const WarningHistory& before, const WarningHistory& after, const Cut& cut)
{
    return cut.warning == before.Now() && after.KeptSince(cut.at);
}

// A part that does not join the part before is dropped, the part before streamed on over its days
// (and joined again to its own).
void StreamParts::JoinEarlierParts()
{
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
    for (size_t k = 1; k < parts_.size();) {
        Part& before = parts_[k - 1];
        if (Joins(before.history, parts_[k].history, parts_[k].cut)) {
            ++k;
            continue;
        }
        before.end = parts_[k].end;
        Run(before);
        parts_.erase(parts_.begin() + static_cast<long>(k));
        k = std::max<size_t>(1, k - 1);
    }
}

void StreamParts::Told(size_t before, int64_t nextPeriod, std::vector<CellView>& finished,
                       std::vector<WarningPeriod>& periods) const
{
    for (size_t k = 0; k < before; ++k) {
        const Part& part = parts_[k];
        const int64_t periodsTo = k + 1 < before ? parts_[k + 1].cut.at.periodStart : nextPeriod;
        const std::vector<CellView>& told = part.history.Stream().Finished();
        for (size_t i = part.cut.at.finished; i < told.size(); ++i) {
            finished.push_back(told[i]);
            // It ended a day before the stream's newest strike: only its brief is shown.
            finished.back().trail = {};
        }
        for (const WarningPeriod& p : part.history.Periods())
            if (p.start >= part.cut.at.periodStart && p.start < periodsTo) periods.push_back(p);
    }
}

void StreamParts::FeedLast(WarningHistory& last, size_t from, size_t to)
{
    last_ = &last;
    Feed(last, lastCut_, from, to);
}

bool StreamParts::Finish(const std::vector<WarningHistory*>& lasts)
{
    JoinEarlierParts();
    if (parts_.empty()) return true;
    if (!last_) return false;
    if (!lastCut_.taken) lastCut_.TakeFrom(*last_);
    if (!Joins(parts_.back().history, *last_, lastCut_)) return false;
    std::vector<CellView> finished;
    std::vector<WarningPeriod> periods;
    Told(parts_.size(), lastCut_.at.periodStart, finished, periods);
    for (WarningHistory* last : lasts) last->TakeOn(finished, periods, lastCut_.at);
    return true;
}

WarningHistory StreamParts::Earlier()
{
    Part& last = parts_.back();
    std::vector<CellView> finished;
    std::vector<WarningPeriod> periods;
    Told(parts_.size() - 1, last.cut.at.periodStart, finished, periods);
    last.history.TakeOn(std::move(finished), std::move(periods), last.cut.at);
    return std::move(last.history);
}

WarningHistory StreamInParts(const PackedStrikes& strikes, size_t first, size_t end, const WarningSettings& settings)
{
    StreamParts parts(strikes, first, end, settings);
    parts.Start();
    WarningHistory history(settings);
    parts.FeedLast(history, parts.LastFirst(), end);
    if (parts.Finish({&history})) return history;
    history = parts.Earlier();
    for (size_t i = parts.EarlierEnd(); i < end; ++i) history.Feed(strikes[i]);
    return history;
}
