/*
 * Evens out the background of an image in place. A first pass reads a grey level from each whole
 * tile into a LevelGrid, and only when the grid is full does a second pass shift the pixels,
 * because a tile must be measured before its pixels change. An optional last pass scales the
 * result about mid grey. G_equalizeIllumination subtracts fixed-point ramps along each row, while
 * G_equalizeIllumination_old works out a level for each pixel. The tile size must be above 0, as
 * it is a divisor throughout.
 */
#include "engine/image/equalize.h"

#include "engine/image/levels.h"
#include "engine/image/pixel_loops.h"
#include "engine/image/threshold.h"

#include <algorithm>
#include <cstdint>
#include <span>

namespace skaldo {
namespace {

constexpr int kMidGray = 128;
constexpr int kMaxHalfRange = kWhite - kMidGray;
constexpr int kFractionBits = 8;
constexpr int kOne = 1 << kFractionBits;

/** The level of each whole tile. The last column and row go on for ever. */
class LevelGrid {
public:
    LevelGrid(const GrayView& image, int tile) : levels_(image.width() / tile, image.height() / tile) {}

    int columns() const { return levels_.width(); }
    int rows() const { return levels_.height(); }
    bool empty() const { return levels_.empty(); }
    bool contains(int column, int row) const { return levels_.contains(column, row); }
    // Only the upper side is limited: an index must not be negative, and the grid must not be
    // empty.
    int at(int column, int row) const { return levels_(std::min(column, columns() - 1), std::min(row, rows() - 1)); }
    void set(int column, int row, int level) { levels_(column, row) = static_cast<std::uint8_t>(level); }

private:
    GrayImage levels_;
};

/** A place along one side of the grid. The fraction is negative before the first level, which extrapolates. */
struct GridPosition {
    int index;
    int fraction; /**< in 256ths of a tile */
};

// With centred tiles of 64 and at least two of them, pixel 80 is 48 past the first middle and
// gives index 0, fraction 192. Pixel 0 gives -32, which the division truncates to index 0, with
// fraction -128. Past the last level the fraction can exceed 256, but there the next level repeats
// the last, so it multiplies a difference of 0.
GridPosition gridPosition(int pixel, int tileCount, const EqualizeOptions& options)
{
    const int fromFirst = pixel - (options.centred ? options.tile / 2 : 0);
    const int index = std::min(fromFirst / options.tile, tileCount - 1);
    return {index, (fromFirst - index * options.tile) * kOne / options.tile};
}

GrayView tileAt(const GrayView& image, int column, int row, int tile)
{
    return image.cropped({column * tile, row * tile, tile, tile});
}

GrayView evenRows(const GrayView& image)
{
    // Doubling the stride skips the odd rows without copying; five rows become three.
    return {image.data(), image.width(), (image.height() + 1) / 2, image.stride() * 2};
}

GrayRange rangeOfEvenColumns(const GrayView& image)
{
    GrayRange range;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); x += 2)
            range.include({image(x, y), image(x, y)});
    }
    return range;
}

/** Fills the grid and returns the largest contrast. */
int measureTiles(const GrayView& image, const EqualizeOptions& options, LevelGrid& grid)
{
    const bool byMidrange = options.level == TileLevel::Midrange;
    int contrast = 0;
    for (int row = 0; row * options.tile < image.height(); ++row) {
        for (int column = 0; column * options.tile < image.width(); ++column) {
            const GrayView tile = tileAt(image, column, row, options.tile);
            const GrayRange range = grayRange(byMidrange ? evenRows(tile) : tile);
            contrast = std::max(contrast, range.contrast());
            // Partial tiles have no cell in the grid, so no level is kept for them.
            if (grid.contains(column, row))
                grid.set(column, row, byMidrange ? range.middle() : balancedLevel(histogramOf(tile)));
        }
    }
    return contrast;
}

/** Subtracts a level that starts at one 8.8 value and would reach the other after a tile's width. */
void subtractRamp(std::span<std::uint8_t> pixels, int from, int to, int tile)
{
    // The running level has 16 fraction bits: from 100 to 164 over 64 pixels the step is 64 * 256
    // * 256 / 64 = 65536, one grey level a pixel.
    const int step = (to - from) * kOne / tile;
    int level = from * kOne;
    for (std::uint8_t& pixel : pixels) {
        // A pixel equal to its level becomes 127 here, but 128 in G_equalizeIllumination_old.
        pixel = clampToPixel(static_cast<std::int16_t>(kMidGray - 1 + pixel - (level >> (2 * kFractionBits))));
        level += step;
    }
}

