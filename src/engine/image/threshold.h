#pragma once

#include "engine/image/gray_image.h"

#include <array>
#include <span>

namespace skaldo {

/** The number of pixels of each grey level. */
using Histogram = std::array<int, kWhite + 1>;

Histogram histogramOf(const GrayView& image);

/** The level with as many pixels below as above it. */
int balancedLevel(const Histogram& histogram);

/** The level that parts the pixels into the two most distinct classes, the darker one including it; 0 if none does. */
int otsuLevel(const Histogram& histogram);

/** The number of pixels with levels from first to last. */
float Otsu_Px(int first, int last, const Histogram& histogram);

/** The sum of those pixels. */
float Otsu_Mx(int first, int last, const Histogram& histogram);

/** The index of the first largest value, the two at the ends aside; 0 if none is positive. */
int Otsu_findMax(std::span<const float> values);

/** Makes black what is 15 percent darker than its surroundings, a sixteenth of the width across, and the rest white. */
void G_bradleysThreshold(const MutableGrayView& image);

} // namespace skaldo
