/*
 * Holds the state of one scan and decides which decoded symbols become its results. An offered
 * result must pass the target and duplicate tests; it is then counted, blanked in the working
 * image in multi-code mode, and stored unless the same symbol is there already. The families read
 * are gathered over a pass, and beginNextPass hands them on as those to search next. Areas come
 * from the settings as percentages and are turned into pixels of the working image.
 */
#include "engine/context.h"

#include "engine/duplicates.h"
#include "engine/image/fill.h"
#include "engine/result_types.h"

#include <algorithm>
#include <utility>

namespace skaldo {
namespace {

constexpr std::size_t kMaxResults = 100;

/** Equal labels side by side are different symbols; one label read twice is not. */
bool isSameSymbol(const TQCodeResult& a, const TQCodeResult& b)
{
    constexpr float kMaxSizeRatio = 1.5f;

    if (a.type != b.type || a.bytes != b.bytes)
        return false;
    // Without both outlines, equal type and bytes are all there is to go by.
    if (!a.location || !b.location)
        return true;

    const auto [smaller, larger] = std::minmax({meanWidth(*a.location), meanWidth(*b.location)});
    // Widths of 100 and 120 pass the ratio, and centres less than 110 pixels apart then make one
    // symbol.
    return larger <= kMaxSizeRatio * smaller &&
           distanceF(centerOf(*a.location), centerOf(*b.location)) < (smaller + larger) / 2;
}

} // namespace

TQDECCtx::TQDECCtx(const EngineSettings& scanSettings, GrayImage workingImage)
    : settings(scanSettings), image(std::move(workingImage)), previousPassFamilies_(settings.g_activeCodes)
{
}

TQRectF TQDECCtx::scanningRect(TQCodeMask families) const
{
    return toPixels(settings.scanningRect(families).value_or(TQRectF{}));
}

RectI TQDECCtx::cropRect(TQCodeMask families) const
{
    return intersection(toRectI(scanningRect(families)), image.bounds());
}

TQPointF TQDECCtx::scanCenter() const
{
    return scanningRect(settings.g_activeCodes).center();
}

std::optional<TQRectF> TQDECCtx::targetRect() const
{
    if (!settings.gp_targetRect)
        return std::nullopt;
    return toPixels(*settings.gp_targetRect);
}

bool TQDECCtx::passesCentricCheck(const TQCodeResult& result) const
{
    return !settings.g_useCentricScanning || !result.location || pnpoly(*result.location, scanCenter());
}

Admission TQDECCtx::addCodeResult(TQCodeResult result)
{
    if (isComplete() || !isTouchingTarget(result))
        return Admission::Rejected;
    if (!settings.g_enableMulti && isDuplicate(result.bytes))
        return Admission::Rejected;

    // Comes before the search for repeats, so a symbol read again, or one beyond the limit, still
    // keeps its family in the next pass.
    ++resultsAdded_;
    thisPassFamilies_ |= TQR_getMaskFromType(result.type);
    if (result.location) {
        result.skew = TQ_calculateSkew(*result.location);
        if (settings.g_enableMulti)
            TQB_fillRect(image, kBlack, *result.location);
    }

    const auto isThisSymbol = [&](const TQCodeResult& stored) { return isSameSymbol(stored, result); };
    if (results_.size() == kMaxResults || std::ranges::any_of(results_, isThisSymbol))
        return Admission::Repeat;

    results_.push_back(std::move(result));
    return Admission::Stored;
}

void TQDECCtx::beginNextPass()
{
    // Also empties the set for the new pass; a pass that adds nothing leaves no families for the
    // next.
    previousPassFamilies_ = std::exchange(thisPassFamilies_, kCodeMaskNone);
}

TQRectF TQDECCtx::toPixels(const TQRectF& percent) const
{
    const auto width = static_cast<float>(image.width());
    const auto height = static_cast<float>(image.height());
    return {percent.left * width / kWholeImage, percent.top * height / kWholeImage, percent.width * width / kWholeImage,
            percent.height * height / kWholeImage};
}

bool TQDECCtx::isTouchingTarget(const TQCodeResult& result) const
{
    const auto target = targetRect();
    // With a target set, a result without a location is rejected too.
    return !target || (result.location && touches(cornersOf(*target), *result.location));
}

} // namespace skaldo
