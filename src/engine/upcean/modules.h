#pragma once

#include "engine/oned/elements.h"
#include "engine/upcean/layout.h"

#include <optional>

namespace skaldo::upcean {

/** The widths of a layout's elements in whole modules. */
struct Modules {
    std::array<int, kMaxElements> counts{};
    /** The width of a module at either end. */
    float firstModule = 0;
    float lastModule = 0;
};

/** How the module width changes along a layout, as it does on a curved or tilted label. */
class ModuleProfile {
public:
    /** Nothing unless the elements from `at` on have the layout's guards, and roughly one module width throughout. */
    static std::optional<ModuleProfile> measure(const Elements& elements, int at, const Layout& layout);

    float meanModule() const { return mean_; }

    /** With a deformation of 0 every module has the mean width, with 1 the width that was measured around it. */
    std::optional<Modules> normalize(float deformation) const;

private:
    ModuleProfile(const Elements& elements, int at, const Layout& layout)
        : elements_(elements), at_(at), layout_(&layout)
    {
    }

    Elements elements_;
    int at_;
    const Layout* layout_;
    float mean_ = 0;
    /** For each kind: its middle, in modules from the start, and its module width. */
    std::array<float, kMaxKinds> positions_{};
    std::array<float, kMaxKinds> widths_{};
};

/** At least one. */
int toModules(int width, float module);

/**
 * Whether the widths of the layout's elements from `at` on lie nearer to the digits of their modules than to any
 * others once evened as their line evens them.
 */
bool isNearestWhenEvened(const Elements& elements, int at, const Layout& layout, const Modules& modules);

} // namespace skaldo::upcean
