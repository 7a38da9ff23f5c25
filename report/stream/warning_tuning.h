// The warning's numbers chosen on seasons of storms (gate-feed season, the
// tuning seeds of bench/warning_bench.sh), each with why; the others stand
// beside the rule they belong to.
#pragma once

#include <cstdint>

// A cloud flash read within the warning distance warns only in company: a
// lone one (no other discharge read within this far, this lately, before it
// or after) cautions. Most lone flashes put no ground stroke in the area, and
// a storm forming overhead flashes again within minutes, long before its
// first ground stroke. Within a warning in force any flash near holds it: a
// storm dying overhead flashes seldom, and still strikes the ground.
constexpr double FLASH_COMPANY_KM = 20;
constexpr int64_t FLASH_COMPANY_SECONDS = 10 * 60;

// Where ours has no warning in force and the 30-minute rule still would (an
// early all clear, a lone flash that only cautioned), a ground strike read
// just beyond the warning distance, this likely within it (read up to 12 km
// of 10), warns: the rule stays in force then, and one read there is often
// a stroke in the area. Until the clear time after the latest discharge
// likely within the distance. On the tuning seeds, four failures to warn
// fewer (130 to 126: lone strikes and bursts after an early all clear) for
// FAR 0.003 higher; at 11 % (up to 13 km), no fewer and FAR 0.004 higher
// still; only after an early all clear, one more failure to warn.
constexpr double EDGE_STRIKE_CHANCE = 0.2;

// A standing cell has no track to forecast: it is within the warning
// distance (and its reach) when as likely there as not, not at CELL_CHANCE
// as a moving cell's uncertain track is; one standing farther warns by its
// strikes read near, as any discharge does.
constexpr double STANDING_CELL_CHANCE = 0.5;

// The all clear comes before the clear time when the stream can tell the
// threat has gone: the cell that made it seen so while still striking (its
// last strike this recent; since then it may have gone quiet), moving away by
// this much beyond GONE_SIGMAS of its velocity, its centre GONE_SIGMAS of its
// place beyond the warning distance, no discharge likely within the distance
// for this long, no other cell that could come within reach in the clear
// time, and no discharge near that no cell explains within GONE_OWN_SIGMAS
// (a storm still forming: a far cell's scatter of distance reaches near only
// in its tail; at the tracker's GATE_SIGMAS, one more failure to warn and
// more area strikes after the all clear on the tuning seeds); all of it at
// looks GONE_STEADY_SECONDS apart and every minute between. Another cell
// comes within reach by its forecast track when it moves; a standing one,
// whose track is not known, by drifting as fast as a standing cell may
// (STATIONARY_KMH) with GONE_STANDING_SIGMAS of its place.
// On the tuning seeds, against the all clear as it is (median / mean
// minutes from the last area ground strike): beyond the reach of the
// distance, not the distance, 1.0 / 1.0 later; 1.5 sigmas, not 1, 0.5 / 0.7
// later; moving away at 5 km/h, not 8, 0.3 / 0.4 sooner with one more
// failure to warn and FAR above the 10 km alert's on a season; one look, not
// two, 0.4 / 0.5 sooner with FAR 0.005 higher (the all clear given at a look
// that the next takes back), three 0.5 / 0.6 later; six sigmas of a
// standing cell's place, not four, 0.3 / 0.6 later.
constexpr int64_t GONE_ACTIVE_SECONDS = 10 * 60;
constexpr double GONE_RECEDING_KMH = 8;
constexpr double GONE_SIGMAS = 1;
constexpr int64_t GONE_QUIET_SECONDS = 10 * 60;
constexpr double GONE_FORMING_KM = 20;
constexpr double GONE_STANDING_SIGMAS = 4;
constexpr int64_t GONE_STEADY_SECONDS = 60;
// Its scatter is let pass only where it is surer gone, and beyond its own
// lightning's reach (GONE_SCATTER_SIGMAS of its place and velocity, and
// CELL_REACH_KM): where every cell seen gone may scatter, 0.3 / 0.5 minutes
// sooner, and two more failures to warn (a cell standing 9 to 14 km off,
// tracked 15 km off and moving, whose strikes read at 9 and 10 km were
// taken for its scatter).
constexpr double GONE_SCATTER_SIGMAS = 1.5;
// A discharge read within the warning distance that a cell moving away and
// beyond explains this well (in sigmas of its place and the scatter of its
// distance), and read no nearer than this share of the distance, is taken as
// that cell's scatter: it does not hold the warning in force, nor, after an
// all clear the cell gave, raise a new one in the clear time. Nearer than
// that it is as likely a cell forming near, which the scatter of one going
// away would hide (at half the distance, more failures to warn and more
// warnings split in two on the tuning seeds; at 0.9, more split still).
constexpr double GONE_OWN_SIGMAS = 2;
constexpr double GONE_OWN_NEAREST_SHARE = 0.8;
// And no more of them than the cell's rate gives by the scatter alone, by this
// many sigmas of chance and one: more are another storm near.
constexpr double GONE_SCATTER_MARGIN_SIGMAS = 2;
// A cell's scatter excuses a discharge only where the discharges read about
// it lately (within the tracker's GATE_SIGMAS) lie about its tracked place:
// their distances' offsets from its, in sigmas, summed over the square root
// of their number, no lower than this. Lower, they lie nearer the station
// than the track: it has lost the cell (one tracked 24 km off whose strikes
// were read 10 to 19 km off), and a strike read near is more likely the cell
// than its scatter (on the tuning seeds, one failure to warn fewer; at 4 that
// one is missed again, at 2 the all clear 0.1 minutes later by the mean).
constexpr double GONE_FIT_SIGMAS = 3;
