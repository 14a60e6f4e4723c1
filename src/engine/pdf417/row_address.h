#pragma once

#include "engine/pdf417/patterns.h"

#include <optional>

namespace skaldo::pdf417 {

/** The rows of a MicroPDF417 symbol begin and end with these patterns, which follow each other in a cycle. */
constexpr int kRowAddressCount = 52;
constexpr int kRowAddressModules = 10;

struct RowAddress {
    /** On the right, it includes the stop bar. */
    Segment extent;
    /** Just above 0 when perfect; lower is better. */
    float rapScore;
    /** From 0. */
    int rapNumber;
};

/** The right pattern is followed by the stop bar. */
constexpr int rowAddressElements(Side side)
{
    return side == Side::Left ? 6 : 7;
}

/** The place of any row number in the cycle. */
constexpr int inRowAddressCycle(int number)
{
    return (number % kRowAddressCount + kRowAddressCount) % kRowAddressCount;
}

/** The row address pattern that begins at this element, with a quiet zone on its outer side. Takes any index. */
std::optional<RowAddress> MPDF_checkStart(Side side, const Elements& elements, int index);

} // namespace skaldo::pdf417
