/*
 * Replays the strikes into a fresh WarningHistory, then ticks it to now before taking the figures.
 */
#include "report/live_warning.h"

#include "report/warning_history.h"

WarningFigures LiveWarning(const PackedStrikes& strikes, int64_t now, int64_t from, int64_t to,
                           const WarningSettings& settings)
{
    WarningHistory history(settings);
    for (const Strike& s : strikes) {
        // Needs strikes in time order: the first later one ends the replay.
        if (s.time > now) break;
        history.Feed(s);
    }
    history.Tick(now);
    return history.Figures(from, to);
}
