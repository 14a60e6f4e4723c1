#pragma once

#include "engine/oned/line_decoder.h"

namespace skaldo {

/** The level's angles that the direction mode admits. */
LinePlan planLines(const ONEDParamSet& params, std::uint32_t directionMode);

/** Appends the angle across the bars in the middle of the area, if there are any, and one to either side of it. */
void addDetectedAngles(LinePlan& plan, const ScanArea& area);

/** One of `count` parallel lines across the image, which lie closer together near its middle. The count is odd. */
Segment layLine(const GrayView& image, float angle, int index, int count);

} // namespace skaldo
