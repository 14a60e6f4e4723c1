#include "engine/maxicode/scan.h"

#include "engine/image/blob_center.h"
#include "engine/image/levels.h"
#include "engine/maxicode/detector.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace skaldo {
namespace maxicode {
namespace {

struct Effort {
    /** Grey levels to either side of the base threshold, and between the thresholds that are tried. */
    int thresholdSpread;
    int thresholdStep;
    /** Pixels between the samples of the search for a bull's-eye. */
    int scanStep;
};

constexpr std::array<Effort, kEffortLevelCount> kEfforts{
    {{0, 1, 3}, {30, 30, 2}, {60, 20, 1}, {90, 15, 1}, {105, 5, 1}}};

/** From the middle tenth of the crop, where a symbol that is aimed at has its bull's-eye. */
int baseThreshold(const GrayView& image, const RectI& crop)
{
    constexpr float kWindow = 0.1f;

    const TQPointF size = toPointF({crop.width, crop.height});
    const TQPointF origin = toPointF(crop.origin()) + size * ((1 - kWindow) / 2);
    return getThreshold(image, toRectI({origin.x, origin.y, kWindow * size.x, kWindow * size.y}));
}

TQCodeResult resultOf(DecodedSymbol symbol, const EngineSettings& settings)
{
    // The rows of hexagons interlock, so a module is taller than the distance between them.
    constexpr float kModuleHeightPerRow = 1.166f;

    TQCodeResult result{.type = kTypeMaxiCode,
                        .subtype = kTypeNone,
                        .bytes = std::move(symbol.message.bytes),
                        .location = translated(symbol.outline, kHalfCell)};
    if (settings.MAXICODE_USE_PREFIX_RESULT == kResultPrefixAlways)
        result.bytes.insert(0, symbol.message.identifier());
    TQ_complementCodeResult(result, kColumns, kRows);
    result.moduleSizeY *= kModuleHeightPerRow;
    return result;
}

/** A lattice that gave no message, and in multi-code mode the pre-pass's bull's-eye that it lies around. */
struct Unread {
    UnreadLattice lattice;
    TQFinderCandidate* candidate = nullptr;
};

/** The lattices that gave no message, in the order of the sweep. */
class UnreadLattices {
public:
    /**
     * Keeps the first few, and the candidate of each. The search meets a bull's-eye on several rows, and each time
     * places about the same lattice: one is kept.
     */
    void add(std::vector<UnreadLattice>& lattices, TQFinderCandidate* candidate)
    {
        for (const UnreadLattice& lattice : lattices) {
            if (unread_.size() < kMaxLattices &&
                std::ranges::none_of(unread_, [&](const Unread& known) { return isLike(known.lattice, lattice); }))
                unread_.push_back({lattice, candidate});
        }
        lattices.clear();
    }

    const std::vector<Unread>& all() const { return unread_; }

private:
    // Each fit samples the lattice about a hundred times.
    static constexpr std::size_t kMaxLattices = 16;

    static bool isLike(const UnreadLattice& a, const UnreadLattice& b)
    {
        constexpr float kNear = 0.1f; // modules

        return a.threshold == b.threshold &&
               std::ranges::equal(a.orientationModules, b.orientationModules,
                                  [&](TQPointF p, TQPointF q) { return distanceF(p, q) < kNear * a.moduleSize; });
    }

    std::vector<Unread> unread_;
};

/** False when there is no readable symbol around the bull's-eye. */
bool readAndOffer(TQDECCtx& ctx, const BullseyeImage& image, const Bullseye& eye, UnreadLattices& unread,
                  TQFinderCandidate* candidate = nullptr)
{
    std::vector<UnreadLattice> lattices;
    auto symbol = detectMAXICODE(image, eye, ctx.settings.g_effortLevel, lattices);
    unread.add(lattices, candidate);
    if (!symbol)
        return false;
    ctx.addCodeResult(resultOf(std::move(*symbol), ctx.settings));
    return true;
}

/** A bull's-eye may have been hit off its centre, or lie outside the target, so the search goes on until a result. */
void searchRows(TQDECCtx& ctx, const BullseyeImage& image, int scanStep, UnreadLattices& unread)
{
    MC_locateFinder(image, scanStep,
                    [&](const Bullseye& eye) { return readAndOffer(ctx, image, eye, unread) && ctx.isComplete(); });
}

void readCandidates(TQDECCtx& ctx, const BullseyeImage& image, UnreadLattices& unread)
{
    constexpr float kCenteringStep = 0.25f; // pixels

    for (TQFinderCandidate& candidate : ctx.finderCandidates) {
        if (!candidate.available || candidate.kind != TQFinderKind::RoundBullseye)
            continue;
        const TQPointF center = TQ_findBetterCenter(image.pixels, candidate.center, kCenteringStep, image.threshold);
        const auto eye = MC_verifyFinderCircle(image, center, 2 * candidate.size, kBullseyeRuns);
        if (eye && readAndOffer(ctx, image, *eye, unread, &candidate))
            candidate.available = false;
    }
}

/**
 * Once the sweep has read nothing more, the lattices that it placed and could not read are moved onto the modules and
 * read again: those of bull's-eyes that no threshold read.
 */
void readFittedLattices(TQDECCtx& ctx, const RectI& region, const UnreadLattices& unread)
{
    for (const auto& [lattice, candidate] : unread.all()) {
        if (ctx.isComplete())
            return;
        if (candidate && !candidate->available)
            continue;
        auto symbol = readFittedLattice({ctx.image, region, lattice.threshold}, lattice);
        if (!symbol)
            continue;
        ctx.addCodeResult(resultOf(std::move(*symbol), ctx.settings));
        if (candidate)
            candidate->available = false;
    }
}

} // namespace
} // namespace maxicode

void MAXICODE_scanGrayscale(TQDECCtx& ctx)
{
    constexpr int kInset = 2; // pixels

    const RectI crop = ctx.cropRect(kCodeMaskMaxiCode);
    const RectI region{crop.left + kInset, crop.top + kInset, crop.width - 2 * kInset, crop.height - 2 * kInset};
    if (region.empty())
        return;

    const maxicode::Effort& effort = maxicode::kEfforts[ctx.settings.g_effortLevel];
    const int base = maxicode::baseThreshold(ctx.image, crop);
    maxicode::UnreadLattices unread;
    for (int threshold = base - effort.thresholdSpread; threshold <= base + effort.thresholdSpread && !ctx.isComplete();
         threshold += effort.thresholdStep) {
        if (threshold < kBlack || threshold > kWhite)
            continue;
        const BullseyeImage image{ctx.image, region, threshold};
        if (ctx.settings.g_enableMulti)
            maxicode::readCandidates(ctx, image, unread);
        else
            maxicode::searchRows(ctx, image, effort.scanStep, unread);
    }
    maxicode::readFittedLattices(ctx, region, unread);
}

} // namespace skaldo
