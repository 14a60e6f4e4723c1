// The TQB_ functions that read and write the settings.

#include "engine/family_options.h"
#include "engine/shared_state.h"

#include <skaldo/engine.h>

#include <algorithm>
#include <bit>
#include <cmath>

using namespace skaldo;

namespace {

/** Accepted for "every family", whichever there may be. */
constexpr TQCodeMask kEveryFamilyAlias = 0xFFFFFF;
constexpr std::uint32_t kAllDirections =
    kDirectionHorizontal | kDirectionVertical | kDirectionOmni | kDirectionAutodetect;

/** Bits to clear, then bits to set. Enabling, disabling and replacing are each one such change, made under the lock. */
struct BitChange {
    // Both parts default to no bits, so a change that names only one of them leaves the other bits
    // alone.
    std::uint32_t clear = 0;
    std::uint32_t set = 0;

    // Clears first, so a bit named in both parts ends up set. For bits 0110, clearing 0010 and
    // setting 1000 gives 1100.
    std::uint32_t appliedTo(std::uint32_t bits) const { return (bits & ~clear) | set; }
};

BitChange replaceWith(std::uint32_t bits)
{
    // With every bit cleared, nothing of the old value is left and the result is just the new
    // bits.
    return {.clear = ~0u, .set = bits};
}

// Runs the function on the shared settings while they are locked, so a value read and written back
// inside it cannot be changed by another thread in between.
template <typename Function>
int withSettings(Function function)
{
    return sharedState().settings.with(function);
}

// Writes one field without checking it, so callers must have refused bad values before.
template <typename Value>
int store(Value EngineSettings::*setting, const Value& value)
{
    sharedState().settings.with([&](EngineSettings& settings) { settings.*setting = value; });
    return kStatusOk;
}

template <typename Value>
int load(Value EngineSettings::*setting)
{
    return withSettings([&](const EngineSettings& settings) { return static_cast<int>(settings.*setting); });
}

/** Calls update(settings, family) for each family in the mask, and answers the last refusal. */
template <typename Update>
int updateEach(TQCodeMask codeMask, Update update)
{
    // Refused before anything is changed. kEveryFamilyAlias gets no exception here, unlike in
    // changeActiveCodes. An empty mask passes, changes nothing and answers kStatusOk.
    if (codeMask > kCodeMaskAll)
        return kStatusNotSupported;

    return withSettings([&](EngineSettings& settings) {
        int answer = kStatusOk;
        for (std::size_t slot = 0; slot < kFamilyCount; ++slot) {
            if (!(codeMask & familyInSlot(slot)))
                continue;
            // A refusal does not end the loop or undo anything. If the second of three families
            // refuses, the first and third keep their new values and the answer is the second
            // one's status.
            if (const int status = update(settings, familyInSlot(slot)); status != kStatusOk)
                answer = status;
        }
        return answer;
    });
}

int changeActiveCodes(BitChange change)
{
    return withSettings([&](EngineSettings& settings) {
        const TQCodeMask codes = change.appliedTo(settings.g_activeCodes);
        // Tests the outcome, not the argument. Disabling bits above kCodeMaskAll therefore passes,
        // while enabling them is refused and leaves the active families as they were.
        if (codes > kCodeMaskAll && codes != kEveryFamilyAlias)
            return kStatusNotSupported;
        // Cuts the alias down to real families, so the setting holds no bits outside kCodeMaskAll.
        settings.g_activeCodes = codes & kCodeMaskAll;
        return kStatusOk;
    });
}

int changeSubcodes(TQCodeMask family, BitChange change)
{
    // Subcodes mean something only within one family, so an empty mask or one with several bits is
    // a bad value. A single bit that has no row is answered as not supported instead.
    if (!std::has_single_bit(family))
        return kStatusBadValue;
    const SubcodesRow* row = findSubcodes(family);
    if (!row)
        return kStatusNotSupported;
    return withSettings([&](EngineSettings& settings) {
        // The new bits are worked out from the current ones under the lock. Whether they are
        // accepted is up to setSubcodes, whose status is passed on.
        return setSubcodes(settings, family, change.appliedTo(settings.*row->setting));
    });
}

int changeFlags(TQCodeMask family, BitChange change)
{
    return withSettings([&](EngineSettings& settings) {
        // An empty mask stands for the global flags, not for no change as in updateEach.
        if (family == kCodeMaskNone)
            setGlobalFlags(settings, change.appliedTo(settings.globalFlags));
        else if (const ParamRow* row = findParam(family, kParamFlags))
            settings.*row->setting = change.appliedTo(settings.*row->setting);
        else
            return kStatusNotSupported;
        return kStatusOk;
    });
}

bool holdsNaN(const TQRectF& rect)
{
    // The right edge is left plus width and the bottom is top plus height, so a NaN in any of the
    // four numbers shows up in one of these two sums. It needs a test of its own because
    // comparisons with NaN are false, and range checks would let it through.
    return std::isnan(rect.right()) || std::isnan(rect.bottom());
}

// Turns a rectangle with next to no width or height into nothing, which is how a stored one is
// removed: 0 by 0 clears it, and so does 50 by 0.005.
std::optional<TQRectF> unlessEmpty(const TQRectF& rect)
{
    constexpr float kMaxEmptySize = 0.01f; // percent
    if (rect.width <= kMaxEmptySize || rect.height <= kMaxEmptySize)
        return std::nullopt;
    return rect;
}

int writeRect(const TQRectF& rect, float* left, float* top, float* width, float* height)
{
    // All four pointers are checked before the first write, so a refusal leaves the caller's
    // values untouched.
    if (!left || !top || !width || !height)
        return kStatusBadValue;
    *left = rect.left;
    *top = rect.top;
    *width = rect.width;
    *height = rect.height;
    return kStatusOk;
}

} // namespace

