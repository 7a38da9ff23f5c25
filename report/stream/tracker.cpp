// The tracker's frames, and what it answers at a moment.
#include "report/stream/tracker.h"

#include <algorithm>

void Tracker::AdvanceTo(int64_t t)
{
    if (frameEnd_ == INT64_MIN) return;
    while (frameEnd_ <= t) {
        CloseFrame(frameEnd_);
        // Nothing left to age: the quiet hours or days are skipped at once.
        if (tracks_.empty() && unclaimed_.empty() && clutter_.Empty())
            frameEnd_ = std::max(frameEnd_ + FRAME_SECONDS, FrameEndOf(t));
        else
            frameEnd_ += FRAME_SECONDS;
    }
}

void Tracker::CloseFrame(int64_t end)
{
    for (Track& track : tracks_) {
        Settle(track, end);
        PlaceOnTrail(track, end);
    }
    if ((end + 1) % SPLIT_EVERY_SECONDS == 0) Split();
    EraseReacquired();
    Merge(end);
    StartCells(end);
    EraseReacquired();
    EndCells(end);
    while (!unclaimed_.empty() && unclaimed_.front().time <= end - BIRTH_SECONDS) unclaimed_.pop_front();
    clutter_.Age(end);
    Reach(end);
    unclaimedNew_ = 0;
}

// The strikes older than the split's while go into the settled estimates.
void Tracker::Settle(Track& track, int64_t end)
{
    while (!track.recent.empty() && track.recent.front().time <= end - SPLIT_SECONDS) {
        const Observed& o = track.recent.front();
        track.settledMoving = Correct(Forecast(track.settledMoving, o.time), o.position, o.scatter);
        const StandingEstimate s = Forecast(track.settledStanding, o.time);
        track.settledStanding = Correct(s, o.position, StrikeScatter(s.position));
        track.recentCounted -= o.counted ? 1 : 0;
        track.recentShares -= o.share;
        track.recent.pop_front();
    }
}

void Tracker::PlaceOnTrail(Track& track, int64_t end)
{
    if (end < track.nextTrailAt) return;
    const Place place = ForecastPlace(track.moving, end);
    track.history.trail.push_back({end, place.position, place.cov});
    if (track.history.trail.size() > TRAIL_PLACES) track.history.trail.erase(track.history.trail.begin());
    track.nextTrailAt = end + TRAIL_SECONDS;
}

// The cell's strikes of the split's while (its shares of them), up to the last frame's end at the earliest.
double Tracker::Rate(const Track& track) const
{
    return track.recentShares * 60 / SPLIT_SECONDS;
}

std::vector<CellView> Tracker::Snapshot(int64_t now) const
{
    return Cells(now, DescribeCell, true);
}

std::vector<CellView> Tracker::Places(int64_t now) const
{
    return Cells(now, PlaceCell, false);
}

std::vector<CellView> Tracker::Cells(int64_t now, Describer describe, bool withTrails) const
{
    std::vector<CellView> cells;
    for (const Track& track : tracks_) {
        if (track.life == CellLife::New) continue;
        const CellHistory& h = track.history;
        CellHistory history = withTrails ? h : CellHistory{h.id, h.strikes, h.first, h.last, 0, h.movingLogOdds, {}};
        history.ratePerMinute = Rate(track);
        cells.push_back(describe(history, track.moving, track.standing, now, Ended(track, now)));
    }
    std::sort(cells.begin(), cells.end(), [](const CellView& a, const CellView& b) { return a.id < b.id; });
    return cells;
}

std::vector<CellView> Tracker::CellsUpTo(int64_t now) const
{
    std::vector<CellView> cells = lostCells_;
    for (CellView& view : Snapshot(now)) cells.push_back(std::move(view));
    std::sort(cells.begin(), cells.end(), [](const CellView& a, const CellView& b) { return a.id < b.id; });
    return cells;
}

void Tracker::StartReport()
{
    lostCells_.clear();
    reacquiredUnreported_ = false;
}

void Tracker::LostBefore(Tracker earlier, int64_t from)
{
    std::vector<CellView> cells = std::move(earlier.lostCells_);
    // No report shows the trail of a cell that ended so long before its moment.
    for (CellView& cell : cells)
        if (cell.last < from - DAY_SECONDS) cell.trail = {};
    cells.insert(cells.end(), lostCells_.begin(), lostCells_.end());
    lostCells_ = std::move(cells);
}
