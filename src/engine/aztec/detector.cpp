#include "engine/aztec/detector.h"

#include "engine/aztec/alignment.h"
#include "engine/aztec/grid_decoder.h"
#include "engine/aztec/mode_message.h"
#include "engine/aztec/ring_fit.h"

#include <utility>

namespace skaldo::aztec {
namespace {

std::optional<DecodedSymbol> decodeFit(const BinaryImage& image, const GridFit& fit, const Format& format)
{
    auto bytes = AZTEC_decode(sampleGrid(image, fit, format.size()), format);
    if (!bytes)
        return std::nullopt;
    const Quad outline = fit.toImage(centeredSquare(static_cast<float>(format.size()) / 2));
    return DecodedSymbol{std::move(*bytes), format.size(), outline};
}

/** There is no reference grid, so the scale depends on how much of the bull's-eye's corners the blur has left. */
std::optional<DecodedSymbol> readCompact(const BinaryImage& image, const SquareBullseye& eye, const Format& format)
{
    for (const float cornerOffset : {kCornerOffset, 1.9f, 1.5f, 1.3f}) {
        if (auto symbol = decodeFit(image, {.toImage = eye.toImage(cornerOffset)}, format))
            return symbol;
    }
    return std::nullopt;
}

std::optional<DecodedSymbol> readFullRange(const BinaryImage& image, const SquareBullseye& eye, const Format& format)
{
    const GridFit fit = alignToGrid(image, eye.toImage(), format.size());
    auto symbol = decodeFit(image, fit, format);
    if (!symbol && !fit.zones.empty())
        symbol = decodeFit(image, {.toImage = fit.toImage}, format);
    return symbol;
}

std::optional<DecodedSymbol> readAround(const BinaryImage& image, const SquareBullseye& unoriented)
{
    const auto eye = orientBullseye(image, unoriented);
    const auto format = eye ? extractParameters(image, *eye) : std::nullopt;
    if (!format)
        return std::nullopt;
    return format->compact ? readCompact(image, *eye, *format) : readFullRange(image, *eye, *format);
}

} // namespace

std::optional<DecodedSymbol> readSymbol(const GrayView& pixels, int threshold, const SquareBullseye& found)
{
    BinaryImage image{pixels, threshold};
    image.lightCenter = !AZTEC_imageGet(image, found.toImage()(TQPointF{}));

    const auto fitted = fitToRing(image, found);
    auto symbol = fitted ? readAround(image, *fitted) : std::nullopt;
    return symbol ? symbol : readAround(image, found);
}

} // namespace skaldo::aztec
