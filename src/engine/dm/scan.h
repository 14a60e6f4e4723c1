#pragma once

#include "engine/context.h"

#include <optional>
#include <string>

namespace skaldo {

/** Reads the Data Matrix symbols in the family's scanning rectangle. */
void DM_scanGrayscale(TQDECCtx& ctx);

/** Searches an image once, just as it is, and answers the bytes of the first symbol that this adds to the scan. */
std::optional<std::string> decodeDM(const GrayView& image, TQDECCtx& ctx);

} // namespace skaldo
