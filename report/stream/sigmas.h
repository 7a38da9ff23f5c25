// The tracker's measures of a place's doubt: how many sigmas off, the
// density there, the widest sigma of a covariance.
#pragma once

#include <cmath>

#include "report/base/plane.h"

// How many sigmas apart two places are, squared, for their summed covariance.
inline double Sigmas2(Vec2 offset, Mat2 cov)
{
    return Quadratic(Inverse(cov), offset);
}

// The density at a place so many sigmas squared off a normal of that covariance.
inline double NormalDensity(double sigmas2, Mat2 cov)
{
    return std::exp(-sigmas2 / 2) / (2 * PI * std::sqrt(Determinant(cov)));
}

inline double LargestSigma(Mat2 cov)
{
    return std::sqrt(AxisVariancesOf(cov).major);
}
