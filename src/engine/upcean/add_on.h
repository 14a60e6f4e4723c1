#pragma once

#include "engine/geometry/quad.h"
#include "engine/oned/elements.h"

#include <optional>
#include <string>

namespace skaldo::upcean {

/** The two or five digits behind a symbol. */
struct AddOn {
    std::string digits;
    Segment extent;

    bool hasFiveDigits() const { return digits.size() == 5; }
};

/** The add-on behind the element `gap`, which follows a symbol with modules of this width. */
std::optional<AddOn> readAddOn(const Elements& elements, int gap, float module, std::span<const float> deformations);

/** The add-on's outline, if it lies right behind the symbol. The two may have been read along different lines. */
std::optional<Quad> UPC_checkAddonMatch(const Segment& symbol, const Segment& addOn, const ScanArea& area);

} // namespace skaldo::upcean
