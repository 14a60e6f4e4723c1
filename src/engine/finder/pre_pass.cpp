#include "engine/finder/pre_pass.h"

#include "engine/finder/finder_search.h"
#include "engine/finder/qr_image.h"
#include "engine/finder/triplets.h"

#include <algorithm>

namespace skaldo {
namespace {

RunPatterns wantedPatterns(const EngineSettings& settings)
{
    // In a scan for a single code, Aztec and MaxiCode search for their bull's-eye themselves.
    const bool bullseyes = settings.g_enableMulti && settings.isActive(kCodeMaskAztec | kCodeMaskMaxiCode);
    return (settings.isActive(kCodeMaskQR) ? kFinderRuns : 0) | (bullseyes ? kRingPatterns : 0);
}

/** The family whose scanning rectangle is searched. */
TQCodeMask leadingFamily(const EngineSettings& settings)
{
    if (settings.isActive(kCodeMaskQR))
        return kCodeMaskQR;
    return settings.isActive(kCodeMaskAztec) ? kCodeMaskAztec : kCodeMaskMaxiCode;
}

TQPointF aimingPoint(const TQDECCtx& ctx)
{
    const auto target = ctx.targetRect();
    return target ? target->center() : toPointF({ctx.image.width() / 2, ctx.image.height() / 2});
}

} // namespace

void runFinderPrePass(TQDECCtx& ctx)
{
    const RunPatterns wanted = wantedPatterns(ctx.settings);
    if (wanted == 0)
        return;

    const RectI window = ctx.cropRect(leadingFamily(ctx.settings));
    const int sweeps = std::max(1, 2 * ctx.settings.g_effortLevel - 1);
    for (int sweep = 0; sweep < sweeps; ++sweep) {
        // A small finder can slip between the rows of one sweep, so the next takes other rows.
        const int skipped = sweep % kFinderRowStep;
        const RectI rows{window.left, window.top + skipped, window.width, window.height - skipped};
        TQB_findUniversalFindersNew(ctx.image, rows, wanted, QR_thresholds[sweep], ctx.finderCandidates);
    }

    const TQPointF aim = aimingPoint(ctx);
    std::ranges::stable_sort(ctx.finderCandidates, {},
                             [aim](const TQFinderCandidate& candidate) { return distanceF(candidate.center, aim); });
    ctx.finderTriplets = TQB_findPossibleTripplets(ctx.finderCandidates);
}

} // namespace skaldo
