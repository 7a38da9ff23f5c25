// The threat of the strikes themselves: the discharges read lately, each
// weighed by how far its distance may be off.
#pragma once

#include <cmath>
#include <cstdint>
#include <deque>
#include <optional>

#include "report/stream/edge_band.h"
#include "report/base/plane.h"
#include "report/reading/strikes.h"
#include "report/stream/warning.h"

// The chance that a discharge read at readKm fell within limitKm.
double ChanceWithin(double readKm, double limitKm);
// A discharge this likely within a distance counts as lightning within it.
constexpr double STRIKE_CHANCE = 0.5;

// Whether a discharge read at a distance counts as within the limit, at
// least `chance` likely: ChanceWithin's answer, by the distance where it is
// not near the edge.
class LikelyWithin {
public:
    explicit LikelyWithin(double limitKm, double chance = STRIKE_CHANCE);
    bool operator()(double readKm) const;

private:
    double limitKm_, chance_;
    EdgeBand band_ = {-INFINITY, INFINITY};
};

class StrikeThreat {
public:
    explicit StrikeThreat(const WarningSettings& settings);
    // Strikes in time order; noise and far discharges are dropped at once.
    void Add(const Strike& strike);
    // From the discharges up to now: caution from those within the clear
    // time, warning from those new since the last look (the warning holds
    // itself through the countdown), a cloud flash only in company
    // (FLASH_COMPANY_KM) unless a warning is in force (the storm is known
    // then: a flash near keeps it), a ground strike just beyond as
    // WarnsFromEdge says where none is; cells left out.
    Threat At(int64_t now, bool inForce);
    // Whether a strike just added is company for a lone flash waiting: looked
    // at when it falls, the flash warns then, not at the next minute.
    bool BringsCompany(const Strike& strike) const;
    // Whether a ground strike read just beyond the warning distance warns
    // where none is in force (EDGE_STRIKE_CHANCE): while the 30-minute rule,
    // counting from the latest discharge likely within, would still be.
    bool WarnsFromEdge(const Strike& strike) const;
    // The latest discharge likely within the warning distance looked at; 0: none.
    int64_t LastWithinAt() const { return lastWithinAt_; }

private:
    WarningSettings settings_;
    LikelyWithin withinCaution_, withinWarning_, withinEdge_;
    std::deque<Strike> unseen_;  // within reach of the caution distance, not yet looked at
    // Of those looked at within the clear time, the nearest and each later one
    // nearer than all after it: the front is the nearest, as the window moves.
    std::deque<Strike> nearest_;
    int64_t lastCompanyAt_ = INT64_MIN; // the latest discharge read within FLASH_COMPANY_KM
    int64_t lastWithinAt_ = 0;          // the latest discharge likely within the warning distance; 0: none
    std::optional<Strike> loneFlash_;   // a cloud flash within the warning distance with no company yet
};
