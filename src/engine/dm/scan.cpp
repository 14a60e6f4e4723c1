#include "engine/dm/scan.h"

#include "engine/dm/grid_decoder.h"
#include "engine/dm/reporter.h"
#include "engine/dm/search.h"
#include "engine/dm/search_params.h"
#include "engine/image/levels.h"
#include "engine/image/min_max.h"
#include "engine/image/resample.h"
#include "engine/image/sobel.h"

#include <algorithm>

namespace skaldo::dm {
namespace {

constexpr int kCropGrid = 24; // pixels

/** Moves the start back onto the grid of cells, and then the end on to it, or back where that would pass the limit. */
void alignToGrid(int& start, int& size, int limit)
{
    const int shift = start % kCropGrid;
    if (shift == 0)
        return;
    start -= shift;
    size += shift;
    if (const int rest = size % kCropGrid; rest != 0)
        size += start + size - rest + kCropGrid <= limit ? kCropGrid - rest : -rest;
}

/** Whatever the scanning rectangle, the cells fall on the same pixels. */
RectI alignedCrop(const TQDECCtx& ctx)
{
    RectI crop = ctx.cropRect(kCodeMaskDataMatrix);
    alignToGrid(crop.left, crop.width, ctx.image.width());
    alignToGrid(crop.top, crop.height, ctx.image.height() - 1);
    return crop;
}

/**
 * A picture too small for the window around a seed, such as a small symbol cut out at its quiet zone, is searched on
 * the light that lies beyond that zone, centred in the window. The origin moves with it.
 */
GrayImage onLight(GrayImage picture, PointI& origin)
{
    const int width = std::max(picture.width(), kSeedWindowSize);
    const int height = std::max(picture.height(), kSeedWindowSize);
    if (width == picture.width() && height == picture.height())
        return picture;

    const PointI offset{(width - picture.width()) / 2, (height - picture.height()) / 2};
    GrayImage canvas(width, height, kWhite);
    for (int y = 0; y < picture.height(); ++y)
        std::ranges::copy(picture.row(y), canvas.row(y + offset.y).begin() + offset.x);
    origin = origin - offset;
    return canvas;
}

/**
 * Seeds lie half a window in from the first cell and, with the rest of the last cell, further from the far end, so
 * that a small symbol at the edge of a picture that ends at its quiet zone may hold none. Along a side of a picture no
 * longer than this, as of a label or of a symbol cut out at its quiet zone, the picture is searched with its edges
 * drawn on beyond it, so that seeds lie no further than a quarter of a window from both its ends: beyond a quiet zone
 * that ends the picture lies light, and a box that runs into dark at an edge runs on into dark. In longer pictures, as
 * camera frames, whose sides are 480 pixels at the least, the strips without seeds are a small part of the picture,
 * and more seeds would cost more.
 */
constexpr int kMaxSideDrawnOn = 8 * kSeedWindowSize; // pixels

/** Where along a side the picture starts, and how long it is drawn on. */
struct Extent {
    int offset;
    int length;
};

Extent drawnOn(int length, bool pictureEnds)
{
    // One window long, a side has one seed, at its middle.
    if (!pictureEnds || length <= kSeedWindowSize || length > kMaxSideDrawnOn)
        return {0, length};
    // The last seed lies half a window before the end of the last whole cell, and no further from the picture's end
    // than the margin.
    constexpr int kMargin = kSeedWindowSize / 4;
    return {kMargin, (length + kSeedWindowSize / 2 + kCropGrid - 1) / kCropGrid * kCropGrid};
}

/** The origin moves with the picture. */
GrayImage withEdgesDrawnOn(GrayImage picture, PointI& origin, bool endsAcross, bool endsDown)
{
    const Extent x = drawnOn(picture.width(), endsAcross);
    const Extent y = drawnOn(picture.height(), endsDown);
    if (x.length == picture.width() && y.length == picture.height())
        return picture;

    GrayImage canvas(x.length, y.length);
    for (int row = 0; row < y.length; ++row) {
        const auto source = picture.row(std::clamp(row - y.offset, 0, picture.height() - 1));
        const auto target = canvas.row(row);
        std::ranges::fill(target.first(x.offset), source.front());
        std::ranges::copy(source, target.begin() + x.offset);
        std::ranges::fill(target.subspan(x.offset + picture.width()), source.back());
    }
    origin = origin - PointI{x.offset, y.offset};
    return canvas;
}

/**
 * The filters of a thorough search join dots into modules, whether they show as dark, as light or as both. Its boxes
 * cross gaps inside a symbol, and so also a quiet zone narrower than their clear run, into the print beyond, and it
 * may take a solid finder for a dotted one; so in the picture itself it first searches as the plain search does, which
 * the plain search does nowhere else, and reads at least what that reads. The turned boxes, and the outlines of the
 * same points, are the same in both, and are found once.
 */
void searchWithVariants(const GrayView& image, GridDecoder& decoder, Reporter reporter, bool isPicture)
{
    const bool thorough = isThorough(reporter.settings());
    const bool isSmall = isPicture && isSmallPicture(image);
    SobelCells sobel(image, searchParams(reporter.settings()).cellSize);
    SeedDirections directions(sobel, kSeedWindowSize / sobel.cellSize());
    if (!thorough) {
        detectDMSobel(image, directions, decoder, reporter, isSmall, false);
        return;
    }
    if (isPicture) {
        PlainSearchRecord record;
        detectDMSobel(image, directions, decoder, reporter, isSmall, false, &record);
        if (!reporter.isComplete())
            detectDMSobel(image, directions, decoder, reporter, isSmall, true, &record);
    } else {
        detectDMSobel(image, directions, decoder, reporter, false, true);
    }
    if (reporter.isComplete())
        return;

    const MaxMinPlanes planes = TQ_filterMaxMinAll(image);
    for (const GrayImage* variant : {&planes.mix, &planes.minimum, &planes.maximum}) {
        if (!reporter.isComplete())
            detectDMSobel(*variant, directions, decoder, reporter, false, true);
    }
}

} // namespace
} // namespace skaldo::dm

