/*
 * Turns a located candidate into a decoded symbol by sampling its modules as dark or light at each
 * threshold of the sampling sweep. At each one the grid is fitted anew; a fit with a size is first
 * sampled along its clock tracks, and if that fails, the fit's outer boundary is sampled in
 * perspective at several offsets. Each sampled grid goes to the decoder as it is and then
 * mirrored, and the first message ends the search.
 */
#include "engine/dm/sampler.h"

#include "engine/dm/grid_fit.h"
#include "engine/geometry/line.h"
#include "engine/geometry/perspective.h"

#include <vector>

namespace skaldo::dm {
namespace {

/** How far the boundary may lie outside the modules, in modules: ink spreads, and thin print falls short. */
constexpr float kBoundaryOffsets[] = {-0.5f, -0.25f, 0, 0.25f, 0.5f};

/** Reflected in the line through the finder corner and the clock corner, which keeps the finder where it is. */
BitMatrix mirrored(const BitMatrix& grid)
{
    // Width and height swap. From a grid 4 wide and 2 high, mirror cell (0, 3) takes grid cell (0,
    // 1), so the bottom left stays put.
    BitMatrix mirror(grid.height(), grid.width());
    for (int y = 0; y < mirror.height(); ++y) {
        for (int x = 0; x < mirror.width(); ++x)
            mirror.set(x, y, grid.get(grid.width() - 1 - y, grid.height() - 1 - x));
    }
    return mirror;
}

std::optional<DecodedSymbol> decodeEitherWay(const BitMatrix& grid, GridDecoder& decoder)
{
    if (auto message = decoder.decodeDMGrid(grid))
        return DecodedSymbol{std::move(*message), grid.width(), grid.height(), false};
    if (auto message = decoder.decodeDMGrid(mirrored(grid)))
        return DecodedSymbol{std::move(*message), grid.height(), grid.width(), true};
    return std::nullopt;
}

/** Spaces the columns and rows as the clock tracks are spaced, which follows a bent or unevenly printed symbol. */
std::optional<BitMatrix> sampleAlongTracks(const BinaryView& image, GridFit fit, TQPointF leftEdge)
{
    std::vector<TQPointF>& top = fit.topTrack;
    std::vector<TQPointF>& right = fit.rightTrack;
    // The last point of each track is replaced by the point where the two tracks meet, so the
    // lines run through the last but one.
    const auto clockCorner = lineIntersection(top.front(), top[top.size() - 2], right.front(), right[right.size() - 2]);
    if (!clockCorner)
        return std::nullopt;
    top.back() = right.back() = *clockCorner;

    const float width = distanceF(top.front(), *clockCorner);
    const float height = distanceF(right.front(), *clockCorner);
    std::vector<float> across(top.size());
    // Fractions of the top side, from 0 at its first point to 1 at the clock corner, reused for
    // every row.
    for (std::size_t x = 0; x < top.size(); ++x)
        across[x] = distanceF(top.front(), top[x]) / width;

    BitMatrix grid(fit.columns(), fit.rows());
    for (int y = 0; y < grid.height(); ++y) {
        // The right track counts from the bottom up: with 10 rows, row 0 ends at point 9.
        const TQPointF rowEnd = right[grid.height() - 1 - y];
        // The left edge has no track, so a row starts as far down it, in proportion, as it ends
        // down the right side.
        const TQPointF rowStart = top.front() + leftEdge * (distanceF(*clockCorner, rowEnd) / height);
        for (int x = 0; x < grid.width(); ++x)
            grid.set(x, y, image.isDark(lerp(rowStart, rowEnd, across[x])));
    }
    return grid;
}

BitMatrix sampleInPerspective(const BinaryView& image, const Quad& boundary, PointI size, float offset)
{
    const TQPointF modules = toPointF(size);
    // With 10 columns and an offset of 0.25, the boundary spans -0.25 to 10.25 in modules.
    const TQPerspectiveTransform toImage = quadrilateralToQuadrilateral(
        cornersOf({-offset, -offset, modules.x + 2 * offset, modules.y + 2 * offset}), boundary);

    BitMatrix grid(size.x, size.y);
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x)
            grid.set(x, y, image.isDark(toImage(toPointF({x, y}) + kHalfCell)));
    }
    return grid;
}

} // namespace

std::optional<DecodedSymbol> DM_sampleAndDecode(const GrayView& image, const DMCandidate& candidate,
                                                const DMSearchParams& params, GridDecoder& decoder)
{
    const TQPointF leftEdge = candidate.inner[kFinderCorner] - candidate.inner[kTopLeft];
    OrientedOutline outline = candidate.outline;
    // The last counts that made a symbol size also serve the thresholds at which the clock tracks are unreadable.
    PointI size{candidate.columns, candidate.rows};

    const ThresholdSweep& sweep = params.sampling;
    for (int threshold = sweep.lowest(); threshold <= sweep.highest(); threshold += sweep.step) {
        const BinaryView view(image, threshold, candidate.polarity);
        // A top side of 120 pixels over 24 columns gives modules of 5 pixels; without a size the
        // candidate's own estimate stays.
        if (size.x > 0)
            outline.moduleSize =
                distanceF(outline.corners[kTopLeft], outline.corners[kClockCorner]) / static_cast<float>(size.x);

        const GridFit fit = fitGrid(view, outline, FitPurpose::Sampling, params);
        if (fit.isSized()) {
            size = {fit.columns(), fit.rows()};
            const auto grid = sampleAlongTracks(view, fit, leftEdge);
            if (auto symbol = grid ? decodeEitherWay(*grid, decoder) : std::nullopt)
                return symbol;
        }

        // Without a size there is nothing to lay over the boundary, but a later threshold may
        // still yield one.
        if (size.x == 0)
            continue;
        for (const float offset : kBoundaryOffsets) {
            if (auto symbol = decodeEitherWay(sampleInPerspective(view, fit.outer, size, offset), decoder))
                return symbol;
        }
    }
    return std::nullopt;
}

} // namespace skaldo::dm
