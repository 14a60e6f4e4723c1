#pragma once

#include "engine/dm/grid_decoder.h"
#include "engine/dm/reporter.h"
#include "engine/image/sobel.h"

namespace skaldo::dm {

/** The side of the window around a seed whose texture is judged, in pixels. */
constexpr int kSeedWindowSize = 48;

/**
 * Searches an image from its centre outward and reports its symbols, until the scan is complete. A thorough search of
 * the image itself, the first of its images, also finds what the plain search finds.
 */
void detectDMSobel(const GrayView& image, SobelCells& sobel, GridDecoder& decoder, Reporter& reporter,
                   bool isFirstImage = true);

} // namespace skaldo::dm
