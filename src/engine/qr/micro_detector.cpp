#include "engine/qr/detector.h"

#include "engine/qr/finder_pattern.h"
#include "engine/qr/format_information.h"
#include "engine/qr/grid_sampler.h"

#include <algorithm>

namespace skaldo::qr {
namespace {

/** From grid to image, when the corners lie so many modules inside the finder and the one at the index is top left. */
TQPerspectiveTransform finderTransform(Quad corners, int topLeft, float inset)
{
    std::ranges::rotate(corners, corners.begin() + topLeft);
    return quadrilateralToQuadrilateral(cornersOf({inset, inset, kFinderSize - 2 * inset, kFinderSize - 2 * inset}),
                                        corners);
}

/** Reads the format word as if each corner of the finder were the top left one. */
std::optional<MicroFormatGuess> guessFormat(const QRImage& image, const Quad& corners, float inset)
{
    CornerFormatWords words{};
    for (int topLeft = 0; topLeft < std::ssize(words); ++topLeft) {
        const TQPerspectiveTransform toImage = finderTransform(corners, topLeft, inset);
        for (int index = 0; index < kFormatBits; ++index) {
            const PointI p = microFormatModule(index);
            words[topLeft] = words[topLeft] << 1 | (QRimageGetF(image, toImage(moduleCenter(p.x, p.y))) ? 1 : 0);
        }
    }
    return FormatInformation_getProvFormatInformation_MicroQR(words);
}

} // namespace

std::optional<DecodedSymbol> readMicroSymbol(const QRImage& image, const QRPattern& finder, Effort effort)
{
    // The corners are found about a pixel too far in, which is the more of a module the smaller the symbol is.
    constexpr float kInsets[] = {0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.35f, 0.4f, 0.45f, 0.5f};

    const auto outline = getFinderAngle(image, finder);
    if (!outline)
        return std::nullopt;

    for (const float inset : kInsets) {
        const auto guess = guessFormat(image, outline->corners, inset);
        if (!guess)
            continue;
        const Version version = *guess->format.microVersion;
        const TQPerspectiveTransform toImage = finderTransform(outline->corners, guess->orientation, inset);
        if (auto symbol =
                decodeGrid(QRsampleGridMicro(image.pixels, toImage, version), image.inverted, toImage, effort))
            return symbol;
    }
    return std::nullopt;
}

TQPerspectiveTransform createTransform_MicroQR(const QRPattern& finder, float angle, int dimension)
{
    const float near = kFinderSize / 2.0f;
    const float modules = static_cast<float>(dimension) - kHalfCell.x - near;
    const TQPointF across = unitVector(angle) * modules * finder.moduleSize;
    const TQPointF down = perpendicular(across);
    return quadrilateralToQuadrilateral(cornersOf({near, near, modules, modules}),
                                        translated({TQPointF{}, across, across + down, down}, finder.center));
}

} // namespace skaldo::qr
