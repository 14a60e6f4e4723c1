#pragma once

#include "support/engine/render.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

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

/** A way to draw a symbol, and the effort to read it at. */
struct Sighting {
    RenderOptions options;
    int level;
};

/** Symbols so short that every line across them at the angles of the levels 2 to 5 leaves them through a long side. */
inline std::vector<Sighting> shortAndTurned()
{
    std::vector<Sighting> sightings;
    for (const float tilt : {3.0f, 8.0f, 13.0f}) {
        for (const float height : {8.0f, 20.0f}) {
            for (const int level : {2, 3, 4, 5})
                sightings.push_back({{.height = height, .moduleSize = 2, .margin = 40, .tilt = tilt}, level});
        }
    }
    return sightings;
}

/** Pictures that end at a linear symbol's quiet zone of ten modules, as label software makes them, at levels 2 and 5.
 */
inline std::vector<Sighting> cutToTheQuietZone()
{
    std::vector<Sighting> sightings;
    for (const int moduleSize : {2, 5, 16}) {
        for (const int turns : {0, 1, 2, 3}) {
            for (const int level : {2, 5}) {
                sightings.push_back({{.height = 10,
                                      .moduleSize = static_cast<float>(moduleSize),
                                      .margin = 10 * moduleSize,
                                      .quarterTurns = turns},
                                     level});
            }
        }
    }
    return sightings;
}

inline std::ostream& operator<<(std::ostream& out, const Sighting& sighting)
{
    return out << sighting.options.moduleSize << " px, " << sighting.options.height << " modules, "
               << sighting.options.tilt << " degrees, " << sighting.options.quarterTurns << " quarter turns, level "
               << sighting.level;
}

} // namespace skaldo::test
