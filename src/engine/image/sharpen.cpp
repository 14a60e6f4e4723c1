/*
 * Sharpens and blurs grey images with small kernels. A kernel is a function of a pixel's address
 * and the stride; filterInto runs it over a rectangle, and filtered does so into a copy of the
 * source, so the pixels outside keep their values. Results are written while later pixels still
 * need the source, so source and target must not share memory; the in-place functions copy the
 * image first.
 */
#include "engine/image/sharpen.h"

#include "engine/image/pixel_loops.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace skaldo {
namespace {

enum class Neighbours { Horizontal, Vertical, Both };

/** What is left of the image without so many columns and rows at its sides. */
RectI inset(const GrayView& image, int left, int top, int right, int bottom)
{
    return {left, top, image.width() - left - right, image.height() - top - bottom};
}

RectI sharpenedArea(const GrayView& image)
{
    return inset(image, 1, 1, 1, 2);
}

/** The kernel is given the address of a source pixel and the stride, and reaches the neighbours from there. */
template <typename Kernel>
void filterInto(const GrayView& source, const MutableGrayView& target, RectI area, Kernel kernel)
{
    // The row loop forms pixel addresses before it looks at the width, so an area without width
    // has to stop here.
    if (area.empty())
        return;

    const std::ptrdiff_t stride = source.stride();
    for (int y = area.top; y < area.bottom(); ++y) {
        const std::uint8_t* in = &source(area.left, y);
        std::uint8_t* out = &target(area.left, y);
        for (int x = 0; x < area.width; ++x)
            out[x] = kernel(in + x, stride);
    }
}

template <typename Kernel>
GrayImage filtered(const GrayView& source, RectI area, Kernel kernel)
{
    GrayImage result(source);
    filterInto(source, result, area, kernel);
    return result;
}

// The horizontal sum never touches the rows above and below, which lets sharpenEdgesH cover the
// first and last rows.
template <Neighbours Which>
int sumOfNeighbours(const std::uint8_t* pixel, std::ptrdiff_t stride)
{
    return (Which != Neighbours::Vertical ? pixel[-1] + pixel[1] : 0) +
           (Which != Neighbours::Horizontal ? pixel[-stride] + pixel[stride] : 0);
}

// The weights of a pixel and its neighbours sum to add, so an add of 1 keeps flat areas. With four
// neighbours, shift 2 and add 1, a pixel of 102 among 100s gives 17 * 102 - 4 * 400 = 134. At
// shift 4 and add 64, 128 * 255 = 32640 still fits the 16-bit cast.
template <Neighbours Which>
auto sharpening(int shift, int add)
{
    constexpr int kCount = Which == Neighbours::Both ? 4 : 2;
    const auto neighbourWeight = static_cast<std::int16_t>(1 << shift);
    const auto ownWeight = static_cast<std::int16_t>(kCount * neighbourWeight + add);
    return [=](const std::uint8_t* pixel, std::ptrdiff_t stride) {
        return clampToPixel(
            static_cast<std::int16_t>(ownWeight * *pixel - neighbourWeight * sumOfNeighbours<Which>(pixel, stride)));
    };
}

} // namespace

GrayImage sharpenEdges(const GrayView& image, int shift, int add)
{
    return filtered(image, sharpenedArea(image), sharpening<Neighbours::Both>(shift, add));
}

GrayImage sharpenEdgesH(const GrayView& image, int shift, int add)
{
    return filtered(image, inset(image, 1, 0, 1, 0), sharpening<Neighbours::Horizontal>(shift, add));
}

GrayImage sharpenEdgesV(const GrayView& image, int shift, int add)
{
    return filtered(image, inset(image, 1, 1, 1, 1), sharpening<Neighbours::Vertical>(shift, add));
}

void sharpenEdgesHnoAlloc(const GrayView& source, const MutableGrayView& target, int shift, int add)
{
    filterInto(source, target, sharpenedArea(source), sharpening<Neighbours::Horizontal>(shift, add));
}

void sharpenEdgesinPlaceH(const MutableGrayView& image, int shift, int add)
{
    // The temporary copy lives until the call returns. Read from the image itself, each left
    // neighbour would already be sharpened.
    sharpenEdgesHnoAlloc(GrayImage(image), image, shift, add);
}

void sharpenGS(const MutableGrayView& image, int shift)
{
    filterInto(GrayImage(image), image, sharpenedArea(image), sharpening<Neighbours::Both>(shift, 1));
}

GrayImage unsharpMask2(const GrayView& image, int amount)
{
    const float gain = static_cast<float>(amount) / 100;
    return filtered(image, inset(image, 0, 1, 2, 2), [gain](const std::uint8_t* pixel, std::ptrdiff_t) {
        const float mean = static_cast<float>(pixel[0] + pixel[1]) * 0.5f;
        // An amount of 100 gives the pixel back, 0 the mean. At 200, a pixel of 100 beside 120
        // becomes 110 - 2 * 10 = 90, farther from its neighbour.
        const auto value = static_cast<int>(mean - gain * (mean - static_cast<float>(pixel[0])));
        return static_cast<std::uint8_t>(std::clamp<int>(value, kBlack, kWhite));
    });
}

GrayImage g_blur(const GrayView& image)
{
    constexpr int kPixelCount = 5;
    return filtered(image, inset(image, 1, 1, 1, 1), [](const std::uint8_t* pixel, std::ptrdiff_t stride) {
        return static_cast<std::uint8_t>((*pixel + sumOfNeighbours<Neighbours::Both>(pixel, stride)) / kPixelCount);
    });
}

} // namespace skaldo