int TQB_getSupportedCodes() noexcept
{
    return kCodeMaskAll;
}

int TQB_setActiveCodes(TQCodeMask codeMask) noexcept
{
    return changeActiveCodes(replaceWith(codeMask));
}

int TQB_getActiveCodes() noexcept
{
    return load(&EngineSettings::g_activeCodes);
}

int TQB_enableCode(TQCodeMask codeMask) noexcept
{
    return changeActiveCodes({.set = codeMask});
}

int TQB_disableCode(TQCodeMask codeMask) noexcept
{
    return changeActiveCodes({.clear = codeMask});
}

int TQB_setActiveSubcodes(TQCodeMask codeMask, uint32_t subcodes) noexcept
{
    return changeSubcodes(codeMask, replaceWith(subcodes));
}

int TQB_getActiveSubcodes(TQCodeMask codeMask) noexcept
{
    // The same two refusals as in changeSubcodes, so reading and writing answer alike for a mask
    // they cannot use.
    if (!std::has_single_bit(codeMask))
        return kStatusBadValue;
    const SubcodesRow* row = findSubcodes(codeMask);
    return row ? load(row->setting) : kStatusNotSupported;
}

int TQB_enableSubcode(TQCodeMask codeMask, uint32_t subcodes) noexcept
{
    return changeSubcodes(codeMask, {.set = subcodes});
}

int TQB_disableSubcode(TQCodeMask codeMask, uint32_t subcodes) noexcept
{
    return changeSubcodes(codeMask, {.clear = subcodes});
}

int TQB_setCodePriority(TQCodeMask codeMask, uint8_t priority) noexcept
{
    return updateEach(codeMask, [&](EngineSettings& settings, TQCodeMask family) {
        settings.priorities[slotOf(family)] = priority;
        return kStatusOk;
    });
}

int TQB_setScanningRect(TQCodeMask codeMask, float left, float top, float width, float height) noexcept
{
    if (codeMask > kCodeMaskAll)
        return kStatusNotSupported;
    const TQRectF rect{left, top, width, height};
    // A rectangle that reaches past the image is refused, not trimmed: left 60 with width 50 ends
    // at 110 and is a bad value. TQB_setTargetRect trims instead.
    if (holdsNaN(rect) || left < 0 || left > kWholeImage || top < 0 || rect.right() > kWholeImage ||
        rect.bottom() > kWholeImage)
        return kStatusBadValue;

    return updateEach(codeMask, [&](EngineSettings& settings, TQCodeMask family) {
        // An empty rectangle removes the family's own, and the family counts as the whole image
        // again.
        settings.scanningRects[slotOf(family)] = unlessEmpty(rect);
        return kStatusOk;
    });
}

