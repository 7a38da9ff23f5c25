// End: a quiet cell ends and claims no strike more; a new one that ends is
// dropped, a confirmed one is lost a while later and looked for a while
// longer; a new cell on its track is that cell reacquired.
#include "report/stream/tracker.h"

#include <algorithm>

#include "report/stream/sigmas.h"

bool Tracker::Ended(const Track& track, int64_t now) const
{
    const double quietFor = QUIET_STRIKES / std::max(MIN_RATE_PER_MINUTE, track.rateAtLast) * 60;
    const double longest = std::clamp(quietFor, static_cast<double>(PAUSE_SECONDS), static_cast<double>(QUIET_END_SECONDS));
    if (static_cast<double>(now - track.history.last) > longest) return true;
    return LargestSigma(ForecastPlace(track.moving, now).cov) > END_SIGMA_KM;
}

void Tracker::EndCells(int64_t end)
{
    std::erase_if(lostTracks_, [&](const Track& track) { return end - track.history.last > REACQUIRE_SECONDS; });
    for (size_t i = tracks_.size(); i-- > 0;) {
        const Track& track = tracks_[i];
        const int64_t quiet = end - track.history.last;
        const bool confirmed = track.life == CellLife::Confirmed;
        if (quiet <= (confirmed ? LOSE_SECONDS : QUIET_END_SECONDS)) continue;
        if (confirmed) {
            lostCells_.push_back(DescribeCell(track.history, track.moving, track.standing, end, true));
            lostTracks_.push_back(track);
            lostTracks_.back().life = CellLife::Lost;
        }
        tracks_.erase(tracks_.begin() + static_cast<long>(i));
    }
}

// Of the ended and lost cells, the one whose forecast agrees best with the track now.
Tracker::Track* Tracker::Predecessor(const Track& track)
{
    const int64_t now = track.history.last;
    const Place place = ForecastPlace(track.moving, now);
    Track* best = nullptr;
    double bestSigmas2 = REACQUIRE_SIGMAS * REACQUIRE_SIGMAS;
    auto consider = [&](Track& before) {
        const bool mayBeReacquired = before.life == CellLife::Confirmed || before.life == CellLife::Lost;
        if (&before == &track || !mayBeReacquired || !Ended(before, now) || now - before.history.last > REACQUIRE_SECONDS)
            return;
        const Place foretold = ForecastPlace(before.moving, now);
        // Foretold so loosely, any cell would agree with it.
        if (LargestSigma(foretold.cov) > END_SIGMA_KM) return;
        const double sigmas2 = Sigmas2(place.position - foretold.position, place.cov + foretold.cov);
        const Vec2 dv = track.moving.Velocity() - before.moving.Velocity();
        const double velocity2 = Sigmas2(dv, track.moving.VelocityCov() + before.moving.VelocityCov());
        if (sigmas2 > bestSigmas2 || velocity2 > REACQUIRE_VELOCITY_SIGMAS * REACQUIRE_VELOCITY_SIGMAS) return;
        best = &before, bestSigmas2 = sigmas2;
    };
    for (Track& before : tracks_) consider(before);
    for (Track& before : lostTracks_) consider(before);
    return best;
}

// The track goes on as the cell before: its number, its life, its trail up to the track's own.
void Tracker::Reacquire(Track& track, Track& before)
{
    CellHistory& history = track.history;
    const int64_t since = history.trail.empty() ? history.first : history.trail.front().at;
    std::vector<TimedPlace> trail;
    for (const TimedPlace& place : before.history.trail)
        if (place.at < since) trail.push_back(place);
    trail.insert(trail.end(), history.trail.begin(), history.trail.end());
    if (trail.size() > TRAIL_PLACES) trail.erase(trail.begin(), trail.end() - static_cast<long>(TRAIL_PLACES));
    history.trail = std::move(trail);
    history.id = before.history.id;
    history.first = std::min(history.first, before.history.first);
    history.strikes += before.history.strikes;
    // Reported as lost, it is not: it goes on.
    const auto lost = std::find_if(lostCells_.begin(), lostCells_.end(), [&](const CellView& cell) { return cell.id == before.history.id; });
    if (lost != lostCells_.end())
        lostCells_.erase(lost);
    else if (before.life == CellLife::Lost)
        reacquiredUnreported_ = true;
    before.life = CellLife::Reacquired;
    before.reachKm = -1;
    reacquiredToErase_ = true;
}

void Tracker::EraseReacquired()
{
    // Asked after every strike; a cell is reacquired now and then.
    if (!reacquiredToErase_) return;
    reacquiredToErase_ = false;
    auto reacquired = [](const Track& track) { return track.life == CellLife::Reacquired; };
    std::erase_if(tracks_, reacquired);
    std::erase_if(lostTracks_, reacquired);
}
