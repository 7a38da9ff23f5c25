#include "report/stream_parts.h"

#include <algorithm>
#include <atomic>

#include "report/cells.h"
#include "report/cores.h"

namespace {

constexpr int64_t DAY = 86400;
constexpr int64_t PART_SECONDS = STREAM_PART_DAYS * DAY;
// Each thread holds a heap of its own; more than so many stream no faster.
constexpr size_t MAX_THREADS = 8;

// The parts' first days: the part midnights whose warm-up the stream holds,
// up to a day before its last strike.
std::vector<int64_t> PartDays(int64_t firstStrike, int64_t lastStrike)
{
    std::vector<int64_t> days;
    for (int64_t day = (firstStrike / PART_SECONDS + 1) * PART_SECONDS; day < lastStrike - DAY; day += PART_SECONDS)
        if (StreamStartFor(day) > firstStrike) days.push_back(day);
    return days;
}

} // namespace

StreamParts::StreamParts(const PackedStrikes& strikes, size_t first, const WarningSettings& settings)
    : strikes_(strikes), lastFirst_(first)
{
    if (first >= strikes.size()) return;
    const std::vector<int64_t> days = PartDays(strikes.TimeAt(first), strikes.back().time);
    if (days.empty()) return;
    int64_t day = INT64_MIN;
    size_t from = first;
    for (int64_t next : days) {
        parts_.push_back({day, next, from, WarningHistory(settings), {}});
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

void StreamParts::Run(Part& part) const
{
    bool cut = false;
    for (size_t i = part.first; i < strikes_.size(); ++i) {
        const Strike strike = strikes_[i];
        if (strike.time >= part.end) break;
        if (!cut && strike.time >= part.day) part.cut = part.history.CutAt(part.day), cut = true;
        part.history.Feed(strike);
    }
}

void StreamParts::Start()
{
    if (parts_.empty()) return;
    auto next = std::make_shared<std::atomic<size_t>>(0);
    const auto runSome = [this, next] {
        for (size_t i; (i = (*next)++) < parts_.size();) Run(parts_[i]);
    };
    const size_t helpers = std::min({parts_.size(), UsableCores(), MAX_THREADS});
    for (size_t t = 0; t < helpers; ++t) threads_.emplace_back(runSome);
}

void StreamParts::Finish(const std::vector<WarningHistory*>& lasts, const WarningHistory::Cut& lastCut)
{
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
    if (parts_.empty()) return;
    std::vector<CellView> finished;
    std::vector<WarningPeriod> periods;
    for (size_t k = 0; k < parts_.size(); ++k) {
        const Part& part = parts_[k];
        const int64_t nextPeriod = k + 1 < parts_.size() ? parts_[k + 1].cut.periodStart : lastCut.periodStart;
        const std::vector<CellView>& told = part.history.Stream().Finished();
        for (size_t i = part.cut.finished; i < told.size(); ++i) {
            finished.push_back(told[i]);
            // It ended a day before the stream's newest strike: only its brief is shown.
            finished.back().trail = {};
        }
        for (const WarningPeriod& p : part.history.Periods())
            if (p.start >= part.cut.periodStart && p.start < nextPeriod) periods.push_back(p);
    }
    for (WarningHistory* last : lasts) last->TakeOn(finished, periods, lastCut);
}
