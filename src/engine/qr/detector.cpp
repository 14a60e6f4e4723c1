/*
 * Reads a full-size QR symbol from an image, given its three finders. readSymbol measures the
 * module sizes at the finders, estimates the version from the distance between them, looks for
 * alignment patterns, and then samples and decodes the grid in up to three ways, stopping at the
 * first that yields text. The order matters: the estimate needs the measured sizes, and the later
 * steps need the version to know how many modules to expect.
 */
#include "engine/qr/detector.h"

#include "engine/finder/ratio.h"
#include "engine/qr/alignment_grid.h"
#include "engine/qr/finder_pattern.h"
#include "engine/qr/grid_decoder.h"
#include "engine/qr/grid_sampler.h"

namespace skaldo::qr {
namespace {

/** Adds each finder's module sizes along the symbol's edges. */
std::optional<Finders> measureFinders(const QRImage& image, Finders finders, Effort effort)
{
    // These finders are a copy, so the caller's stay rough. One failed measurement is enough to
    // give up, as computeDimension compares sizes along both edges.
    for (QRPattern* finder : {&finders.topLeft, &finders.topRight, &finders.bottomLeft}) {
        const auto alongTop = getFinderModuleSize(image, *finder, finders.topEdge(), effort.measuringThresholds());
        const auto alongLeft = getFinderModuleSize(image, *finder, finders.leftEdge(), effort.measuringThresholds());
        if (!alongTop || !alongLeft)
            return std::nullopt;
        finder->sizeAlongTop = *alongTop;
        finder->sizeAlongLeft = *alongLeft;
    }
    return finders;
}

/** The modules between the centres of two finders with these module sizes. */
float modulesBetween(TQPointF edge, float size1, float size2)
{
    // Under perspective, the mean of the two sizes is a little too large.
    constexpr float kPerspectiveDamping = 45;

    const float ratio = sizeRatio(size1, size2);
    // An edge of 140 pixels at 10 pixels a module is 14 modules, and a ratio of 1 leaves it so. A
    // ratio of 1.5 raises the result by the factor 1.25 / 45 + 1, about 1.028.
    return length(edge) / ((size1 + size2) / 2) * ((ratio * ratio - 1) / kPerspectiveDamping + 1);
}

/** The modules across the symbol, measured along its less distorted edge. */
float computeDimension(const Finders& finders)
{
    const auto& [topLeft, topRight, bottomLeft] = finders;
    const bool topIsSteadier = std::abs(topLeft.sizeAlongTop - topRight.sizeAlongTop) <
                               std::abs(topLeft.sizeAlongLeft - bottomLeft.sizeAlongLeft);
    const float modules = topIsSteadier
                              ? modulesBetween(finders.topEdge(), topLeft.sizeAlongTop, topRight.sizeAlongTop)
                              : modulesBetween(finders.leftEdge(), topLeft.sizeAlongLeft, bottomLeft.sizeAlongLeft);
    // The edge runs between centres, and the half finder beyond either end adds up to a whole one:
    // 14 modules become 21.
    return modules + kFinderSize;
}

/** The version nearest to the estimated size, or the one next to it if the symbol says so. */
std::optional<Version> confirmVersion(const QRImage& image, const Finders& finders, float dimension)
{
    constexpr float kModulesPerVersion = 4;
    constexpr int kTolerance = 1; // versions

    // Version 0 is just the base of the formula, 17 modules. A dimension of 22.6 gives 5.6 / 4 =
    // 1.4, so version 1.
    const int estimate = roundF((dimension - static_cast<float>(Version{0}.dimension())) / kModulesPerVersion);
    // An estimate of 41 passes and is cut to 40 below, as the measurement may be one version off.
    if (estimate < 1 || estimate > kMaxVersion + kTolerance)
        return std::nullopt;
    const Version expected{std::min(estimate, kMaxVersion)};
    if (!expected.hasVersionInformation())
        return expected;

    const TQPerspectiveTransform toImage = createTransform(finders, std::nullopt, expected.dimension());
    const auto isDark = [&](PointI p) { return QRimageGet(image, nearestPixel(toImage(moduleCenter(p.x, p.y)))); };
    // Version information that cannot be read does not end the attempt; the estimate stands.
    return readVersionInformation(expected, kTolerance, isDark).value_or(expected);
}

} // namespace

std::optional<DecodedSymbol> decodeGrid(const GrayView& grid, bool inverted, const TQPerspectiveTransform& toImage,
                                        Effort effort)
{
    auto text = QR_decoder(grid, inverted, effort.decodingThresholds());
    if (!text || text->bytes.empty())
        return std::nullopt;
    return DecodedSymbol{std::move(*text), *Version_getProvisionalVersionForDimension(grid.width()), toImage};
}

std::optional<DecodedSymbol> readSymbol(const QRImage& image, const Finders& roughFinders, Effort effort)
{
    const auto finders = measureFinders(image, roughFinders, effort);
    if (!finders || finders->moduleSize() < 1)
        return std::nullopt;

    const auto version = confirmVersion(image, *finders, computeDimension(*finders));
    if (!version)
        return std::nullopt;

    const AlignmentGrid alignment = findAlignmentPatterns(image, *finders, *version, effort.measuringThresholds());
    const auto decode = [&](const GrayImage& grid, const TQPerspectiveTransform& toImage) {
        auto symbol = decodeGrid(grid, image.inverted, toImage, effort);
        if (symbol)
            symbol->alignmentCenters = alignment.foundCenters();
        return symbol;
    };

    // Data beside the timing pattern can pass for it, so a tracked grid is only the first attempt.
    const TQPerspectiveTransform toImage = createTransform(*finders, alignment.bottomRight(), version->dimension());
    // Both attempts with the alignment grid sample from it and the finders; toImage goes into the
    // result alone.
    if (const auto tracking = trackTimingPatterns(image.pixels, *finders, *version, effort)) {
        if (auto symbol = decode(QRsampleGrid(image.pixels, *finders, alignment, *version, *tracking), toImage))
            return symbol;
    }
    if (auto symbol = decode(QRsampleGrid(image.pixels, *finders, alignment, *version), toImage))
        return symbol;

    // The last attempt does without the alignment patterns, which may have been found in the wrong
    // place, and samples through a transform built from the finders.
    const TQPerspectiveTransform foreshortened = createForeshortenedTransform(*finders, version->dimension());
    return decode(QRsampleGridMicro(image.pixels, foreshortened, *version), foreshortened);
}

} // namespace skaldo::qr
