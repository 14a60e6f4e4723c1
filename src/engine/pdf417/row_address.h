#pragma once

#include "engine/image/gray_image.h"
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
    /** With less light beside it than data and print nearby seldom leave, its place needs the support of the row. */
    bool narrowQuietZone = false;
    /** Whether the line showed the codeword on its inner side; a narrow quiet zone counts only with it. */
    bool codewordSeen = false;
    /** Whether its quiet zone reaches beyond the picture, where no data or print can lie. */
    bool atPictureEdge = false;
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

/**
 * Which ends of a line the picture's edge cuts off. A symbol in a picture that ends at its quiet zone has nothing but
 * that quiet zone beyond the edge, so there the line goes on in light: in a space as long as need be.
 */
struct LineEnds {
    bool first = false;
    bool last = false;

    LineEnds reversed() const { return {last, first}; }
};

LineEnds cutByPicture(const Elements& elements, const GrayView& picture);

/** Where a pattern may begin that lies on the line, the light beyond its cut ends included. */
struct PatternRange {
    int first;
    /** Past the last. */
    int end;
};

/** For a search that needs the elements after the pattern too. */
PatternRange rowAddressRange(Side side, int elementCount, LineEnds ends);

/** How much light a search takes for a quiet zone. */
enum class QuietZoneNeed { Narrow, Clear };

/**
 * The row address pattern that begins at this element, with a quiet zone on its outer side: a space of a module, or
 * the light beyond a cut end; or, where only a clear one is needed, one that data and print nearby seldom leave. Takes
 * any index.
 */
std::optional<RowAddress> MPDF_checkStart(Side side, const Elements& elements, int index, LineEnds ends = {},
                                          QuietZoneNeed need = QuietZoneNeed::Narrow);

} // namespace skaldo::pdf417
