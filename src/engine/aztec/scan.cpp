/*
 * Searches one crop of the image at a series of thresholds and hands the symbols it reads to the
 * context. Single mode finds bull's-eyes itself and stops once the context is complete, while
 * multi mode starts from the candidates in the context and marks off those it has read. In both,
 * one SymbolReader serves all bull's-eyes of a threshold, and positions stay relative to the crop
 * until the result is created.
 */
#include "engine/aztec/scan.h"

#include "engine/aztec/detector.h"
#include "engine/image/levels.h"

#include <array>
#include <span>
#include <utility>

namespace skaldo {
namespace aztec {
namespace {

// Lower effort levels use just the front of this list, so its order decides which thresholds they
// try.
constexpr std::array AZTEC_thresholds = {128, 150, 100, 180, 70, 200, 50};

struct Effort {
    /** Pixels between the cells of the first search. */
    int samplingStep;
    std::size_t thresholdCount;

    std::span<const int> thresholds() const { return std::span(AZTEC_thresholds).first(thresholdCount); }
};

// The first level looks at every fourth pixel with threshold 128 alone, the last at every pixel
// with all seven. A count may not exceed the length of AZTEC_thresholds.
constexpr std::array<Effort, kEffortLevelCount> kEfforts{{{4, 1}, {2, 1}, {1, 3}, {1, 5}, {1, 7}}};

TQCodeResult AZTEC_createCodeResult(DecodedSymbol symbol, const RectI& crop)
{
    TQCodeResult result{.type = kTypeAztec,
                        .bytes = std::move(symbol.bytes),
                        .location = translated(symbol.outline, toPointF(crop.origin()) + kHalfCell)};
    TQ_complementCodeResult(result, symbol.size, symbol.size);
    return result;
}

// The size also serves as the origin: an area 300 wide gives a window from 99 that is 99 wide.
// This is the middle only for an area that starts at the origin, as the area's own position is not
// used.
RectI middleThird(const RectI& area)
{
    constexpr float kThird = 0.33f;

    const TQPointF size = toPointF({area.width, area.height}) * kThird;
    return toRectI({size.x, size.y, size.x, size.y});
}

void detectAZTEC(TQDECCtx& ctx, const RectI& crop, const Effort& effort)
{
    const GrayImage image = whiteBalanced(ctx.image.view().cropped(crop));
    const RectI window = ctx.settings.g_useCentricScanning ? middleThird(image.bounds()) : image.bounds();
    for (const int threshold : effort.thresholds()) {
        SymbolReader reader(image, threshold);
        for (const SquareBullseye& found : getMatrixCenter(image, threshold, window, effort.samplingStep)) {
            // With a step of 1 the search has already measured pixel by pixel, so refining would
            // only repeat it.
            const auto eye = effort.samplingStep > 1 ? refineBullseye(image, threshold, found) : found;
            if (auto symbol = eye ? reader.read(*eye) : std::nullopt)
                ctx.addCodeResult(AZTEC_createCodeResult(std::move(*symbol), crop));
            // Checked after each bull's-eye, so neither the remaining ones nor further thresholds
            // cost time once enough is read.
            if (ctx.isComplete())
                return;
        }
    }
}

void detectAZTECMulti(TQDECCtx& ctx, const RectI& crop, const Effort& effort)
{
    const GrayView image = ctx.image.view().cropped(crop);
    for (const int threshold : effort.thresholds()) {
        SymbolReader reader(image, threshold);
        for (TQFinderCandidate& candidate : ctx.finderCandidates) {
            const bool compact = candidate.kind == TQFinderKind::CompactBullseye;
            // Skips candidates of other kinds, and those that an earlier threshold has already
            // read.
            if (!candidate.available || (!compact && candidate.kind != TQFinderKind::SquareBullseye))
                continue;

            const SquareBullseye found{compact, translated(candidate.corners, -toPointF(crop.origin()))};
            // The corners are tried as they are first, and the window is searched again only if
            // that fails.
            auto symbol = reader.read(found);
            // The pre-pass takes a corner from a single ray, which may have run on into the data.
            if (const auto refined = symbol ? std::nullopt : refineBullseye(image, threshold, found))
                symbol = reader.read(*refined);
            if (symbol) {
                candidate.available = false;
                ctx.addCodeResult(AZTEC_createCodeResult(std::move(*symbol), crop));
            }
        }
    }
}

} // namespace
} // namespace aztec

void AZTEC_scanGrayscale(TQDECCtx& ctx)
{
    const RectI crop = ctx.cropRect(kCodeMaskAztec);
    // The level is used directly as an index, so it must lie from 0 to kEffortLevelCount - 1.
    const aztec::Effort& effort = aztec::kEfforts[ctx.settings.g_effortLevel];
    if (ctx.settings.g_enableMulti)
        aztec::detectAZTECMulti(ctx, crop, effort);
    else
        aztec::detectAZTEC(ctx, crop, effort);
}

} // namespace skaldo
