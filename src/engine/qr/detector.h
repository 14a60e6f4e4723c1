#pragma once

#include "engine/finder/qr_image.h"
#include "engine/geometry/perspective.h"
#include "engine/qr/bit_stream.h"
#include "engine/qr/effort.h"
#include "engine/qr/pattern.h"

#include <optional>
#include <vector>

namespace skaldo::qr {

struct DecodedSymbol {
    DecodedText text;
    Version version;
    /** From grid to image. */
    TQPerspectiveTransform toImage;
    std::vector<TQPointF> alignmentCenters;
};

/** Decodes a grid that was sampled through the transform. A symbol without data counts as not read. */
std::optional<DecodedSymbol> decodeGrid(const GrayView& grid, bool inverted, const TQPerspectiveTransform& toImage,
                                        Effort effort);

/** Reads the QR symbol that has these finders, which need only their centres and rough module sizes. */
std::optional<DecodedSymbol> readSymbol(const QRImage& image, const Finders& roughFinders, Effort effort);

/** Reads the Micro QR symbol that has this finder, locating it at the image's threshold. */
std::optional<DecodedSymbol> readMicroSymbol(const QRImage& image, const QRPattern& finder, Effort effort);

/** From grid to image, for an undistorted Micro QR symbol whose top edge has the given direction. */
TQPerspectiveTransform createTransform_MicroQR(const QRPattern& finder, float angle, int dimension);

} // namespace skaldo::qr
