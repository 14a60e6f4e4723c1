#pragma once

#include "engine/image/gray_image.h"
#include "engine/settings.h"

#include <optional>

namespace skaldo {

/** A copy of the input, turned, filtered and equalised as the settings ask; nothing if it is too flat to hold a symbol.
 */
std::optional<GrayImage> makeWorkingImage(const GrayView& input, const EngineSettings& settings);

} // namespace skaldo
