#include "engine/upcean/edge_cut.h"

#include "engine/oned/elements.h"
#include "engine/upcean/text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <numeric>
#include <optional>

namespace skaldo::upcean {
namespace {

/** Blurs tried, as the spread of a Gaussian in samples: from about none that matters to more than any line still reads.
 */
constexpr float kBlurs[] = {0.4f, 0.6f, 0.8f, 1.0f, 1.2f, 1.5f, 1.8f, 2.2f};
/** Samples: how finely an edge is looked for. Between two such places the relief is taken as straight. */
constexpr float kSearchStep = 0.5f;
/** Spreads of the blur beyond which an edge no longer moves the grey. */
constexpr float kBlurReach = 3;

float cumulative(float z)
{
    return 0.5f * std::erfc(-z / std::numbers::sqrt2_v<float>);
}

/** The integral of the cumulative normal distribution up to z. */
float integratedCumulative(float z)
{
    return z * cumulative(z) + std::exp(-0.5f * z * z) / std::sqrt(2 * std::numbers::pi_v<float>);
}

/**
 * The elements of a layout between light on either side, blurred and cut at their edges as a line cut in edge mode
 * does. Positions are in samples from the layout's first edge.
 */
class EdgeCut {
public:
    EdgeCut(std::span<const int> modules, float module, float reach, float blur)
        : count_(modules.size() + 1), reach_(reach), blur_(blur)
    {
        float at = 0;
        for (std::size_t k = 0; k < count_; ++k) {
            edges_[k] = at;
            if (k < modules.size())
                at += static_cast<float>(modules[k]) * module;
        }
    }

    /** Where edge k is placed, or nothing where the line would find none near it. */
    std::optional<float> placed(std::size_t k) const
    {
        // Even edges fall into a bar, odd ones rise out of it; the relief has the sign of the side left behind.
        const float sign = k % 2 == 0 ? 1.0f : -1.0f;
        const float before = k > 0 ? edges_[k] - edges_[k - 1] : reach_;
        const float after = k + 1 < count_ ? edges_[k + 1] - edges_[k] : reach_;
        const float ideal = edges_[k];
        // From the true edge toward the side where the relief changes sign, to the nearest place where it does.
        const float atIdeal = sign * relief(ideal);
        const float direction = atIdeal > 0 ? 1.0f : -1.0f;
        const float limit = atIdeal > 0 ? after : before;
        float previous = atIdeal;
        for (float offset = kSearchStep; offset < limit + kSearchStep; offset += kSearchStep) {
            const float next = sign * relief(ideal + direction * offset);
            if ((next > 0) != (previous > 0))
                return ideal + direction * (offset - kSearchStep + kSearchStep * previous / (previous - next));
            previous = next;
        }
        return std::nullopt;
    }

private:
    /** How much lighter the blurred grey is at x than its mean over the window around x, in shares of the contrast. */
    float relief(float x) const
    {
        const float far = reach_ + kBlurReach * blur_;
        const float window = reach_ / blur_;
        const auto edges = std::span(edges_).first(count_);
        const auto first = std::ranges::lower_bound(edges, x - far) - edges.begin();
        const auto end = std::ranges::upper_bound(edges, x + far) - edges.begin();
        float relief = 0;
        for (auto k = first; k < end; ++k) {
            const float z = (x - edges[static_cast<std::size_t>(k)]) / blur_;
            const float windowMean =
                (integratedCumulative(z + window) - integratedCumulative(z - window)) / (2 * window);
            // A falling edge takes the grey from light to dark.
            relief += (k % 2 == 0 ? -1.0f : 1.0f) * (cumulative(z) - windowMean);
        }
        return relief;
    }

    std::array<float, kMaxElements + 1> edges_{};
    std::size_t count_;
    float reach_;
    float blur_;
};

constexpr float kLost = std::numeric_limits<float>::infinity();

/** In modules: how far the widths of elements first .. first + count lie from those that the cut gives, at the worst.
 */
float distanceOf(const EdgeCut& cut, std::span<const float> measured, std::size_t first, std::size_t count,
                 float module)
{
    float distance = 0;
    std::optional<float> start = cut.placed(first);
    for (std::size_t i = first; i < first + count; ++i) {
        const std::optional<float> end = cut.placed(i + 1);
        if (!start || !end)
            return kLost;
        distance = std::max(distance, std::abs((*end - *start) / module - measured[i]));
        start = end;
    }
    return distance;
}

} // namespace

bool isNearestAsCutAtEdges(const Layout& layout, std::span<const int> widths, std::span<const int> modules, float reach)
{
    const std::size_t count = static_cast<std::size_t>(layout.elements);
    const int total = std::accumulate(widths.begin(), widths.begin() + layout.elements, 0);
    if (total <= 0)
        return false;
    const float module = static_cast<float>(total) / kWidthUnitsPerSample / static_cast<float>(layout.modules);
    std::array<float, kMaxElements> measured{};
    for (std::size_t i = 0; i < count; ++i)
        measured[i] = static_cast<float>(widths[i]) / kWidthUnitsPerSample / module;

    // The blur whose cut lies nearest to the widths, by least squares.
    std::array<int, kMaxElements> counts{};
    std::copy_n(modules.begin(), count, counts.begin());
    const auto ownCounts = std::span(counts).first(count);
    float blur = kBlurs[0];
    float nearest = kLost;
    for (const float tried : kBlurs) {
        const EdgeCut cut(ownCounts, module, reach, tried);
        float squares = 0;
        std::optional<float> start = cut.placed(0);
        for (std::size_t i = 0; i < count && start; ++i) {
            const std::optional<float> end = cut.placed(i + 1);
            const float off = end ? (*end - *start) / module - measured[i] : kLost;
            squares += off * off;
            start = end;
        }
        if (start && squares < nearest) {
            nearest = squares;
            blur = tried;
        }
    }
    if (nearest == kLost)
        return false;

    const EdgeCut own(ownCounts, module, reach, blur);
    std::size_t at = 0;
    for (const Kind kind : layout.kinds) {
        if (kind == kDigit) {
            const float distance = distanceOf(own, measured, at, kDigit.elements, module);
            const auto digit = ownCounts.subspan(at, kDigit.elements);
            for (const DigitModules& other : kAllDigitModules) {
                if (std::ranges::equal(other, digit))
                    continue;
                std::ranges::copy(other, digit.begin());
                const float otherDistance =
                    distanceOf(EdgeCut(ownCounts, module, reach, blur), measured, at, kDigit.elements, module);
                std::copy_n(modules.begin() + static_cast<std::ptrdiff_t>(at), kDigit.elements, digit.begin());
                if (otherDistance < distance)
                    return false;
            }
        }
        at += static_cast<std::size_t>(kind.elements);
    }
    return true;
}

} // namespace skaldo::upcean
