#include "engine/geometry/spline.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace skaldo {

void spline(std::span<const float> xs, std::span<const float> ys, std::optional<float> firstSlope,
            std::optional<float> lastSlope, std::span<float> secondDerivatives)
{
    const std::size_t last = xs.size() - 1;
    const auto width = [&](std::size_t interval) { return xs[interval + 1] - xs[interval]; };
    const auto slope = [&](std::size_t interval) { return (ys[interval + 1] - ys[interval]) / width(interval); };

    // Continuity gives a tridiagonal system. Elimination leaves m[i] = coupling[i] * m[i + 1] + constant[i].
    const std::span<float> m = secondDerivatives;
    const std::span<float> constant = secondDerivatives;
    std::vector<float> coupling(last);
    coupling[0] = firstSlope ? -0.5f : 0;
    constant[0] = firstSlope ? 3 * (slope(0) - *firstSlope) / width(0) : 0;
    for (std::size_t i = 1; i < last; ++i) {
        const float pivot = width(i - 1) * (coupling[i - 1] + 2) + 2 * width(i);
        coupling[i] = -width(i) / pivot;
        constant[i] = (6 * (slope(i) - slope(i - 1)) - width(i - 1) * constant[i - 1]) / pivot;
    }

    m[last] = 0;
    if (lastSlope) {
        const float bend = 6 * (*lastSlope - slope(last - 1)) / width(last - 1);
        m[last] = (bend - constant[last - 1]) / (coupling[last - 1] + 2);
    }
    for (std::size_t i = last; i-- > 0;)
        m[i] = coupling[i] * m[i + 1] + constant[i];
}

std::optional<float> splint(std::span<const float> xs, std::span<const float> ys,
                            std::span<const float> secondDerivatives, float x)
{
    const auto high = static_cast<std::size_t>(std::upper_bound(xs.begin() + 1, xs.end() - 1, x) - xs.begin());
    const std::size_t low = high - 1;
    const float width = xs[high] - xs[low];
    if (width == 0) {
        std::puts("Bad xa input to routine splint");
        return std::nullopt;
    }

    const float a = (xs[high] - x) / width;
    const float b = (x - xs[low]) / width;
    const float curvature = (a * a * a - a) * secondDerivatives[low] + (b * b * b - b) * secondDerivatives[high];
    return a * ys[low] + b * ys[high] + curvature * width * width / 6;
}

} // namespace skaldo
