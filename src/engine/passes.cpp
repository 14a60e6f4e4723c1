/*
 * Turns the settings into an order of decoders and runs each once over the context, after the
 * finder's pre-pass. Linear decoding then repeats for as long as it adds results. The context
 * carries the results between the steps, and its count of them tells whether a pass gained
 * anything.
 */
#include "engine/passes.h"

#include "engine/aztec/scan.h"
#include "engine/dm/scan.h"
#include "engine/dotcode/scan.h"
#include "engine/finder/pre_pass.h"
#include "engine/maxicode/scan.h"
#include "engine/oned/oned.h"
#include "engine/qr/scan.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace skaldo {
namespace {

constexpr std::uint8_t kPriorityNever = 255;
constexpr int kMaxPasses = 21;

void scanFor(TQCodeMask decoder, TQDECCtx& ctx)
{
    switch (decoder) {
    case kCodeMaskQR: QR_scanGrayscale(ctx); break;
    case kCodeMaskDataMatrix: DM_scanGrayscale(ctx); break;
    case kCodeMaskAztec: AZTEC_scanGrayscale(ctx); break;
    case kCodeMaskDotCode: DOTCODE_scanGrayscale(ctx); break;
    case kCodeMaskMaxiCode: MAXICODE_scanGrayscale(ctx); break;
    default: ONED_scanGrayscale(ctx); break;
    }
}

} // namespace

std::vector<TQCodeMask> decoderOrder(const EngineSettings& settings)
{
    std::array<std::size_t, kFamilyCount> slots{};
    std::iota(slots.begin(), slots.end(), 0);
    // Lower numbers come first, and equal priorities keep the order of their slots.
    std::ranges::stable_sort(slots, {}, [&](std::size_t slot) { return settings.priorities[slot]; });

    std::vector<TQCodeMask> order;
    for (const std::size_t slot : slots) {
        const TQCodeMask family = familyInSlot(slot);
        // The linear families share one decoder, placed by the first active one: with linear
        // priorities 3 and 7 and QR at 5, the group runs once, before QR.
        const TQCodeMask decoder = family & kCodeMaskLinearGroup ? kCodeMaskLinearGroup : family;
        if (settings.isActive(family) && settings.priorities[slot] != kPriorityNever &&
            std::ranges::find(order, decoder) == order.end())
            order.push_back(decoder);
    }
    return order;
}

void runPasses(TQDECCtx& ctx)
{
    // Stays false when the linear group is not in the order, so the repeats below are then
    // skipped.
    bool linesFoundMore = false;
    const auto run = [&](TQCodeMask decoder) {
        const int addedBefore = ctx.resultsAdded();
        scanFor(decoder, ctx);
        if (decoder == kCodeMaskLinearGroup)
            linesFoundMore = ctx.resultsAdded() > addedBefore;
    };

    runFinderPrePass(ctx);
    for (const TQCodeMask decoder : decoderOrder(ctx.settings)) {
        run(decoder);
        if (ctx.isComplete())
            return;
    }

    // An area search finds all its symbols at once. A line stops at its first, and gets further once that is blanked.
    for (int pass = 1; pass < kMaxPasses && linesFoundMore; ++pass) {
        // Must precede the run, which would otherwise meet the same symbols again.
        ctx.beginNextPass();
        run(kCodeMaskLinearGroup);
    }
}

} // namespace skaldo
