#include "report/session.h"

#include <algorithm>

#include "report/cells.h"
#include "report/live_warning.h"
#include "report/summary.h"
#include "report/wording.h"

namespace {

constexpr int64_t DAY = 86400;
// Bad lines named on the page; the rest are counted.
constexpr size_t NAMED_SKIPPED_LINES = 5;
// A strike this much older than the newest, come late, is tracked again from a copy of the stream.
constexpr int64_t CATCH_UP_SECONDS = 10 * 60;

bool Earlier(const Strike& a, const Strike& b)
{
    return a.time < b.time;
}

std::vector<Strike>::const_iterator FirstAtOrAfter(const std::vector<Strike>& strikes, int64_t t)
{
    return std::lower_bound(strikes.begin(), strikes.end(), t, [](const Strike& s, int64_t at) { return s.time < at; });
}

} // namespace

Session::Session(const ReportOptions& options)
    : options_(options), strikes_(std::make_shared<std::vector<Strike>>()), history_(WarningSettingsOf(options))
{
}

void Session::Restart()
{
    strikes_ = std::make_shared<std::vector<Strike>>();
    history_ = WarningHistory(WarningSettingsOf(options_));
    trackedTo_ = INT64_MIN;
    catchUp_.reset();
    fed_ = false;
    oldest_ = newest_ = 0;
    skipped_ = 0;
    firstSkipped_.clear();
}

void Session::Feed(std::vector<Strike> strikes)
{
    if (strikes.empty()) return;
    if (!std::is_sorted(strikes.begin(), strikes.end(), Earlier)) std::stable_sort(strikes.begin(), strikes.end(), Earlier);
    const int64_t oldestFresh = strikes.front().time;
    oldest_ = fed_ ? std::min(oldest_, oldestFresh) : oldestFresh;
    newest_ = fed_ ? std::max(newest_, strikes.back().time) : strikes.back().time;
    fed_ = true;
    std::vector<Strike>& kept = Kept();
    const size_t before = kept.size();
    if (before == 0)
        kept = std::move(strikes);
    else
        kept.insert(kept.end(), strikes.begin(), strikes.end());
    if (before > 0 && kept[before].time < kept[before - 1].time)
        std::inplace_merge(kept.begin(), kept.begin() + static_cast<long>(before), kept.end(), Earlier);
    Track(before, oldestFresh);
    // Only a span that ends at the newest strike and starts before it can let
    // go, of what its stream does not start with.
    if (options_.lastSeconds > 0 || (options_.from.given && !options_.to.given))
        kept.erase(kept.begin(), FirstAtOrAfter(kept, StreamStart()));
}

// Figures made before share the strikes: they keep theirs, these change.
std::vector<Strike>& Session::Kept()
{
    if (strikes_.use_count() > 1) strikes_ = std::make_shared<std::vector<Strike>>(*strikes_);
    return *strikes_;
}

int64_t Session::StreamStart() const
{
    int64_t from = 0, to = 0;
    ResolveSpan(options_, oldest_, newest_, from, to);
    return StreamStartFor(from);
}

// The new strikes (from index fresh on, the oldest of them at oldestFresh)
// go to the tracker; one older than what it has seen (a log that filled in
// out of turn) has it run again over the strikes kept, from the copy made
// before it when there is one.
void Session::Track(size_t fresh, int64_t oldestFresh)
{
    const std::vector<Strike>& kept = *strikes_;
    if (trackedTo_ != INT64_MIN && oldestFresh < trackedTo_) {
        const bool resume = catchUp_ && oldestFresh >= catchUp_->at;
        history_ = resume ? catchUp_->history : WarningHistory(WarningSettingsOf(options_));
        fresh = resume ? static_cast<size_t>(FirstAtOrAfter(kept, catchUp_->at) - kept.begin()) : 0;
    }
    const size_t start = static_cast<size_t>(FirstAtOrAfter(kept, StreamStart()) - kept.begin());
    // Under --watch, the stream as it was before every strike from a while
    // before the newest on, so that a late line is not a run from the start.
    const int64_t copyFrom = options_.watchSeconds > 0 ? newest_ - CATCH_UP_SECONDS : INT64_MAX;
    bool copied = false;
    for (size_t i = std::max(fresh, start); i < kept.size(); ++i) {
        const bool firstOfItsTime = i == 0 || kept[i - 1].time < kept[i].time;
        if (!copied && firstOfItsTime && kept[i].time >= copyFrom && (!catchUp_ || catchUp_->at < kept[i].time)) {
            catchUp_ = CatchUp{kept[i].time, history_};
            copied = true;
        }
        history_.Feed(kept[i]);
    }
    trackedTo_ = kept.back().time;
    history_.AdvanceStreamTo(trackedTo_);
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
    ResolveSpan(options_, INT64_MIN / 2, *newest, from, to);
    // A log holds its own day and a day on either side; the stream starts before the span.
    return day + DAY > StreamStartFor(from) && day - DAY <= to;
}

bool Session::Figures(int64_t now, int64_t warningNow, ReportFigures& figures, std::string& error) const
{
    if (!fed_) return error = "no strikes in the logs", false;
    int64_t from = 0, to = 0;
    ResolveSpan(options_, oldest_, now, from, to);
    // Only two times given can be backwards; a --from after the newest strike finds none.
    if (from > to && options_.to.given)
        return error = "the span is backwards: it starts at " + DateTimeText(from) + ", after its end at " +
                       DateTimeText(to),
               false;
    const std::span<const Strike> strikes = StrikesBetween(*strikes_, from, to);
    if (strikes.empty()) return error = "no strikes from " + DateTimeText(from) + " to " + DateTimeText(to), false;
    figures = Summarise(strikes_, strikes, from, to);
    // A span that ends before the newest strike is tracked anew up to its end.
    if (figures.now == trackedTo_)
        DescribeCells(history_.Stream(), figures);
    else
        FindCells(*strikes_, figures);
    // The warning goes on from the stream to its own now (the clock's); a now
    // before the newest strike (--now) is issued anew up to it.
    const int64_t shownTo = std::max(figures.to, warningNow);
    if (warningNow >= trackedTo_) {
        WarningHistory ahead = history_;
        ahead.Tick(warningNow);
        figures.warning = ahead.Figures(figures.from, shownTo);
    } else {
        figures.warning = LiveWarning(*strikes_, warningNow, figures.from, shownTo, WarningSettingsOf(options_));
    }
    figures.skippedLines = skipped_;
    figures.firstSkipped = firstSkipped_;
    return true;
}