int TQB_getScanningRect(TQCodeMask codeMask, float* left, float* top, float* width, float* height) noexcept
{
    if (codeMask > kCodeMaskAll)
        return kStatusNotSupported;
    // One copy serves for both the active families and their rectangles, so the two belong to the
    // same moment.
    const EngineSettings settings = sharedState().settings.get();
    // An empty mask asks about the active families. If none is active either, there is no box and
    // the answer is kStatusNotFound.
    const auto box = settings.scanningRect(codeMask == kCodeMaskNone ? settings.g_activeCodes : codeMask);
    return box ? writeRect(*box, left, top, width, height) : kStatusNotFound;
}

int TQB_setTargetRect(float left, float top, float width, float height) noexcept
{
    // Only a start at or beyond the far edge is refused. A negative start passes and is moved to 0
    // below.
    if (holdsNaN({left, top, width, height}) || left >= kWholeImage || top >= kWholeImage || width < 0 || height < 0)
        return kStatusBadValue;

    // Has to come before the width and height are limited, since the room left is counted from the
    // corrected start. Left 80 with width 50 keeps a width of 20.
    left = std::max(left, 0.0f);
    top = std::max(top, 0.0f);
    return store(&EngineSettings::gp_targetRect,
                 unlessEmpty({left, top, std::min(width, kWholeImage - left), std::min(height, kWholeImage - top)}));
}

int TQB_getTargetRect(float* left, float* top, float* width, float* height) noexcept
{
    // With no target set, this hands out an empty rectangle and kStatusOk, where
    // TQB_getScanningRect would answer kStatusNotFound.
    return writeRect(sharedState().settings.get().gp_targetRect.value_or(TQRectF{}), left, top, width, height);
}

int TQB_setFlags(TQCodeMask codeMask, uint32_t flags) noexcept
{
    return changeFlags(codeMask, replaceWith(flags));
}

int TQB_getFlags(TQCodeMask codeMask) noexcept
{
    // The global flags belong to no family and are loaded directly. For the rest TQB_getParam
    // applies its own rules: exactly one family, and a parameter that can be read.
    return codeMask == kCodeMaskNone ? load(&EngineSettings::globalFlags) : TQB_getParam(codeMask, kParamFlags);
}

int TQB_enableFlag(TQCodeMask codeMask, uint32_t flags) noexcept
{
    return changeFlags(codeMask, {.set = flags});
}

int TQB_disableFlag(TQCodeMask codeMask, uint32_t flags) noexcept
{
    return changeFlags(codeMask, {.clear = flags});
}

int TQB_setParam(TQCodeMask codeMask, uint32_t paramId, uint32_t value) noexcept
{
    return updateEach(codeMask, [&](EngineSettings& settings, TQCodeMask family) {
        // Each family judges the parameter and value for itself, so a mask of several can be
        // accepted by some and refused by others.
        return setParam(settings, family, paramId, value);
    });
}

int TQB_getParam(TQCodeMask codeMask, uint32_t paramId) noexcept
{
    if (!std::has_single_bit(codeMask))
        return kStatusBadValue;
    const ParamRow* row = findParam(codeMask, paramId);
    // A parameter that exists but is not open for reading is answered just like one that does not
    // exist.
    return row && row->access == ParamAccess::ReadWrite ? load(row->setting) : kStatusNotSupported;
}

int TQB_setMinLength(TQCodeMask codeMask, uint32_t length) noexcept
{
    // Narrower than TQB_setParam, which takes several families at once: here the mask must name
    // exactly one.
    return std::has_single_bit(codeMask) ? TQB_setParam(codeMask, kParamMinLength, length) : kStatusNotSupported;
}

int TQB_setLevel(int level) noexcept
{
    if (level < 1 || level > kEffortLevelCount)
        return kStatusBadValue;
    // Stored one lower than given, so level 1 becomes 0 and level 5 becomes 4.
    return store(&EngineSettings::g_effortLevel, level - 1);
}

int TQB_setDirection(uint32_t mode) noexcept
{
    if (mode > kAllDirections)
        return kStatusBadValue;
    return store(&EngineSettings::ONED_scanDirectionMode, mode);
}

int TQB_getDirection() noexcept
{
    return load(&EngineSettings::ONED_scanDirectionMode);
}

int TQB_setResultType(int type) noexcept
{
    // Only the two known forms are let in, so a scan can tell them apart with a single comparison.
    if (type != kResultFormBytes && type != kResultFormRecords)
        return kStatusNotSupported;
    return store(&EngineSettings::resultForm, type);
}

int TQB_getResultType() noexcept
{
    return load(&EngineSettings::resultForm);
}
