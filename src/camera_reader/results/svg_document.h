#pragma once

#include <skaldo/engine_results.h>
#include <skaldo/view_geometry.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skaldo {

/** The corners of a code, in pixels of the image that the graphics lie over. */
using Outline = std::array<ViewPoint, 4>;

struct OutlinedCode {
    TQResult code;
    Outline outline;
};

/** What the graphics of a read show. Rectangles are in percent of the image, colours 0xRRGGBB. */
struct SvgScene {
    int resultId = 0;
    int width = 0;
    int height = 0;
    ViewRect region;
    std::optional<ViewRect> target;
    int targetColor = 0;
    int locationColor = 0;
    std::vector<OutlinedCode> codes;
};

std::string svgDocument(const SvgScene& scene);

std::string xmlEscapedString(std::string_view text);

} // namespace skaldo
