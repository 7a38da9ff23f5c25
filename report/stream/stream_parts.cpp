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
        parts_.push_back({{day, {}, {}, false}, next, from, Stream(settings)});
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

void StreamParts::Cut::TakeFrom(const Stream& stream)
{
    mark = stream.MarkAt(day);
    warning = stream.Now();
    taken = true;
}

void StreamParts::Feed(Stream& stream, Cut& cut, size_t from, size_t to) const
{
    for (size_t i = from; i < to; ++i) {
        const Strike strike = strikes_[i];
        if (!cut.taken && strike.time >= cut.day) cut.TakeFrom(stream);
        stream.Feed(strike);
    }
}

// Feeds the part from where it stopped up to its end.
void StreamParts::Run(Part& part) const
{
    const size_t to = std::min(end_, strikes_.FirstAtOrAfter(part.end));
    Feed(part.stream, part.cut, part.first, to);
    // No strike of its own days: the part before reports everything up to them.
    if (!part.cut.taken) part.cut.TakeFrom(part.stream);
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
// lost by then reacquired after (the part before reported it as lost).
bool StreamParts::Joins(const Stream& before, const Stream& after, const Cut& cut)
{
    return cut.warning == before.Now() && after.KeptSince(cut.mark);
}

// A part that does not join the part before is dropped, the part before streamed on over its days
// (and joined again to its own).
void StreamParts::JoinEarlierParts()
{
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
    for (size_t k = 1; k < parts_.size();) {
        Part& before = parts_[k - 1];
        if (Joins(before.stream, parts_[k].stream, parts_[k].cut)) {
            ++k;
            continue;
        }
        before.end = parts_[k].end;
        Run(before);
        parts_.erase(parts_.begin() + static_cast<long>(k));
        k = std::max<size_t>(1, k - 1);
    }
}

void StreamParts::ReportedBefore(size_t before, int64_t nextPeriod, std::vector<CellView>& lost,
                       std::vector<WarningPeriod>& periods) const
{
    for (size_t k = 0; k < before; ++k) {
        const Part& part = parts_[k];
        const int64_t periodsTo = k + 1 < before ? parts_[k + 1].cut.mark.periodStart : nextPeriod;
        const std::vector<CellView>& lostThere = part.stream.Lost();
        for (size_t i = part.cut.mark.lost; i < lostThere.size(); ++i) {
            lost.push_back(lostThere[i]);
            // It ended a day before the stream's newest strike: only its brief is shown.
            lost.back().trail = {};
        }
        for (const WarningPeriod& p : part.stream.Periods())
            if (p.start >= part.cut.mark.periodStart && p.start < periodsTo) periods.push_back(p);
    }
}

void StreamParts::FeedLast(Stream& last, size_t from, size_t to)
{
    last_ = &last;
    Feed(last, lastCut_, from, to);
}

bool StreamParts::Finish(const std::vector<Stream*>& lasts)
{
    JoinEarlierParts();
    if (parts_.empty()) return true;
    if (!last_) return false;
    if (!lastCut_.taken) lastCut_.TakeFrom(*last_);
    if (!Joins(parts_.back().stream, *last_, lastCut_)) return false;
    std::vector<CellView> lost;
    std::vector<WarningPeriod> periods;
    ReportedBefore(parts_.size(), lastCut_.mark.periodStart, lost, periods);
    for (Stream* last : lasts) last->TakeOn(lost, periods, lastCut_.mark);
    return true;
}

Stream StreamParts::JoinedBefore()
{
    Part& last = parts_.back();
    std::vector<CellView> lost;
    std::vector<WarningPeriod> periods;
    ReportedBefore(parts_.size() - 1, last.cut.mark.periodStart, lost, periods);
    last.stream.TakeOn(std::move(lost), std::move(periods), last.cut.mark);
    return std::move(last.stream);
}

Stream StreamInParts(const PackedStrikes& strikes, size_t first, size_t end, const WarningSettings& settings)
{
    StreamParts parts(strikes, first, end, settings);
    parts.Start();
    Stream stream(settings);
    parts.FeedLast(stream, parts.LastFirst(), end);
    if (parts.Finish({&stream})) return stream;
    stream = parts.JoinedBefore();
    for (size_t i = parts.JoinedBeforeEnd(); i < end; ++i) stream.Feed(strikes[i]);
    return stream;
}
