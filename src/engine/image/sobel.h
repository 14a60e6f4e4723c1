#pragma once

#include "engine/image/gray_image.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace skaldo {

constexpr int kSobelBinCount = 36;
constexpr int kSobelBinDegrees = 5;

/** The squared gradients of a square of pixels, summed by direction. Bin k takes 5k - 2 to 5k + 2 degrees. */
struct TQSobelCell {
    int size;
    /** The top left corner, in the planes. */
    int x0;
    int y0;
    std::array<float, kSobelBinCount> histogram;
    /** Each bin with three quarters of both its neighbours. */
    std::array<float, kSobelBinCount> smoothedHistogram;
};

/** The gradients of part of an image. Both planes are 0 in their outer rows and columns, and where the image is flat.
 */
struct TQSobelImage {
    /** Whole degrees, 0 to 179, clockwise from the x axis: a vertical edge has 0, a horizontal one 90. */
    Plane<std::uint8_t> angle;
    /** Squared. */
    Plane<float> magnitude;
    /** Where the planes lie in the image. */
    int left = 0;
    int top = 0;
    /** Whole cells only. */
    Plane<TQSobelCell> cells;

    int width() const { return angle.width(); }
    int height() const { return angle.height(); }
    int cellsX() const { return cells.width(); }
    int cellsY() const { return cells.height(); }
};

/**
 * The planes and the cells of an area. It is clipped to the image, its width is cut to a multiple of 24, and its left
 * edge moves to the nearest multiple of 8, as far as the image allows.
 */
TQSobelImage TQ_Sobel(const GrayView& image, const RectI& area, int cellSize);

/** The planes alone. */
TQSobelImage TQ_SobelNeon(const GrayView& image, const RectI& area);

/** The planes without gradients of 50 or less, and without the last two columns of every 24. */
TQSobelImage TQ_SobelNeonH(const GrayView& image, const RectI& area);

void TQ_SobelBuildHistograms(TQSobelImage& sobel, int cellSize);

/**
 * The cells that TQ_Sobel makes of a whole image, for a search that may end early: each row of them is computed when it
 * is first asked for, and no planes are kept. The image outlives this.
 */
class SobelCells {
public:
    SobelCells(const GrayView& image, int cellSize);

    int cellSize() const { return cellSize_; }
    int cellsX() const { return cells_.width(); }
    int cellsY() const { return cells_.height(); }

    std::span<const TQSobelCell> row(int index);

private:
    GrayView image_;
    int cellSize_;
    Plane<TQSobelCell> cells_;
    std::vector<bool> isComputed_;
};

} // namespace skaldo
