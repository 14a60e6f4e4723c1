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

/** Where the seeds fall along a side that is drawn on: as usual, or with half a cell more margin, between those. */
enum class SeedPhase { Usual, Between };

Extent drawnOn(int length, bool pictureEnds, SeedPhase phase)
{
    // One window long, a side has one seed, at its middle.
    if (!pictureEnds || length <= kSeedWindowSize || length > kMaxSideDrawnOn)
        return {0, length};
    // The last seed lies half a window before the end of the last whole cell, and no further from the picture's end
    // than a quarter of a window.
    constexpr int kUsualMargin = kSeedWindowSize / 4;
    const int margin = phase == SeedPhase::Usual ? kUsualMargin : kUsualMargin + kCropGrid / 2;
    return {margin, (length + margin + kSeedWindowSize / 4 + kCropGrid - 1) / kCropGrid * kCropGrid};
}

/** Whether the picture is drawn on along a side, where its seeds then fall at the phase asked for. */
bool isDrawnOn(const GrayView& picture, bool endsAcross, bool endsDown)
{
    return drawnOn(picture.width(), endsAcross, SeedPhase::Usual).length != picture.width() ||
           drawnOn(picture.height(), endsDown, SeedPhase::Usual).length != picture.height();
}

/**
 * A picture no more than this on a side as drawn on, as a label cut out around one small symbol, holds so few seeds
 * that such a symbol may hold none where they fall, and costs little to search again.
 */
constexpr int kMaxLabelSide = 5 * kSeedWindowSize; // pixels

bool isLabelSized(const GrayView& image)
{
    return image.width() <= kMaxLabelSide && image.height() <= kMaxLabelSide;
}

/** The origin moves with the picture. */
GrayImage withEdgesDrawnOn(const GrayView& picture, PointI& origin, bool endsAcross, bool endsDown, SeedPhase phase)
{
    const Extent x = drawnOn(picture.width(), endsAcross, phase);
    const Extent y = drawnOn(picture.height(), endsDown, phase);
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
 * same points, are the same in both, and are found once. Answers whether the plain search fitted a grid of a symbol's
 * size to an outline.
 */
bool searchWithVariants(const GrayView& image, GridDecoder& decoder, Reporter reporter, bool isPicture)
{
    const bool thorough = isThorough(reporter.settings());
    const bool isSmall = isPicture && isSmallPicture(image);
    SobelCells sobel(image, searchParams(reporter.settings()).cellSize);
    SeedDirections directions(sobel, kSeedWindowSize / sobel.cellSize());
    if (!thorough)
        return detectDMSobel(image, directions, decoder, reporter, isSmall, false);
    bool plainFoundSize = false;
    if (isPicture) {
        PlainSearchRecord record;
        plainFoundSize = detectDMSobel(image, directions, decoder, reporter, isSmall, false, &record);
        if (!reporter.isComplete())
            detectDMSobel(image, directions, decoder, reporter, isSmall, true, &record);
    } else {
        detectDMSobel(image, directions, decoder, reporter, false, true);
    }
    if (reporter.isComplete())
        return plainFoundSize;

    const MaxMinPlanes planes = TQ_filterMaxMinAll(image);
    for (const GrayImage* variant : {&planes.mix, &planes.minimum, &planes.maximum}) {
        if (!reporter.isComplete())
            detectDMSobel(*variant, directions, decoder, reporter, false, true);
    }
    return plainFoundSize;
}

/**
 * Seeds half a cell away, along each side that is drawn on, from those of the usual search, which may fall only near
 * the edge of a small symbol, or beside it, where no box finds its outline. Only the plain search looks there, with
 * or without the thorough flag, so that the flag still reads at least what the plain search reads.
 */
void searchBetweenSeeds(const GrayView& image, GridDecoder& decoder, Reporter reporter)
{
    SobelCells sobel(image, searchParams(reporter.settings()).cellSize);
    SeedDirections directions(sobel, kSeedWindowSize / sobel.cellSize());
    detectDMSobel(image, directions, decoder, reporter, isSmallPicture(image), false);
}

} // namespace
} // namespace skaldo::dm

namespace skaldo {

void DM_scanGrayscale(TQDECCtx& ctx)
{
    const RectI crop = dm::alignedCrop(ctx);
    // Only where the crop reaches both ends of a side does the picture end there.
    const bool endsAcross = crop.width == ctx.image.width();
    const bool endsDown = crop.height == ctx.image.height();
    PointI pictureOrigin = crop.origin();
    GrayImage picture = dm::onLight(whiteBalanced(ctx.image.view().cropped(crop)), pictureOrigin);
    const bool isDrawnOn = dm::isDrawnOn(picture, endsAcross, endsDown);

    PointI origin = pictureOrigin;
    // The picture is kept only where it is drawn on again at the other phase.
    GrayImage image = isDrawnOn ? dm::withEdgesDrawnOn(picture, origin, endsAcross, endsDown, dm::SeedPhase::Usual)
                                : std::move(picture);
    dm::GridDecoder decoder(ctx.settings);
    const bool foundSize = dm::searchWithVariants(image, decoder, {ctx, origin, 1}, true);
    // Where the usual search fitted a grid of a symbol's size, read or not, its seeds may have outlined that symbol
    // badly, or missed another beside those read; a larger picture of print or texture without one costs no more.
    if (isDrawnOn && (foundSize || dm::isLabelSized(image)) && !ctx.isComplete()) {
        PointI between = pictureOrigin;
        const GrayImage shifted = dm::withEdgesDrawnOn(picture, between, endsAcross, endsDown, dm::SeedPhase::Between);
        dm::searchBetweenSeeds(shifted, decoder, {ctx, between, 1});
    }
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