// Along a row the levels sit at the tile middles whatever options.centred says, since that only
// moves the row position. With tiles of 64, pixels 0 to 31 take the first level, 32 to 95 run from
// the first to the second, and beyond the last middle the ramp is flat because LevelGrid repeats
// its last column.
void correctRow(std::span<std::uint8_t> pixels, const LevelGrid& grid, GridPosition row, int tile)
{
    const auto levelAt = [&](int column) {
        const int upper = grid.at(column, row.index);
        return upper * kOne + (grid.at(column, row.index + 1) - upper) * row.fraction;
    };

    const int width = static_cast<int>(pixels.size());
    int left = levelAt(0);
    subtractRamp(pixels.first(tile / 2), left, left, tile);
    for (int x = tile / 2, column = 1; x < width; x += tile, ++column) {
        const int right = levelAt(column);
        subtractRamp(pixels.subspan(x, std::min(tile, width - x)), left, right, tile);
        left = right;
    }
}

int interpolatedLevel(const LevelGrid& grid, GridPosition column, GridPosition row)
{
    const auto along = [&](int gridRow) {
        const int left = grid.at(column.index, gridRow);
        return left * kOne + (grid.at(column.index + 1, gridRow) - left) * column.fraction;
    };
    const int top = along(row.index);
    // The inner shift removes the fraction bits that the row's fraction brought in, and the outer
    // one leaves whole grey levels.
    return (top + (((along(row.index + 1) - top) * row.fraction) >> kFractionBits)) >> kFractionBits;
}

/** How far the pixels reach from mid grey. */
int halfRangeOf(const GrayView& image)
{
    const GrayRange range = grayRange(image);
    return std::max(kMidGray - range.darkest, range.lightest - kMidGray);
}

void stretchAboutMidGray(const MutableGrayView& image)
{
    const int halfRange = halfRangeOf(image);
    // A half range of 0 would divide by zero, and from 127 on there is nothing left to widen. With
    // 64 the gain is 127 * 256 / 64 = 508, which takes 192 to 255 and 64 to 1.
    if (halfRange < 1 || halfRange >= kMaxHalfRange)
        return;

    // No pixel is further from mid grey than halfRange, so the 8.8 result fits into 16 bits and needs no clamping.
    const auto gain = static_cast<std::uint16_t>(kMaxHalfRange * kOne / halfRange);
    for (int y = 0; y < image.height(); ++y) {
        for (std::uint8_t& pixel : image.row(y))
            pixel = static_cast<std::uint16_t>(kMidGray * kOne + (pixel - kMidGray) * gain) >> kFractionBits;
    }
}

/** Unlike stretchAboutMidGray, this rounds towards mid grey, and also shrinks an image that reaches black. */
void scaleAboutMidGray(const MutableGrayView& image)
{
    const int halfRange = halfRangeOf(image);
    if (halfRange < 1)
        return;

    const float gain = static_cast<float>(kMaxHalfRange) / static_cast<float>(halfRange);
    for (int y = 0; y < image.height(); ++y) {
        for (std::uint8_t& pixel : image.row(y))
            pixel = static_cast<std::uint8_t>(kMidGray + toInt(static_cast<float>(pixel - kMidGray) * gain));
    }
}

} // namespace

int G_equalizeIllumination(const MutableGrayView& image, const EqualizeOptions& options)
{
    LevelGrid grid(image, options.tile);
    const int contrast = measureTiles(image, options, grid);
    // Without a whole tile there is no level to read, and gridPosition would yield index -1.
    if (grid.empty())
        return contrast;

    for (int y = 0; y < image.height(); ++y)
        correctRow(image.row(y), grid, gridPosition(y, grid.rows(), options), options.tile);
    if (options.stretch)
        stretchAboutMidGray(image);
    return contrast;
}

void G_equalizeIllumination_old(const MutableGrayView& image, const EqualizeOptions& options)
{
    LevelGrid grid(image, options.tile);
    if (grid.empty())
        return;

    const bool byMidrange = options.level == TileLevel::Midrange;
    for (int row = 0; row < grid.rows(); ++row) {
        for (int column = 0; column < grid.columns(); ++column) {
            const GrayView tile = tileAt(image, column, row, options.tile);
            grid.set(column, row, byMidrange ? rangeOfEvenColumns(tile).middle() : otsuLevel(histogramOf(tile)));
        }
    }

    for (int y = 0; y < image.height(); ++y) {
        const GridPosition row = gridPosition(y, grid.rows(), options);
        for (int x = 0; x < image.width(); ++x) {
            const GridPosition column = gridPosition(x, grid.columns(), options);
            // Without centring, a tile is shifted as one block by its own level, and the partial
            // tiles by that of the nearest whole one.
            const int level = options.centred ? interpolatedLevel(grid, column, row) : grid.at(column.index, row.index);
            image(x, y) = clampToPixel(static_cast<std::int16_t>(kMidGray - level + image(x, y)));
        }
    }
    if (options.stretch)
        scaleAboutMidGray(image);
}

} // namespace skaldo
