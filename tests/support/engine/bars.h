#pragma once

#include "support/engine/render.h"

#include <algorithm>
#include <string>

// Linear symbols as the widths that drawBars takes, for tests that alter them.

namespace skaldo::test {

inline std::string encodeBars(int symbology, std::string_view data, const RenderOptions& options = {})
{
    const BitMatrix modules = encodeModules(symbology, data, options);
    std::string widths;
    for (int x = 0; x < modules.width(); ++x) {
        if (x == 0 || modules.get(x, 0) != modules.get(x - 1, 0))
            widths += '0';
        ++widths.back();
    }
    if (widths.size() % 2 == 0)
        widths.pop_back();
    return widths;
}

/** Turns a symbol of one and two modules into one of one and three. */
inline std::string atThreeToOne(std::string widths)
{
    std::ranges::replace(widths, '2', '3');
    return widths;
}

} // namespace skaldo::test
