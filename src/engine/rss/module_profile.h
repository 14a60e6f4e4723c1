#pragma once

#include "engine/oned/elements.h"

#include <array>
#include <optional>
#include <span>

namespace skaldo::rss {

/** The size of a module at one place in a row. */
struct Knot {
    /** Modules from the row's start. */
    float position;
    /** In the units of the elements. */
    float size;
};

/** A character, a finder or a guard element. */
struct Block {
    int firstElement;
    int elementCount;
    int firstModule;
    int modules;

    /** Takes the index of the row's first element. */
    Knot measure(const Elements& elements, int start) const
    {
        return {static_cast<float>(firstModule) + static_cast<float>(modules) / 2,
                static_cast<float>(elements.sum(start + firstElement, elementCount)) / static_cast<float>(modules)};
    }
};

template <std::size_t N>
std::array<Knot, N> measureBlocks(const std::array<Block, N>& blocks, const Elements& elements, int start)
{
    std::array<Knot, N> knots{};
    for (std::size_t i = 0; i < N; ++i)
        knots[i] = blocks[i].measure(elements, start);
    return knots;
}

/** The smallest size over the largest. */
float evenness(std::span<const Knot> knots);

/** How the module size varies along a row that is seen in perspective, or printed on a curved surface. */
class ModuleProfile {
public:
    /** As many as the longest row of DataBar Expanded has blocks. */
    static constexpr std::size_t kMaxKnots = 33;

    /** Takes at least two knots, in the order of their positions. */
    explicit ModuleProfile(std::span<const Knot> knots);

    /**
     * Converts the widths of a row's elements to whole numbers of `unitsPerModule`, each at least 1, and answers their
     * sum. The row's first element merges with what lies before it, so `units[0]` is left as it is. Nothing when an
     * element has fewer than `minModules`.
     */
    std::optional<int> normalize(const Elements& elements, int start, std::span<int> units, int unitsPerModule,
                                 float minModules) const;

private:
    std::size_t count_;
    std::array<float, kMaxKnots> positions_{};
    std::array<float, kMaxKnots> sizes_{};
    std::array<float, kMaxKnots> curvatures_{};
};

} // namespace skaldo::rss
