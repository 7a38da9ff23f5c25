// A threshold on a chance asked as a number's: the chance changes one way with
// the number, so which side of where it crosses the threshold the number lies
// answers, and the chance itself is worked out only close to that edge.
#pragma once

#include <functional>

// Numbers below low lie on one side of the edge, above high on the other;
// between them the test is asked.
struct EdgeBand {
    double low, high;
};

// The edge of a test that holds at holdsAt and not at failsAt and turns once
// between them, found by halving; the band around it is far wider than the
// test's rounding.
EdgeBand EdgeBandOf(const std::function<bool(double)>& test, double holdsAt, double failsAt);
