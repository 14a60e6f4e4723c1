#include "engine/oned/oned.h"

#include "engine/duplicates.h"
#include "engine/geometry/line.h"
#include "engine/geometry/quad.h"
#include "engine/oned/hooks.h"
#include "engine/oned/line_layout.h"
#include "engine/oned/line_reader.h"
#include "engine/oned/location_search.h"
#include "engine/oned/outline.h"
#include "engine/oned/result_cache.h"
#include "engine/result_types.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <tuple>

namespace skaldo {
namespace {

/** From this effort on, the cheaper levels are tried first. */
constexpr int kFirstGradualEffort = 3;
/** Of the image's width and height. */
constexpr float kMinAreaShare = 0.03f;
/** Of the image's height: how far from the centre a line may pass in centric scanning. */
constexpr float kCentricReach = 0.1f;

/** Whether a read gives the whole of a symbol that another read gave in part. */
bool completes(const TQCodeResult& whole, const TQCodeResult& part)
{
    return whole.type == part.type && whole.bytes.size() > part.bytes.size() && whole.bytes.starts_with(part.bytes) &&
           (!whole.location || !part.location ||
            distanceF(centerOf(*whole.location), centerOf(*part.location)) < meanWidth(*part.location));
}

ScanArea scanAreaOf(const TQDECCtx& ctx)
{
    const TQRectF rect = ctx.scanningRect(ctx.settings.g_activeCodes & kCodeMaskLinearGroup);
    const float left = std::max(rect.left, 0.0f);
    const float top = std::max(rect.top, 0.0f);
    const float right = std::min(rect.right(), static_cast<float>(ctx.image.width()));
    const float bottom = std::min(rect.bottom(), static_cast<float>(ctx.image.height()));
    return {ctx.image, {left, top, right - left, bottom - top}};
}

bool isWorthScanning(const ScanArea& area)
{
    return area.rect.width > kMinAreaShare * static_cast<float>(area.image.width()) &&
           area.rect.height > kMinAreaShare * static_cast<float>(area.image.height());
}

/** The families at work on one level's lines, and what they have read. */
class LineScan {
public:
    /**
     * Where a higher level follows, a symbol that was read only in part is held back for it. Nothing read from the bars
     * of one held back, by this level or a lower one, is reported, unless it is the whole symbol.
     */
    LineScan(const ONEDCtx& ctx, bool higherLevelFollows, std::span<const TQCodeResult> heldBackBelow)
        : ctx_(ctx), reader_(ctx), holdsBackParts_(higherLevelFollows), heldBackBelow_(heldBackBelow)
    {
        for (const LineHook& hook : lineHooks()) {
            if (hook.family & ctx.engine.previousPassFamilies())
                families_.push_back({&hook, hook.makeDecoder(ctx)});
        }
    }

    void run()
    {
        if (!families_.empty() && isWorthScanning(ctx_.area))
            ONED_scanRect();
        // With a symbol held back, a scan for a single code has what it would otherwise have reported: the searches
        // of whole areas are left to the level that reports it.
        for (const Family& family : families_) {
            if (!ctx_.engine.isComplete() && (isMulti() || heldBack_.empty()))
                family.decoder->searchArea();
        }
    }

    /** The symbols read in part, with their outlines. */
    std::vector<TQCodeResult> takeHeldBack() { return std::move(heldBack_); }

private:
    struct Family {
        const LineHook* hook;
        std::unique_ptr<LineDecoder> decoder;
    };

    bool isMulti() const { return ctx_.settings.g_enableMulti; }

    const Family& familyOf(const ONEDLineResult& read) const
    {
        const TQCodeMask mask = TQR_getMaskFromType(read.code.type);
        return *std::ranges::find(families_, mask, [](const Family& family) { return family.hook->family; });
    }

    void ONED_scanRect()
    {
        scanLines(makePlan());
        collectSavedReads();

        if (!isMulti()) {
            if (winner_)
                report(std::move(*winner_));
            return;
        }
        auto reads = cache_.take();
        // A symbol read in part goes first, so that what lies on its bars is known for what it is.
        std::ranges::stable_sort(reads, std::greater{}, [&](const ONEDLineResult& read) {
            return std::tuple(familyOf(read).hook->priority, read.partial, read.code.bytes.size());
        });
        for (ONEDLineResult& read : reads)
            report(std::move(read));
    }

    LinePlan makePlan() const
    {
        LinePlan plan = planLines(ctx_.params, ctx_.settings.ONED_scanDirectionMode);
        for (const Family& family : families_)
            family.decoder->adjustPlan(plan);
        if (plan.detectsAngle)
            addDetectedAngles(plan, ctx_.area);
        return plan;
    }

