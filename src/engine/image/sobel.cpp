#include "engine/image/sobel.h"

#include "engine/image/pixel_loops.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

namespace skaldo {
namespace {

constexpr int kBlockWidth = 24;
constexpr int kLeftAlignment = 8;
constexpr int kHalfTurn = 180;
constexpr int kDegree = 256; // angles are computed in 8.8 fixed point
constexpr int kUnitSlope = 1 << 14;
/** Cells whose histograms are built together: so many, with their pixels' gradients, fit in a core's first cache. */
constexpr std::size_t kCellsAtOnce = 48;

constexpr auto kBinOfAngle = [] {
    std::array<std::uint8_t, kHalfTurn> bins{};
    for (int angle = 0; angle < kHalfTurn; ++angle)
        bins[angle] = (angle + kSobelBinDegrees / 2) / kSobelBinDegrees % kSobelBinCount;
    return bins;
}();

RectI alignedArea(const GrayView& image, const RectI& area)
{
    RectI aligned = intersection(area, image.bounds());
    aligned.width -= aligned.width % kBlockWidth;
    const int nearest = (aligned.left + kLeftAlignment / 2) / kLeftAlignment * kLeftAlignment;
    aligned.left = std::min(nearest, image.width() - aligned.width);
    return aligned;
}

/** For a slope u from 0 to 1, in degrees: atan u is about u (45 + (1 - u) (14.02 + 3.80 u)). */
std::uint16_t arctangent(std::uint16_t slope)
{
    // Each product with a slope of 15 fractional bits loses one fractional bit of the other factor.
    constexpr auto kLinear = static_cast<std::uint16_t>(toDegrees(0.0663f) * 8 * kDegree);
    constexpr auto kConstant = static_cast<std::uint16_t>(toDegrees(0.2447f) * 4 * kDegree);
    constexpr std::uint16_t kDiagonal = 45 * 2 * kDegree;

    const std::uint16_t u = 2 * slope;
    const std::uint16_t bulge = kConstant + multiplyHigh(u, kLinear);
    return multiplyHigh(u, kDiagonal + multiplyHigh(2 * kUnitSlope - u, bulge));
}

std::int16_t absolute(std::int16_t value)
{
    return std::max(value, static_cast<std::int16_t>(-value));
}

/** All ones for a negative value, else 0. */
std::int16_t signMask(int value)
{
    return static_cast<std::int16_t>(static_cast<std::int16_t>(value) >> 15);
}

/** The angle, or total - angle where the mask is set. Compilers make wider vector code of a choice than of a mask. */
std::uint16_t mirrored(std::uint16_t angle, std::uint16_t total, std::int16_t mask)
{
    return static_cast<std::uint16_t>((angle ^ mask) + (mask & (total + 1)));
}

std::uint8_t direction(std::int16_t gx, std::int16_t gy)
{
    const std::int16_t across = absolute(gx);
    const std::int16_t down = absolute(gy);
    const std::uint16_t shorter = std::min(across, down);
    const std::uint16_t longer = std::max<std::int16_t>(std::max(across, down), 1);
    const auto slope = static_cast<std::int16_t>(static_cast<float>(shorter) * kUnitSlope / static_cast<float>(longer));

    const std::uint16_t inQuadrant = mirrored(arctangent(slope), kHalfTurn / 2 * kDegree, signMask(across - down));
    const auto degrees =
        static_cast<std::uint8_t>(mirrored(inQuadrant, kHalfTurn * kDegree, signMask(gx ^ gy)) / kDegree);
    return std::min(degrees, static_cast<std::uint8_t>(degrees - kHalfTurn)); // 180 becomes 0
}

/**
 * The gradients of the pixels of row y from `left` on, as many as the spans hold; the row has a row above and below it,
 * and its first and last pixels have none.
 */
void gradientsOfRow(const GrayView& image, int y, int left, std::span<std::int16_t> gx, std::span<std::int16_t> gy)
{
    const auto above = image.row(y - 1);
    const auto row = image.row(y);
    const auto below = image.row(y + 1);
    const auto start = static_cast<std::size_t>(left);
    const std::size_t stop = start + gx.size();
    const std::size_t first = std::max<std::size_t>(start, 1);
    const std::size_t end = std::max(first, std::min(stop, row.size() - 1));
    for (std::size_t x = start; x < first; ++x)
        gx[x - start] = gy[x - start] = 0;
    // From the first pixel with gradients on, in both the rows and the spans.
    const std::uint8_t* up = above.data() + first;
    const std::uint8_t* centre = row.data() + first;
    const std::uint8_t* down = below.data() + first;
    std::int16_t* across = gx.data() + (first - start);
    std::int16_t* downward = gy.data() + (first - start);
    const auto count = static_cast<std::ptrdiff_t>(end - first);
    for (std::ptrdiff_t i = 0; i < count; ++i) {
        const int falling = up[i - 1] - down[i + 1];
        const int rising = down[i - 1] - up[i + 1];
        across[i] = static_cast<std::int16_t>(falling + rising + 2 * (centre[i - 1] - centre[i + 1]));
        downward[i] = static_cast<std::int16_t>(falling - rising + 2 * (up[i] - down[i]));
    }
    for (std::size_t x = end; x < stop; ++x)
        gx[x - start] = gy[x - start] = 0;
}

void toPolar(std::span<const std::int16_t> gx, std::span<const std::int16_t> gy, std::span<std::uint8_t> angles,
             std::span<float> magnitudes)
{
    for (std::size_t x = 0; x < gx.size(); ++x)
        angles[x] = direction(gx[x], gy[x]);
    for (std::size_t x = 0; x < gx.size(); ++x)
        magnitudes[x] = static_cast<float>(gx[x] * gx[x] + gy[x] * gy[x]);
}

void clearCells(std::span<TQSobelCell> cells, int top, int cellSize)
{
    for (std::size_t column = 0; column < cells.size(); ++column)
        cells[column] = {.size = cellSize, .x0 = static_cast<int>(column) * cellSize, .y0 = top};
}

void addRowToCells(std::span<const std::uint8_t> angles, std::span<const float> magnitudes,
                   std::span<TQSobelCell> cells, int cellSize)
{
    // Neighbouring pixels mostly share a bin. Going from cell to cell, no addition has to wait for the one before.
    for (int column = 0; column < cellSize; ++column) {
        std::size_t x = column;
        for (TQSobelCell& cell : cells) {
            cell.histogram[kBinOfAngle[angles[x]]] += magnitudes[x];
            x += cellSize;
        }
    }
}

void smoothHistogram(TQSobelCell& cell)
{
    constexpr double kNeighbourWeight = 0.75;
    std::array<double, kSobelBinCount + 2> wrapped;
    wrapped.front() = cell.histogram.back();
    std::ranges::copy(cell.histogram, wrapped.begin() + 1);
    wrapped.back() = cell.histogram.front();
    for (int bin = 0; bin < kSobelBinCount; ++bin)
        cell.smoothedHistogram[bin] =
            static_cast<float>(wrapped[bin + 1] + kNeighbourWeight * (wrapped[bin] + wrapped[bin + 2]));
}

} // namespace

TQSobelImage TQ_Sobel(const GrayView& image, const RectI& area, int cellSize)
{
    TQSobelImage sobel = TQ_SobelNeon(image, area);
    TQ_SobelBuildHistograms(sobel, cellSize);
    return sobel;
}

TQSobelImage TQ_SobelNeon(const GrayView& image, const RectI& area)
{
    const RectI aligned = alignedArea(image, area);
    TQSobelImage sobel{{aligned.width, aligned.height}, {aligned.width, aligned.height}, aligned.left, aligned.top};
    if (aligned.empty())
        return sobel;

    const GrayView source = image.cropped(aligned);
    std::vector<std::int16_t> gx(aligned.width);
    std::vector<std::int16_t> gy(aligned.width);
    for (const int y : {0, aligned.height - 1}) {
        std::ranges::fill(sobel.angle.row(y), 0);
        std::ranges::fill(sobel.magnitude.row(y), 0);
    }
    for (int y = 1; y < aligned.height - 1; ++y) {
        gradientsOfRow(source, y, 0, gx, gy);
        toPolar(gx, gy, sobel.angle.row(y), sobel.magnitude.row(y));
    }
    return sobel;
}

TQSobelImage TQ_SobelNeonH(const GrayView& image, const RectI& area)
{
    constexpr float kMaxWeakMagnitude = 50 * 50;
    constexpr int kColumnsKept = kBlockWidth - 2;

    TQSobelImage sobel = TQ_SobelNeon(image, area);
    for (int y = 0; y < sobel.height(); ++y) {
        for (int x = 0; x < sobel.width(); ++x) {
            if (sobel.magnitude(x, y) <= kMaxWeakMagnitude || x % kBlockWidth >= kColumnsKept) {
                sobel.angle(x, y) = 0;
                sobel.magnitude(x, y) = 0;
            }
        }
    }
    return sobel;
}

void TQ_SobelBuildHistograms(TQSobelImage& sobel, int cellSize)
{
    sobel.cells = {sobel.width() / cellSize, sobel.height() / cellSize};
    for (int row = 0; row < sobel.cellsY(); ++row) {
        const auto cells = sobel.cells.row(row);
        const int top = row * cellSize;
        clearCells(cells, top, cellSize);
        for (int y = top; y < top + cellSize; ++y)
            addRowToCells(sobel.angle.row(y), sobel.magnitude.row(y), cells, cellSize);
        std::ranges::for_each(cells, smoothHistogram);
    }
}

SobelCells::SobelCells(const GrayView& image, int cellSize)
    : image_(image.cropped(alignedArea(image, image.bounds()))),
      cellSize_(cellSize),
      cells_(image_.width() / cellSize, image_.height() / cellSize),
      isComputed_(cells_.height())
{
}

std::span<const TQSobelCell> SobelCells::row(int index)
{
    const auto cells = cells_.row(index);
    if (isComputed_[index])
        return cells;
    isComputed_[index] = true;

    // A few cells at a time, through all their rows, so that their histograms and their pixels' gradients stay in the
    // nearest cache: the histograms of a large picture's whole row of cells do not fit there.
    const std::size_t groupPixels = kCellsAtOnce * static_cast<std::size_t>(cellSize_);
    std::vector<std::int16_t> gx(groupPixels);
    std::vector<std::int16_t> gy(groupPixels);
    std::vector<std::uint8_t> angles(groupPixels);
    std::vector<float> magnitudes(groupPixels);
    const int top = index * cellSize_;
    clearCells(cells, top, cellSize_);
    for (std::size_t first = 0; first < cells.size(); first += kCellsAtOnce) {
        const auto group = cells.subspan(first, std::min(kCellsAtOnce, cells.size() - first));
        const std::size_t pixels = group.size() * static_cast<std::size_t>(cellSize_);
        const int left = static_cast<int>(first) * cellSize_;
        for (int y = std::max(top, 1); y < std::min(top + cellSize_, image_.height() - 1); ++y) {
            gradientsOfRow(image_, y, left, std::span(gx).first(pixels), std::span(gy).first(pixels));
            toPolar(std::span(gx).first(pixels), std::span(gy).first(pixels), std::span(angles).first(pixels),
                    std::span(magnitudes).first(pixels));
            addRowToCells(std::span(angles).first(pixels), std::span(magnitudes).first(pixels), group, cellSize_);
        }
    }
    std::ranges::for_each(cells, smoothHistogram);
    return cells;
}

} // namespace skaldo
