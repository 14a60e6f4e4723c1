#pragma once

#include "engine/bits/bit_matrix.h"
#include "engine/image/gray_image.h"
#include "engine/qr/bit_stream.h"

#include <optional>
#include <span>

namespace skaldo::qr {

/** Decodes the modules of an upright symbol. The matrix may have any size and content. */
std::optional<DecodedText> Decoder_decodeBits(const BitMatrix& modules);

/** Decodes the grey levels of a symbol's modules at each threshold in turn, as they are and mirrored. */
std::optional<DecodedText> QR_decoder(const GrayView& grid, bool inverted, std::span<const int> thresholds);

} // namespace skaldo::qr
