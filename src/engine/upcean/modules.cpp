/*
 * Turns the pixel widths of a symbol's elements into whole module counts. Measuring checks the
 * guards and takes one module width per kind of the layout, placed at that kind's middle.
 * Normalizing then walks the elements from the start, divides each by the module width expected
 * there, and mends a total that is one off. The counts can afterwards be held against the raw
 * widths again.
 */
#include "engine/upcean/modules.h"

#include "engine/geometry/spline.h"
#include "engine/upcean/text.h"

#include <algorithm>
#include <limits>

namespace skaldo::upcean {
namespace {

// The narrowest over the widest: of the modules of a guard, and of the module widths of a layout's kinds.
constexpr float kMinGuardEvenness = 0.3f;
constexpr float kMinModuleEvenness = 0.6f;

bool isGuard(const Elements& elements, int at, Kind guard)
{
    int narrowest = std::numeric_limits<int>::max();
    int widest = 0;
    for (int i = 0; i < guard.elements; ++i) {
        // Whole-number division drops the remainder. With one-module elements, widths of 4, 9 and
        // 10 pass, since 4 is at least 0.3 times 10, while 2, 9 and 10 fail.
        const int module = elements[at + i] / guard.modulesOf(i);
        narrowest = std::min(narrowest, module);
        widest = std::max(widest, module);
    }
    return static_cast<float>(narrowest) >= kMinGuardEvenness * static_cast<float>(widest);
}

void leanOn(float& width, float neighbour)
{
    constexpr float kOwnShare = 1.0f / 200;
    width = neighbour + (width - neighbour) * kOwnShare;
}

} // namespace

int toModules(int width, float module)
{
    // A width of 2 at a module of 5 rounds to 0 and is raised to 1.
    return std::max(roundF(static_cast<float>(width) / module), 1);
}

bool isNearestWhenEvened(const Elements& elements, int at, const Layout& layout, const Modules& modules)
{
    std::array<int, kMaxElements> widths{};
    for (int i = 0; i < layout.elements; ++i)
        widths[static_cast<std::size_t>(i)] = elements[at + i];
    const auto count = static_cast<std::size_t>(layout.elements);
    return isNearestWhenEvened(layout, std::span(widths).first(count), std::span(modules.counts).first(count));
}

std::optional<ModuleProfile> ModuleProfile::measure(const Elements& elements, int at, const Layout& layout)
{
    // The profile keeps the starting index, while the local one moves on in the loop. It points to
    // the layout, which must outlive it.
    ModuleProfile profile(elements, at, layout);
    const auto widths = std::span(profile.widths_).first(layout.kinds.size());
    int total = 0;
    int position = 0;
    for (std::size_t k = 0; k < widths.size(); ++k) {
        const Kind kind = layout.kinds[k];
        if (kind != kDigit && !isGuard(elements, at, kind))
            return std::nullopt;
        const int width = elements.sum(at, kind.elements);
        widths[k] = static_cast<float>(width) / static_cast<float>(kind.modules);
        // A kind of 3 modules at position 0 has its middle at 1.5, and one of 7 modules after it
        // at 6.5.
        profile.positions_[k] = static_cast<float>(2 * position + kind.modules) / 2;
        total += width;
        position += kind.modules;
        at += kind.elements;
    }
    // Taken from the raw total, so the leaning below does not shift it.
    profile.mean_ = static_cast<float>(total) / static_cast<float>(layout.modules);

    // The first guard has more of one colour than of the other, so ink spread distorts it.
    leanOn(widths[0], widths[1]);
    if (widths.size() > 4)
        leanOn(widths[4], widths[3]);

    const auto [narrowest, widest] = std::ranges::minmax(widths);
    return narrowest >= kMinModuleEvenness * widest ? std::optional(profile) : std::nullopt;
}

std::optional<Modules> ModuleProfile::normalize(float deformation) const
{
    const std::size_t knots = layout_->kinds.size();
    const auto xs = std::span(positions_).first(knots);
    std::array<float, kMaxKinds> knotWidths{};
    std::array<float, kMaxKinds> curvatures{};
    const auto ys = std::span(knotWidths).first(knots);
    if (deformation > 0) {
        for (std::size_t k = 0; k < knots; ++k)
            ys[k] = std::lerp(mean_, widths_[k], deformation);
        spline(xs, ys, 0, 0, std::span(curvatures).first(knots));
    }
    const auto moduleAt = [&](int position) {
        // Counts rounded up can carry the position past the layout's end, so it is held there.
        const auto x = static_cast<float>(std::min(position, layout_->modules));
        return deformation > 0 ? splint(xs, ys, std::span(curvatures).first(knots), x).value_or(mean_) : mean_;
    };

    Modules modules{.firstModule = moduleAt(0), .lastModule = moduleAt(layout_->modules)};
    std::array<float, kMaxElements> roundedOff{};
    int total = 0;
    for (int i = 0; i < layout_->elements; ++i) {
        // Looked up at the modules counted so far, so one wrong count also shifts the lookups
        // after it.
        const float module = moduleAt(total);
        modules.counts[i] = toModules(elements_[at_ + i], module);
        // Positive where rounding went down: 2.4 modules count as 2 and leave 0.4, while 2.6 count
        // as 3 and leave -0.4.
        roundedOff[i] = static_cast<float>(elements_[at_ + i]) / module - static_cast<float>(modules.counts[i]);
        total += modules.counts[i];
    }

    // One module too many or too few is put right where rounding went farthest.
    const int missing = layout_->modules - total;
    if (missing != 0) {
        const auto* worst = missing > 0 ? std::ranges::max_element(roundedOff) : std::ranges::min_element(roundedOff);
        int& count = modules.counts[worst - roundedOff.begin()];
        // A count of one is not changed either way, as taking one away would leave an element
        // without width.
        if (std::abs(missing) > 1 || count <= 1)
            return std::nullopt;
        count += missing;
    }
    return modules;
}

} // namespace skaldo::upcean