namespace skaldo {

void DM_scanGrayscale(TQDECCtx& ctx)
{
    const RectI crop = dm::alignedCrop(ctx);
    PointI origin = crop.origin();
    // Only where the crop reaches both ends of a side does the picture end there.
    GrayImage image = dm::withEdgesDrawnOn(dm::onLight(whiteBalanced(ctx.image.view().cropped(crop)), origin), origin,
                                           crop.width == ctx.image.width(), crop.height == ctx.image.height());

    dm::GridDecoder decoder(ctx.settings);
    dm::searchWithVariants(image, decoder, {ctx, origin, 1}, true);
    if (!dm::isThorough(ctx.settings) || !dm::searchParams(ctx.settings).scalesDown)
        return;

    for (const float scale : {2.0f, 4.0f}) {
        if (ctx.isComplete())
            return;
        image = TQ_ScaleDown2X(image);
        dm::searchWithVariants(image, decoder, {ctx, origin, scale}, false);
    }
}

std::optional<std::string> decodeDM(const GrayView& image, TQDECCtx& ctx)
{
    const std::size_t earlierResults = ctx.results().size();
    dm::GridDecoder decoder(ctx.settings);
    dm::Reporter reporter(ctx, {}, 1);
    SobelCells sobel(image, dm::searchParams(ctx.settings).cellSize);
    dm::SeedDirections directions(sobel, dm::kSeedWindowSize / sobel.cellSize());
    dm::detectDMSobel(image, directions, decoder, reporter, dm::isSmallPicture(image), dm::isThorough(ctx.settings));
    if (ctx.results().size() == earlierResults)
        return std::nullopt;
    return ctx.results()[earlierResults].bytes;
}

} // namespace skaldo