    void scanLines(const LinePlan& plan)
    {
        const TQPointF center = ctx_.engine.scanCenter();
        const float reach = kCentricReach * static_cast<float>(ctx_.area.image.height());
        const int count = ctx_.params.linesPerAngle;
        const auto visit = [this](const ScanLine& line) { return offer(line); };

        for (const float angle : plan.angles) {
            for (int i = 0; i < count; ++i) {
                const Segment ends = layLine(ctx_.area.image, angle, i, count);
                if (ctx_.settings.g_useCentricScanning &&
                    TQB_getPointDistanceFromLine(center, ends.start, ends.end) >= reach)
                    continue;
                if (reader_.ONED_scanLine({.ends = ends, .angle = angle, .step = plan.step}, visit))
                    return;
            }
        }
    }

    /** Offers a list of elements to the families in turn. True when no more lines are needed. */
    bool offer(const ScanLine& line)
    {
        for (const Family& family : families_) {
            if (auto read = family.decoder->findCandidate(line))
                return keep(std::move(*read)) && !isMulti();
            if (!isMulti() && family.decoder->isSatisfied())
                return true;
        }
        return false;
    }

    bool keep(ONEDLineResult read)
    {
        if (read.code.bytes.empty() || isDuplicate(read.code.bytes))
            return false;
        if (isMulti())
            cache_.ONED_cacheResult(std::move(read));
        else
            winner_ = std::move(read);
        return true;
    }

    void collectSavedReads()
    {
        std::vector<const Family*> ranked;
        ranked.reserve(families_.size());
        for (const Family& family : families_)
            ranked.push_back(&family);
        std::ranges::stable_sort(ranked, {}, [](const Family* family) { return family->hook->savedRank; });

        for (const Family* family : ranked) {
            if (auto read = family->decoder->savedRead())
                keep(std::move(*read));
        }
    }

    /** Nothing when the read does not stand up to the location search. */
    std::optional<Quad> outlineOf(const ONEDLineResult& read) const
    {
        Quad outline = flatOutline(read.extent);
        if (ctx_.settings.g_oned_calculateLocation) {
            const Family& family = familyOf(read);
            const TracedLocation traced = searchLocation(ctx_, *family.decoder, read);
            if (!traced.plausible && family.hook->verifyLocation && ctx_.settings.*family.hook->verifyLocation)
                return std::nullopt;
            outline = traced.corners;
        }
        ONED_fixLocation(outline, ctx_.area);
        // A line ends up to a sample beyond the last one that it read, which at the picture's edge lies off it.
        for (TQPointF& corner : outline)
            corner = ontoPicture(ctx_.area.image, corner);
        return outline;
    }

    void report(ONEDLineResult read)
    {
        TQCodeResult& code = read.code;
        if (!code.location) {
            code.location = outlineOf(read);
            if (!code.location)
                return;
            if (code.moduleSizeX == 0 && code.modulesX > 0)
                code.moduleSizeX = meanWidth(*code.location) / static_cast<float>(code.modulesX);
            if (code.moduleSizeY == 0)
                code.moduleSizeY = meanHeight(*code.location);
        }
        if (read.partial && holdsBackParts_)
            heldBack_.push_back(std::move(code));
        else if (!liesOnHeldBack(code))
            ctx_.engine.addCodeResult(std::move(code));
    }

    bool liesOnHeldBack(const TQCodeResult& code) const
    {
        const auto isOn = [&](const TQCodeResult& part) {
            return part.location && TQ_PointInQuad(centerOf(*code.location), *part.location) && !completes(code, part);
        };
        return std::ranges::any_of(heldBackBelow_, isOn) || std::ranges::any_of(heldBack_, isOn);
    }

    const ONEDCtx& ctx_;
    std::vector<Family> families_;
    LineReader reader_;
    ResultCache cache_;
    std::optional<ONEDLineResult> winner_;
    const bool holdsBackParts_;
    const std::span<const TQCodeResult> heldBackBelow_;
    std::vector<TQCodeResult> heldBack_;
};

} // namespace

void ONED_scanGrayscale(TQDECCtx& ctx)
{
    const int effort = ctx.settings.g_effortLevel;
    const int addedBefore = ctx.resultsAdded();
    // A cheap level may read a symbol and miss its add-on, and its bytes would be wrong. What the higher levels do
    // not read whole is reported as the lowest one read it.
    std::vector<TQCodeResult> parts;
    for (int level = effort >= kFirstGradualEffort ? 0 : effort; level <= effort; ++level) {
        const ONEDCtx oned{ctx, ctx.settings, level, paramSetOf(level), scanAreaOf(ctx)};
        LineScan scan(oned, level < effort, parts);
        scan.run();
        if (ctx.isComplete())
            return;
        std::erase_if(parts, [&](const TQCodeResult& part) {
            return std::ranges::any_of(ctx.results(),
                                       [&](const TQCodeResult& whole) { return completes(whole, part); });
        });
        std::ranges::move(scan.takeHeldBack(), std::back_inserter(parts));
        if (ctx.resultsAdded() > addedBefore && parts.empty())
            return;
    }
    for (TQCodeResult& part : parts)
        ctx.addCodeResult(std::move(part));
}

} // namespace skaldo
