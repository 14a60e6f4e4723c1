/*
 * Turns the finder candidates that a pre-pass left in the context into code results. Triplets are
 * tried first, then the best three finders still unused, and finally single finders for Micro QR.
 * The passes share the candidates' available flags: a successful read clears them, so a finder
 * serves one symbol, while a failed read leaves them set for later attempts. Candidates lie in the
 * working image but decoding runs on a crop, so origin_ is subtracted on the way in and added back
 * to the points offered.
 */
#include "engine/qr/scan.h"

#include "engine/qr/detector.h"
#include "engine/qr/finder_selection.h"

#include <algorithm>

namespace skaldo {
namespace qr {
namespace {

bool isUnusedFinder(const TQFinderCandidate& candidate)
{
    return candidate.available && candidate.kind == TQFinderKind::QRFinder;
}

/** Tries the pre-pass's finders, and offers what they lead to. */
class Scan {
public:
    explicit Scan(TQDECCtx& ctx)
        : ctx_(ctx),
          effort_{ctx.settings.g_effortLevel},
          crop_(ctx.cropRect(kCodeMaskQR)),
          origin_(toPointF(crop_.origin()) + kHalfCell)
    {
    }

    void readTriplets()
    {
        // One filter goes over all the triplets before the next starts, so a triplet that failed
        // gets another attempt under the next filter.
        for (const PixelFilter filter : effort_.filters()) {
            for (const FinderTriplet& triplet : ctx_.finderTriplets) {
                if (ctx_.isComplete())
                    return;
                readTriplet(triplet, filter);
            }
        }
    }

    /** Steep perspective or a stray finder nearby keeps a symbol's finders from forming a triplet. */
    void readLeftoverFinders()
    {
        std::vector<SightedFinder> leftovers;
        for (const TQFinderCandidate& candidate : ctx_.finderCandidates) {
            if (isUnusedFinder(candidate))
                leftovers.push_back({patternOf(candidate)});
        }
        const auto best = selectBestPatterns(std::move(leftovers));
        if (!best || ctx_.isComplete())
            return;

        const Finders finders = orderBestPatterns(*best);
        const FinderTriplet triplet{indexOf(finders.topLeft), indexOf(finders.topRight), indexOf(finders.bottomLeft)};
        // readTriplets has already tried the known triplets with every filter, so only a new
        // combination is worth a read.
        if (std::ranges::find(ctx_.finderTriplets, triplet) == ctx_.finderTriplets.end())
            readTriplet(triplet, PixelFilter::None);
    }

    void readLoneFinders()
    {
        for (const PixelFilter filter : effort_.filters()) {
            for (const int threshold : effort_.locatingThresholds()) {
                for (TQFinderCandidate& candidate : ctx_.finderCandidates) {
                    if (ctx_.isComplete())
                        return;
                    readLoneFinder(candidate, filter, threshold);
                }
            }
        }
    }

private:
    QRPattern patternOf(const TQFinderCandidate& candidate) const
    {
        return {candidate.center - origin_, candidate.moduleSize};
    }

    // Centres are compared exactly, so the finder must carry a centre that patternOf produced,
    // unchanged by selection and ordering.
    std::size_t indexOf(const QRPattern& finder) const
    {
        const auto isIt = [&](const TQFinderCandidate& candidate) {
            return isUnusedFinder(candidate) && patternOf(candidate).center == finder.center;
        };
        return std::ranges::find_if(ctx_.finderCandidates, isIt) - ctx_.finderCandidates.begin();
    }

    // A light centre means a light symbol on a dark ground, which is read inverted. For a triplet
    // the corner finder decides for all three.
    QRImage imageFor(const TQFinderCandidate& candidate, PixelFilter filter) const
    {
        return {.pixels = ctx_.image.view().cropped(crop_), .filter = filter, .inverted = !candidate.darkCenter};
    }

    void readTriplet(const FinderTriplet& triplet, PixelFilter filter)
    {
        TQFinderCandidate& corner = ctx_.finderCandidates[triplet.corner];
        TQFinderCandidate& first = ctx_.finderCandidates[triplet.first];
        TQFinderCandidate& second = ctx_.finderCandidates[triplet.second];
        const Finders finders{patternOf(corner), patternOf(first), patternOf(second)};

        // The decoder tries every grid mirrored too, so the clockwise one of a triplet's two orders is enough.
        if (!corner.available || !first.available || !second.available || !finders.isClockwise())
            return;
        if (const auto symbol = readSymbol(imageFor(corner, filter), finders, effort_)) {
            corner.available = first.available = second.available = false;
            offer(*symbol);
        }
    }

    void readLoneFinder(TQFinderCandidate& candidate, PixelFilter filter, int threshold)
    {
        // The same candidate comes round once per filter and threshold, so one that has been read
        // must be skipped here.
        if (!isUnusedFinder(candidate))
            return;
        const QRImage image = imageFor(candidate, filter).withThreshold(threshold);
        if (const auto symbol = readMicroSymbol(image, patternOf(candidate), effort_)) {
            candidate.available = false;
            offer(*symbol);
        }
    }

    TQCodeResult QR_createCodeResult(const DecodedSymbol& symbol) const
    {
        const int dimension = symbol.version.dimension();
        const auto side = static_cast<float>(dimension);
        // The outline in modules, (0, 0) to (21, 21) for version 1, goes through toImage into the
        // crop and then by origin_ into the working image.
        TQCodeResult result{.type = symbol.version.isMicro() ? kTypeMicroQR : kTypeQR,
                            .bytes = symbol.text.bytes,
                            .location = translated(symbol.toImage(cornersOf({0, 0, side, side})), origin_),
                            .gs1 = symbol.text.gs1,
                            .kanji = symbol.text.kanji};
        // An ECI is never reported, so the prefix that goes with one never appears.
        if (ctx_.settings.QR_USE_PREFIX_RESULT == kResultPrefixAlways)
            result.bytes.insert(0, result.gs1 ? "]Q3" : "]Q1");
        TQ_complementCodeResult(result, dimension, dimension);
        return result;
    }

    void offer(const DecodedSymbol& symbol)
    {
        // Cleared first, so that the list holds this symbol's centres alone when its result is
        // added.
        ctx_.qrPoints.clear();
        for (const TQPointF center : symbol.alignmentCenters)
            ctx_.qrPoints.push_back(center + origin_);
        ctx_.addCodeResult(QR_createCodeResult(symbol));
    }

    TQDECCtx& ctx_;
    Effort effort_;
    // Members initialise in declaration order and origin_ is computed from crop_, so crop_ must
    // stay above it.
    RectI crop_;
    /** The middle of the crop's first pixel, in the working image. */
    TQPointF origin_;
};

} // namespace
} // namespace qr

void QR_scanGrayscale(TQDECCtx& ctx)
{
    qr::Scan scan(ctx);
    // QR goes first because its reads mark their finders as used, which keeps the Micro QR pass
    // from trying those one by one.
    if (ctx.settings.g_QRActiveSubcodes & kSubcodeQR) {
        scan.readTriplets();
        scan.readLeftoverFinders();
    }
    if (ctx.settings.g_QRActiveSubcodes & kSubcodeMicroQR)
        scan.readLoneFinders();
}

} // namespace skaldo
