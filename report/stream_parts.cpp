/*
 * Streams a long run of strikes in parts cut at midnights, the earlier ones on threads while the
 * caller feeds the last into its own history. Each part after the first starts with strikes from
 * before its first day, to warm up, and notes a cut where its own days begin. At each seam the
 * warning there must equal the one the part before ended with; only then are their cells and
 * periods joined. Start comes first, then FeedLast and Finish, which joins the threads; Earlier is
 * for when Finish returns false.
 */
#include "report/stream_parts.h"

#include <algorithm>
#include <atomic>

#include "report/cells.h"
#include "report/cores.h"

namespace {

constexpr int64_t DAY = 86400;
constexpr int64_t PART_SECONDS = STREAM_PART_DAYS * DAY;

// The parts' first days: the part midnights whose warm-up the stream holds,
// up to a day before its last strike.
std::vector<int64_t> PartDays(int64_t firstStrike, int64_t lastStrike)
{
    std::vector<int64_t> days;
    // Strictly after the first strike: with parts of 10 days, one on day 23 gives day 30 first.
    for (int64_t day = (firstStrike / PART_SECONDS + 1) * PART_SECONDS; day < lastStrike - DAY; day += PART_SECONDS)
        if (StreamStartFor(day) > firstStrike) days.push_back(day);
    return days;
}

} // namespace

// Days d1 and d2 make two parts, up to d1 and from d1 to d2; the caller's history has the rest,
// warmed up from before d2. With no days there are no parts, and it has everything from first on.
StreamParts::StreamParts(const PackedStrikes& strikes, size_t first, size_t end, const WarningSettings& settings)
    : strikes_(strikes), end_(std::min(end, strikes.size())), lastFirst_(first)
{
    if (first >= end_) return;
    const std::vector<int64_t> days = PartDays(strikes.TimeAt(first), strikes.TimeAt(end_ - 1));
    if (days.empty()) return;
    int64_t day = INT64_MIN;
    size_t from = first;
    for (int64_t next : days) {
        parts_.push_back({day, next, from, WarningHistory(settings), {}, {}, false});
        day = next;
        from = strikes.FirstAtOrAfter(StreamStartFor(next));
    }
    lastFirst_ = from;
    lastDay_ = day;
}

StreamParts::~StreamParts()
{
    for (std::thread& thread : threads_)
        if (thread.joinable()) thread.join();
}

// Feeds the part from where it stopped up to its end.
void StreamParts::Run(Part& part) const
{
    for (size_t i = part.first; i < end_; ++i) {
        const Strike strike = strikes_[i];
        if (strike.time >= part.end) break;
        // Before the strike is fed, so that the cut holds the warm-up alone.
        if (!part.cutTaken && strike.time >= part.day) TakeCut(part);
        part.history.Feed(strike);
    }
    // No strike of its own days: the part before tells everything up to them.
    if (!part.cutTaken) TakeCut(part);
    // Where a later Run goes on once the end has been moved.
    part.first = std::min(end_, strikes_.FirstAtOrAfter(part.end));
}

void StreamParts::TakeCut(Part& part)
{
    part.cut = part.history.CutAt(part.day);
    part.atCut = part.history.Now();
    part.cutTaken = true;
}

void StreamParts::Start()
{
    if (parts_.empty()) return;
    // Shared, as the threads outlive this call. Each index is handed out once, so no two threads
    // run the same part.
    auto next = std::make_shared<std::atomic<size_t>>(0);
    const auto runSome = [this, next] {
        for (size_t i; (i = (*next)++) < parts_.size();) Run(parts_[i]);
    };
    const size_t helpers = std::min(parts_.size(), UsableCores());
    for (size_t t = 0; t < helpers; ++t) threads_.emplace_back(runSome);
}

// A part that did not start where the part before came to is dropped, the part before streamed on over its days.
void StreamParts::JoinEarlierParts()
{
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
    for (size_t k = 1; k < parts_.size();) {
        Part& before = parts_[k - 1];
        if (parts_[k].atCut == before.history.Now()) {
            ++k;
            continue;
        }
        // k stays: with B dropped from A, B, C, A runs on over B's days and is then compared with
        // C. A keeps its first cut.
        before.end = parts_[k].end;
        Run(before);
        parts_.erase(parts_.begin() + static_cast<long>(k));
    }
}

void StreamParts::Told(size_t before, int64_t nextPeriod, std::vector<CellView>& finished,
                       std::vector<WarningPeriod>& periods) const
{
    for (size_t k = 0; k < before; ++k) {
        const Part& part = parts_[k];
        // A period going on at a seam is in both histories; it is taken from the later part, which
        // knows how it went on.
        const int64_t periodsTo = k + 1 < before ? parts_[k + 1].cut.periodStart : nextPeriod;
        const std::vector<CellView>& told = part.history.Stream().Finished();
        for (size_t i = part.cut.finished; i < told.size(); ++i) {
            finished.push_back(told[i]);
            // It ended a day before the stream's newest strike: only its brief is shown.
            finished.back().trail = {};
        }
        for (const WarningPeriod& p : part.history.Periods())
            if (p.start >= part.cut.periodStart && p.start < periodsTo) periods.push_back(p);
    }
}

void StreamParts::FeedLast(WarningHistory& last, size_t from, size_t to)
{
    last_ = &last;
    for (size_t i = from; i < to; ++i) {
        const Strike strike = strikes_[i];
        if (!lastCutTaken_ && strike.time >= lastDay_) TakeLastCut();
        last.Feed(strike);
    }
}

void StreamParts::TakeLastCut()
{
    lastCut_ = last_->CutAt(lastDay_);
    lastAtCut_ = last_->Now();
    lastCutTaken_ = true;
}

bool StreamParts::Finish(const std::vector<WarningHistory*>& lasts)
{
    JoinEarlierParts();
    if (parts_.empty()) return true;
    if (!lastCutTaken_) {
        if (!last_) return false;
        TakeLastCut();
    }
    // On false the histories in lasts are left untouched.
    if (!(lastAtCut_ == parts_.back().history.Now())) return false;
    std::vector<CellView> finished;
    std::vector<WarningPeriod> periods;
    Told(parts_.size(), lastCut_.periodStart, finished, periods);
    for (WarningHistory* last : lasts) last->TakeOn(finished, periods, lastCut_);
    return true;
}

// Needs at least one part, and moves the last part's history out, so it can be called only once.
WarningHistory StreamParts::Earlier()
{
    Part& last = parts_.back();
    std::vector<CellView> finished;
    std::vector<WarningPeriod> periods;
    Told(parts_.size() - 1, last.cut.periodStart, finished, periods);
    last.history.TakeOn(std::move(finished), std::move(periods), last.cut);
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
    // The last stretch is streamed again, now from the earlier parts' state instead of a warm-up.
    for (size_t i = parts.EarlierEnd(); i < end; ++i) history.Feed(strikes[i]);
    return history;
}
