#pragma once

// Offers lists of widths to a family's line decoder, as lines across a picture of the same bars.

#include "fuzz_input.h"

#include "engine/context.h"
#include "engine/oned/hooks.h"
#include "engine/oned/param_set.h"

#include <cmath>
#include <numeric>

namespace skaldo::test {

/** Widths in units of a tenth of a sample, which is a pixel, and the edges that they give. */
struct LineWidths {
    std::vector<std::uint16_t> widths;
    std::vector<float> edges;
    bool firstIsSpace;

    float length() const { return edges.back(); }
};

inline LineWidths takeWidths(FuzzInput& input)
{
    const int scale = input.number(1, 8);
    const bool firstIsSpace = input.flag();
    LineWidths line{{}, {0}, firstIsSpace};
    for (const int width : input.restAsNumbers<int>(1, 256)) {
        line.widths.push_back(static_cast<std::uint16_t>(width * scale));
        line.edges.push_back(line.edges.back() + static_cast<float>(line.widths.back()) / kWidthUnitsPerSample);
    }
    return line;
}

/** Bars across the whole height, as far as the picture reaches. */
inline GrayImage paintBars(const LineWidths& line, int height)
{
    constexpr int kMaxWidth = 4096;
    GrayImage picture(std::clamp(static_cast<int>(std::ceil(line.length())) + 1, 1, kMaxWidth), height, 255);
    for (std::size_t i = 0; i < line.widths.size(); ++i) {
        const bool bar = (i % 2 == 0) != line.firstIsSpace;
        const int end = std::min(static_cast<int>(std::lround(line.edges[i + 1])), picture.width());
        for (int x = static_cast<int>(std::lround(line.edges[i])); bar && x < end; ++x) {
            for (int y = 0; y < height; ++y)
                picture(x, y) = 0;
        }
    }
    return picture;
}

/**
 * Offers the line, and then pieces of it that begin where the input chooses, to the family's decoder, asks for its
 * saved read, and lets it search the picture if the input says so (for some families that takes far longer). The
 * reads along the line are checked to lie on it.
 */
inline void offerLines(const LineHook& hook, const EngineSettings& settings, int level, FuzzInput& input, int lines)
{
    constexpr int kHeight = 48;
    constexpr float kRow = kHeight / 2;

    const bool searchesPicture = input.flag();
    std::vector<int> cuts;
    for (int i = 1; i < lines; ++i)
        cuts.push_back(input.number(0, UINT8_MAX));
    const LineWidths line = takeWidths(input);

    TQDECCtx ctx(settings, paintBars(line, kHeight));
    const TQRectF whole{0, 0, static_cast<float>(ctx.image.width()), static_cast<float>(ctx.image.height())};
    const ONEDCtx oned{ctx, ctx.settings, level, paramSetOf(level), {ctx.image, whole}};
    const auto decoder = hook.makeDecoder(oned);

    const auto requireOnLine = [&](const ONEDLineResult& read) {
        const auto onLine = [&](TQPointF point) {
            return point.x >= -0.01f && point.x <= line.length() + 0.01f && std::abs(point.y - kRow) < 0.01f;
        };
        if (!read.code.location)
            require(onLine(read.extent.start) && onLine(read.extent.end), "a read lies on its line");
    };
    const auto offer = [&](std::size_t first) {
        const Elements elements(std::span(line.widths).subspan(first), std::span(line.edges).subspan(first),
                                line.firstIsSpace == (first % 2 == 0), {0, kRow}, {1, 0});
        if (const auto read =
                decoder->findCandidate({.elements = elements, .ends = {{0, kRow}, {line.length(), kRow}}}))
            requireOnLine(*read);
        decoder->isSatisfied();
    };

    offer(0);
    for (const int cut : cuts)
        offer(line.widths.empty() ? 0 : static_cast<std::size_t>(cut) % line.widths.size());
    if (const auto saved = decoder->savedRead())
        requireOnLine(*saved);
    if (searchesPicture)
        decoder->searchArea();
}

inline const LineHook& hookOf(TQCodeMask family)
{
    return *std::ranges::find(lineHooks(), family, &LineHook::family);
}

} // namespace skaldo::test
