/*
 * Fits a curve to the module sizes measured at a few places of a row, and converts element widths
 * to whole units by it. The constructor copies the knots and fits once; normalize only reads the
 * result.
 */
#include "engine/rss/module_profile.h"

#include "engine/geometry/spline.h"

#include <algorithm>

namespace skaldo::rss {

// Needs at least one knot; equal sizes give 1.
float evenness(std::span<const Knot> knots)
{
    const auto [smallest, largest] = std::ranges::minmax(knots, {}, &Knot::size);
    return smallest.size / largest.size;
}

ModuleProfile::ModuleProfile(std::span<const Knot> knots) : count_(knots.size())
{
    std::ranges::transform(knots, positions_.begin(), &Knot::position);
    std::ranges::transform(knots, sizes_.begin(), &Knot::size);
    spline(std::span(positions_).first(count_), std::span(sizes_).first(count_), 0.0f, 0.0f,
           std::span(curvatures_).first(count_));
}

std::optional<int> ModuleProfile::normalize(const Elements& elements, int start, std::span<int> units,
                                            int unitsPerModule, float minModules) const
{
    // Far beyond any element. It keeps the sums small where the spline comes close to 0.
    constexpr float kMaxModules = 100;

    const auto scale = static_cast<float>(unitsPerModule);
    int total = 0;
    for (int i = 1; i < std::ssize(units); ++i) {
        // The size is taken where the element begins, which the units so far tell. At 4 units per
        // module, a total of 10 puts it at 1 + 2.5 = 3.5, the 1 being the skipped first element.
        const auto size = splint(std::span(positions_).first(count_), std::span(sizes_).first(count_),
                                 std::span(curvatures_).first(count_), 1 + static_cast<float>(total) / scale);
        const auto width = static_cast<float>(elements[start + i]);
        if (!size || width > kMaxModules * *size || width < minModules * *size)
            return std::nullopt;
        units[i] = std::max(roundF(scale * width / *size), 1);
        total += units[i];
    }
    return total;
}

} // namespace skaldo::rss
