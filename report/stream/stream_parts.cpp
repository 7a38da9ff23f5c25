/*
 * Cuts a long run of strikes at fixed midnights, streams the parts before the last on helper
 * threads, and joins their reports. Start launches the helpers, LastStart gives the caller the
 * last part's beginning to feed from, and Finish waits for the helpers before it reads what they
 * made. The helpers need no lock on parts_: an index is claimed by one of them, and the vector
 * keeps its size after the constructor.
 */
#include "report/stream/stream_parts.h"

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
    // With 14-day parts and a first strike on day 30, the first cut is day 42: 30 / 14 + 1 = 3,
    // times 14. It stands only if the last strike falls after day 43 begins. A first strike on day
    // 41 would rule it out, as its warm-up begins on day 40.
    for (int64_t day = (firstStrike / PART_SECONDS + 1) * PART_SECONDS; day < lastStrike - DAY_SECONDS; day += PART_SECONDS)
        if (StreamStartFor(day) > firstStrike) days.push_back(day);
    return days;
}

} // namespace

StreamParts::StreamParts(const PackedStrikes& strikes, size_t first, size_t end, const WarningSettings& settings,
                         Checkpoints& kept)
    : strikes_(strikes), first_(first), end_(std::min(end, strikes.size())), settings_(settings), kept_(kept)
{
    // Without strikes there is no last index to take a time from, and parts_ stays empty.
    if (first_ >= end_) return;
    int64_t start = strikes.TimeAt(first_);
    for (int64_t next : PartDays(start, strikes.TimeAt(end_ - 1))) {
        parts_.push_back({start, next, !parts_.empty(), std::nullopt, Stream(settings)});
        start = next;
    }
    lastStart_ = start;
}

StreamParts::~StreamParts()
{
    // Threads still running use this object, and destroying a joinable std::thread ends the
    // program.
    for (std::thread& thread : threads_)
        if (thread.joinable()) thread.join();
}

void StreamParts::Feed(Stream& stream, size_t from, size_t to) const
{
    for (size_t i = from; i < to; ++i) stream.Feed(strikes_[i]);
}

Stream StreamParts::WarmedUp(int64_t day) const
{
    Stream stream(settings_);
    Feed(stream, FirstAtOrAfter(StreamStartFor(day)), FirstAtOrAfter(day));
    stream.StartReport(day);
    return stream;
}

void StreamParts::Run(Part& part) const
{
    if (part.warmedUp) part.stream = WarmedUp(part.start);
    // Copied after the warm-up and before the part's own strikes, so the copy stands exactly at
    // the part's start.
    if (kept_.WantsPartStart(part.start)) part.copy = part.stream;
    Feed(part.stream, part.warmedUp ? FirstAtOrAfter(part.start) : first_, FirstAtOrAfter(part.end));
}

void StreamParts::Start()
{
    if (parts_.empty()) return;
    // Shared by value, as the helpers go on counting after Start has returned.
    auto next = std::make_shared<std::atomic<size_t>>(0);
    const auto runSome = [this, next] {
        for (size_t i; (i = (*next)++) < parts_.size();) Run(parts_[i]);
    };
    const size_t helpers = std::min(parts_.size(), UsableCores());
    for (size_t t = 0; t < helpers; ++t) threads_.emplace_back(runSome);
}

Checkpoint StreamParts::LastStart()
{
    Checkpoint start = parts_.empty() ? Checkpoint{first_ < end_ ? strikes_.TimeAt(first_) : INT64_MAX, Stream(settings_)}
                                      : Checkpoint{lastStart_, WarmedUp(lastStart_)};
    if (kept_.WantsPartStart(start.at)) kept_.KeepPartStart(start);
    return start;
}

void StreamParts::PutTogether()
{
    if (parts_[0].copy) kept_.KeepPartStart({parts_[0].start, std::move(*parts_[0].copy)});
    // Front to back, because each joined stream carries the reports of those before it into the
    // next step.
    for (size_t k = 1; k < parts_.size(); ++k) {
        Stream& before = parts_[k - 1].stream;
        Part& part = parts_[k];
        if (!part.stream.GoesOnFrom(before)) {
            // The copy is taken before the feeding below moves that stream past this part's start.
            if (part.copy) kept_.KeepPartStart({part.start, before});
            Feed(before, FirstAtOrAfter(part.start), FirstAtOrAfter(part.end));
            part.stream = std::move(before);
            continue;
        }
        if (part.copy) {
            // Works on a copy of the stream before, which is still needed whole below.
            part.copy->ReportAfter(before);
            kept_.KeepPartStart({part.start, std::move(*part.copy)});
        }
        part.stream.ReportAfter(std::move(before));
    }
}

bool StreamParts::Finish(Stream& last)
{
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
    if (parts_.empty()) return true;
    PutTogether();
    const Stream& before = parts_.back().stream;
    if (!last.GoesOnFrom(before)) {
        kept_.DropAfter(lastStart_ - 1);
        if (kept_.WantsPartStart(lastStart_)) kept_.KeepPartStart({lastStart_, before});
        // The joined stream stays in parts_ for Before to hand out.
        return false;
    }
    for (Stream* copy : kept_.After(lastStart_ - 1)) copy->ReportAfter(before);
    last.ReportAfter(std::move(parts_.back().stream));
    return true;
}
