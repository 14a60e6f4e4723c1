#pragma once

#include <skaldo/engine.h>

#include <bit>
#include <cstddef>

namespace skaldo {

constexpr std::size_t kFamilyCount = std::bit_width(TQCodeMask{kCodeMaskAll});

/** The families that are located as areas, each by a search of its own. */
constexpr TQCodeMask kCodeMaskMatrixGroup =
    kCodeMaskQR | kCodeMaskDataMatrix | kCodeMaskAztec | kCodeMaskDotCode | kCodeMaskMaxiCode;

/** The families that share one pass of scan lines. */
constexpr TQCodeMask kCodeMaskLinearGroup = kCodeMaskAll & ~kCodeMaskMatrixGroup;

/** A family's place in the per-family tables. */
constexpr std::size_t slotOf(TQCodeMask family)
{
    return static_cast<std::size_t>(std::countr_zero(family));
}

constexpr TQCodeMask familyInSlot(std::size_t slot)
{
    return TQCodeMask{1} << slot;
}

} // namespace skaldo
