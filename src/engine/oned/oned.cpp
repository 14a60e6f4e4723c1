#include "engine/oned/oned.h"

#include "engine/duplicates.h"
#include "engine/geometry/line.h"
#include "engine/oned/hooks.h"
#include "engine/oned/line_layout.h"
#include "engine/oned/line_reader.h"
#include "engine/oned/location_search.h"
#include "engine/oned/outline.h"
#include "engine/oned/result_cache.h"
#include "engine/result_types.h"

#include <algorithm>

namespace skaldo {
namespace {

/** From this effort on, the cheaper levels are tried first. */
constexpr int kFirstGradualEffort = 3;
/** Of the image's width and height. */
constexpr float kMinAreaShare = 0.03f;
/** Of the image's height: how far from the centre a line may pass in centric scanning. */
constexpr float kCentricReach = 0.1f;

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
    explicit LineScan(const ONEDCtx& ctx) : ctx_(ctx), reader_(ctx)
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
        for (const Family& family : families_) {
            if (!ctx_.engine.isComplete())
                family.decoder->searchArea();
        }
    }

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
        std::ranges::stable_sort(reads, std::greater{}, [&](const ONEDLineResult& read) {
            return std::pair(familyOf(read).hook->priority, read.code.bytes.size());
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
        ctx_.engine.addCodeResult(std::move(code));
    }

    const ONEDCtx& ctx_;
    std::vector<Family> families_;
    LineReader reader_;
    ResultCache cache_;
    std::optional<ONEDLineResult> winner_;
};

} // namespace

void ONED_scanGrayscale(TQDECCtx& ctx)
{
    const int effort = ctx.settings.g_effortLevel;
    const int addedBefore = ctx.resultsAdded();
    for (int level = effort >= kFirstGradualEffort ? 0 : effort; level <= effort; ++level) {
        const ONEDCtx oned{ctx, ctx.settings, level, paramSetOf(level), scanAreaOf(ctx)};
        LineScan(oned).run();
        if (ctx.resultsAdded() > addedBefore)
            return;
    }
}

} // namespace skaldo
