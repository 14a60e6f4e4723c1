#include "engine/aztec/detector.h"

#include "engine/aztec/alignment.h"
#include "engine/aztec/grid_decoder.h"
#include "engine/aztec/mode_message.h"
#include "engine/aztec/ring_fit.h"

#include <utility>

namespace skaldo::aztec {

std::optional<DecodedSymbol> SymbolReader::read(const SquareBullseye& found)
{
    // A page of bare bull's-eyes can claim hundreds of the largest symbol. This allows every attempt at one, and more.
    constexpr int kLargestSize = Format{.layers = 32}.size();
    constexpr int kMaxFailedModules = 5 * kLargestSize * kLargestSize;
    if (failedModules_ > kMaxFailedModules)
        return std::nullopt;

    image_.lightCenter = !AZTEC_imageGet({image_.pixels, image_.threshold}, found.toImage()(TQPointF{}));
    const auto fitted = fitToRing(image_, found);
    if (auto symbol = fitted ? readAround(*fitted) : std::nullopt)
        return symbol;
    return readAround(found);
}

std::optional<DecodedSymbol> SymbolReader::readAround(const SquareBullseye& unoriented)
{
    const auto eye = orientBullseye(image_, unoriented);
    const auto format = eye ? extractParameters(image_, *eye) : std::nullopt;
    if (!format)
        return std::nullopt;
    return format->compact ? readCompact(*eye, *format) : readFullRange(*eye, *format);
}

std::optional<DecodedSymbol> SymbolReader::readCompact(const SquareBullseye& eye, const Format& format)
{
    // Without a reference grid, nothing but the bull's-eye gives the scale, so that is varied.
    for (const float cornerOffset : {kCornerOffset, 1.9f, 1.5f, 1.3f}) {
        if (auto symbol = decode({.toImage = eye.toImage(cornerOffset)}, format))
            return symbol;
    }
    return std::nullopt;
}

std::optional<DecodedSymbol> SymbolReader::readFullRange(const SquareBullseye& eye, const Format& format)
{
    const GridFit fit = alignToGrid(image_, eye.toImage(), format.size());
    auto symbol = decode(fit, format);
    if (!symbol && !fit.zones.empty())
        symbol = decode({.toImage = fit.toImage}, format);
    return symbol;
}

std::optional<DecodedSymbol> SymbolReader::decode(const GridFit& fit, const Format& format)
{
    const int size = format.size();
    auto bytes = AZTEC_decode(sampleGrid(image_, fit, size), format);
    if (!bytes) {
        failedModules_ += size * size;
        return std::nullopt;
    }
    const Quad outline = format.compact ? fit.toImage(centeredSquare(static_cast<float>(size) / 2))
                                        : measureOutline(image_, fit.toImage, size);
    return DecodedSymbol{std::move(*bytes), size, outline};
}

} // namespace skaldo::aztec
