/*
 * Decodes a grid of grey levels, one per module, by cutting it at a series of thresholds until one
 * yields text. A cut must roughly show the finders before it is decoded, and is then read as it
 * stands and transposed. Both readings go through Decoder_decodeBits, a chain from version to
 * format to corrected codewords to text, in which a step needs the results before it and the first
 * failure ends the attempt.
 */
#include "engine/qr/grid_decoder.h"

#include "engine/qr/codewords.h"

#include <algorithm>
#include <cstdlib>

namespace skaldo::qr {
namespace {

BitMatrix binarize(const GrayView& grid, int threshold, bool inverted)
{
    BitMatrix modules(grid.width(), grid.height());
    for (int y = 0; y < grid.height(); ++y) {
        for (int x = 0; x < grid.width(); ++x)
            modules.set(x, y, (grid(x, y) < threshold) != inverted);
    }
    return modules;
}

int countFinderErrors(const BitMatrix& modules, PointI origin)
{
    constexpr int kMiddle = kFinderSize / 2;
    constexpr int kLightRing = 2;

    int errors = 0;
    for (int y = 0; y < kFinderSize; ++y) {
        for (int x = 0; x < kFinderSize; ++x) {
            // The larger offset from the middle numbers the square rings: 0 and 1 form the dark
            // core, 2 is light and 3 is dark.
            const bool dark = std::max(std::abs(x - kMiddle), std::abs(y - kMiddle)) != kLightRing;
            errors += modules.get(origin.x + x, origin.y + y) != dark;
        }
    }
    return errors;
}

bool showsFinders(const BitMatrix& modules, Version version)
{
    // A fifth of the modules of three finders, however many the symbol has.
    constexpr int kMaxErrors = 3 * kFinderSize * kFinderSize / 5;

    const int far = version.dimension() - kFinderSize;
    int errors = countFinderErrors(modules, {0, 0});
    // These two origins swap when the grid is transposed, so one check serves the mirrored reading
    // as well.
    if (!version.isMicro())
        errors += countFinderErrors(modules, {far, 0}) + countFinderErrors(modules, {0, far});
    return errors <= kMaxErrors;
}

} // namespace

std::optional<DecodedText> Decoder_decodeBits(const BitMatrix& modules)
{
    const auto version = BitMatrixParser_readVersion(modules);
    if (!version)
        return std::nullopt;

    const auto format = BitMatrixParser_readFormatInformation(modules, *version);
    if (!format)
        return std::nullopt;

    const auto data =
        correctCodewords(BitMatrixParser_readCodewords(modules, *version, *format), *version, format->level);
    if (!data)
        return std::nullopt;

    return decodeBitStream(*data, *version);
}

std::optional<DecodedText> QR_decoder(const GrayView& grid, bool inverted, std::span<const int> thresholds)
{
    const auto version = Version_getProvisionalVersionForDimension(grid.height());
    if (!version || grid.width() != grid.height())
        return std::nullopt;

    BitMatrix previous;
    for (const int threshold : thresholds) {
        BitMatrix modules = binarize(grid, threshold, inverted);
        // A cut equal to the last one decoded would only fail again.
        if (modules == previous || !showsFinders(modules, *version))
            continue;
        if (auto text = Decoder_decodeBits(modules))
            return text;
        if (auto text = Decoder_decodeBits(modules.transposed()))
            return text;
        // This comes last because both readings need the modules, and the move gives them away.
        previous = std::move(modules);
    }
    return std::nullopt;
}

} // namespace skaldo::qr
