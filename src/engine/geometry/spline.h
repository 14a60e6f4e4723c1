#pragma once

#include <optional>
#include <span>

namespace skaldo {

/**
 * Writes the second derivatives of the cubic spline through the points (xs[i], ys[i]). The spans have one size, at
 * least 2, and xs rises. An end without a slope is natural: its second derivative is 0.
 */
void spline(std::span<const float> xs, std::span<const float> ys, std::optional<float> firstSlope,
            std::optional<float> lastSlope, std::span<float> secondDerivatives);

/** The value of that spline at x; nothing when the two knots around x coincide. */
std::optional<float> splint(std::span<const float> xs, std::span<const float> ys,
                            std::span<const float> secondDerivatives, float x);

} // namespace skaldo
