// The tracker's tuning, each number with its reason. Seconds as Strike::time,
// sigmas of the forecast's and the strike's scatter summed.
#pragma once

#include <cstddef>
#include <cstdint>

// Strikes are taken in frames of a minute: cells split, merge, start and end
// between frames, never within one.
constexpr int64_t FRAME_SECONDS = 60;

// Claim. A strike is a cell's when within this many sigmas of its forecast, and
// likelier the cell's than one of the lone strikes around at that distance.
constexpr double GATE_SIGMAS = 3;
// A strike corrects each cell that explains it by that cell's share of its
// likelihood, from this share up; it is counted to the likeliest.
constexpr double MIN_SHARE = 0.05;
// A strike farther than this many sigmas off its cell's forecast corrects it as if
// scattered by as much more: a stray one, or one of a cell beside it at the
// gate's edge, pulls less (a Huber weight).
constexpr double ROBUST_SIGMAS = 1.5;
// Whether a cell moves is judged by how well its track and its standing place
// foretold its strikes of about this long back, each strike taken no farther
// off either than so many sigmas (a stray one says nothing).
constexpr int64_t MOTION_MEMORY_SECONDS = 30 * 60;
constexpr double MOTION_SIGMAS = 3;
// The recent rate is over the split's while; a quiet cell's rate is not taken
// below the floor, so that its forecast still explains a strike.
constexpr double MIN_RATE_PER_MINUTE = 0.05;

// Birth. Unclaimed strikes within so many sigmas of each other and so many
// minutes are neighbours; a strike with enough of them, well above what
// lone strikes and the tails of the cells there would give, starts a new cell.
constexpr double NEIGHBOUR_SIGMAS = 2;
constexpr int64_t BIRTH_SECONDS = 15 * 60;
constexpr int MIN_NEIGHBOURS = 4;
constexpr double BIRTH_ODDS = 3;
// A new cell takes of them those within this many sigmas of where they gather,
// found in so many passes (a group between two cells holds some of each).
constexpr double CORE_SIGMAS = 1.5;
constexpr int CORE_PASSES = 3;
// A new cell is confirmed (and numbered) from this many strikes on, once its strikes
// fall this many times thicker than the lone strikes around it (a cell split off
// its parent lies in the parent's tail).
constexpr int MIN_CELL_STRIKES = 15;
constexpr double CONFIRM_ODDS = 10;

// Clutter. How thick lone strikes fall: the strikes of no confirmed cell over this
// long, in rings of this width cut into sectors, the ring's density that of its
// median sector (a new cell not yet confirmed is in a few).
constexpr int64_t CLUTTER_SECONDS = 30 * 60;
constexpr double CLUTTER_RING_KM = 25;
constexpr int CLUTTER_RINGS = 24;
constexpr int CLUTTER_SECTORS = 8;

// Split. A cell's strikes of the last minutes that fall in two groups this far
// apart (in their scatter), drifting apart by so many sigmas from the older
// half of the while to the newer, or lying this far apart in both halves,
// are two cells.
constexpr int64_t SPLIT_SECONDS = 20 * 60;
constexpr int64_t SPLIT_EVERY_SECONDS = 5 * 60;
constexpr double SPLIT_SEPARATION = 1.8;
constexpr double SPLIT_DRIFT_SIGMAS = 1.75;
constexpr double SPLIT_SIDE_BY_SIDE = 1.9;
constexpr int MIN_SPLIT_STRIKES = 6;

// Merge. Two cells whose places agree within so many sigmas, and velocities within
// so many, are one (a cell's velocity settles slowly after its strikes joined
// another's: it is let differ more).
constexpr double MERGE_SIGMAS = 2;
constexpr double MERGE_VELOCITY_SIGMAS = 3;

// End. A cell quiet for as long as it took to give this many strikes, but not before
// storms pause or after the longest quiet, or placed more loosely than this, has
// ended and claims no strike more (a lone one on its track is no sign it lives on).
// A new cell ended so is dropped; a confirmed one is reported as ended until,
// this long after its last strike, it is lost.
constexpr double QUIET_STRIKES = 8;
constexpr int64_t PAUSE_SECONDS = 15 * 60;
constexpr int64_t QUIET_END_SECONDS = 25 * 60;
constexpr double END_SIGMA_KM = 30;
constexpr int64_t LOSE_SECONDS = 45 * 60;

// Reacquiring. A new cell about to be confirmed whose place and velocity agree
// within so many sigmas with those foretold by an ended or lost cell is that cell
// again, reacquired after it lost its strikes to a cell passing close: it goes on
// under its number. A lost cell is looked for so long after its last strike.
constexpr double REACQUIRE_SIGMAS = 3;
constexpr double REACQUIRE_VELOCITY_SIGMAS = 3;
constexpr int64_t REACQUIRE_SECONDS = 90 * 60;

// A cell's trail: its place this often, this many back (three hours).
constexpr int64_t TRAIL_SECONDS = 5 * 60;
constexpr size_t TRAIL_PLACES = 36;
