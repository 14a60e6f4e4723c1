#pragma once

#include "engine/image/gray_image.h"
#include "engine/pdf417/patterns.h"

#include <array>
#include <cstdint>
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

constexpr int rowAddressModules(Side side)
{
    return side == Side::Left ? kRowAddressModules : kRowAddressModules + 1;
}

/** The standard asks for a module; spread ink and blur narrow a space by up to half of one. */
constexpr float kMinQuietZone = 0.5f; // modules
/** Light this wide next to a pattern is seldom found inside a symbol, or between it and print nearby. */
constexpr float kClearQuietZone = 3; // modules
constexpr float kMinFirstBar = 1.5f; // modules

constexpr int kMinEdgeSum = 2;
constexpr int kMaxEdgeSum = 6;
constexpr int kSumValues = kMaxEdgeSum - kMinEdgeSum + 1;

constexpr int keyCount(int sums)
{
    int count = 1;
    for (int k = 0; k < sums; ++k)
        count *= kSumValues;
    return count;
}

template <int Sums>
using RowAddressNumbers = std::array<std::int8_t, keyCount(Sums)>;

/**
 * The number of each pattern, by its edge sums as the digits of a key in base kSumValues: five sums at the left, and
 * six at the right, where the last is the one with the stop bar. -1 for the keys of no pattern.
 */
extern const RowAddressNumbers<rowAddressElements(Side::Left) - 1> kLeftRowAddresses;
extern const RowAddressNumbers<rowAddressElements(Side::Right) - 1> kRightRowAddresses;

inline int rowAddressOfSums(Side side, int key)
{
    return side == Side::Left ? kLeftRowAddresses[key] : kRightRowAddresses[key];
}

/** The first or last data column of the row, on the inner side of a pattern. */
constexpr int neighbourAt(Side side, int index)
{
    return side == Side::Left ? index + rowAddressElements(side) : index - kCodewordElements;
}

/**
 * A codeword is 17 modules wide, where a module is that of the pattern beside it, of this width and so many modules:
 * within a quarter either way, in whole numbers.
 */
constexpr bool fitsCodewordWidth(int codeword, int pattern, int modules)
{
    const int wanted = kCodewordModules * pattern;
    const int measured = modules * codeword;
    return 4 * measured <= 5 * wanted && 4 * wanted <= 5 * measured;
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

/** The tests of MPDF_checkStart past the first; the pattern lies on the line. */
std::optional<RowAddress> checkRowAddress(Side side, const Elements& elements, int index, LineEnds ends,
                                          QuietZoneNeed need);

/**
 * The first tests of MPDF_checkStart, in whole numbers, each failing only where its own test fails too. On a line full
 * of bars nearly every place is tested, and most fail here.
 */
template <Side S>
bool mayBeginRowAddress(const Elements& elements, int index, int width, LineEnds ends, QuietZoneNeed need)
{
    constexpr bool left = S == Side::Left;
    constexpr int count = rowAddressElements(S);
    constexpr int modules = rowAddressModules(S);
    if (!canBeginPattern(elements, index, count))
        return false;
    if (static_cast<float>(elements[index] * modules) < kMinFirstBar * static_cast<float>(width))
        return false;
    constexpr int outwards = left ? -1 : 1;
    const int outside = left ? index - 1 : index + count;
    const auto light = static_cast<float>(liesOnLine(elements, outside, 1) ? elements[outside] * modules : 0);
    const auto clear = kClearQuietZone * static_cast<float>(width);
    const auto least = kMinQuietZone * static_cast<float>(width);
    if (light < (need == QuietZoneNeed::Clear ? clear : least)) {
        if (need == QuietZoneNeed::Clear || !(left ? ends.first : ends.last))
            return false;
        // Light beyond the cut end of the line does, where what the line shows before it is less.
        float shown = 0;
        for (int i = outside; liesOnLine(elements, i, 1); i += outwards) {
            shown += static_cast<float>(elements[i] * modules);
            if (shown > least)
                return false;
        }
    }
    // A narrow quiet zone counts only with the codeword beside it, where that lies on the line.
    const int neighbour = neighbourAt(S, index);
    if (light < clear && liesOnLine(elements, neighbour, kCodewordElements) &&
        !fitsCodewordWidth(elements.sum(neighbour, kCodewordElements), width, modules))
        return false;
    // Each edge sum rounded to whole modules; one that lies half-way is left to the full test.
    int key = 0;
    for (int k = 0; k + 1 < count; ++k) {
        const int twice = 2 * elements.sum(index + k, 2) * modules + width;
        if (twice % (2 * width) == 0)
            return true;
        const int rounded = twice / (2 * width);
        if (rounded < kMinEdgeSum || rounded > kMaxEdgeSum)
            return false;
        key = key * kSumValues + rounded - kMinEdgeSum;
    }
    return rowAddressOfSums(S, key) >= 0;
}

template <Side S>
std::optional<RowAddress> checkStartOfWidth(const Elements& elements, int index, int width, LineEnds ends,
                                            QuietZoneNeed need)
{
    return mayBeginRowAddress<S>(elements, index, width, ends, need) ? checkRowAddress(S, elements, index, ends, need)
                                                                     : std::nullopt;
}

/**
 * The row address pattern that begins at this element, with a quiet zone on its outer side: a space of a module, or
 * the light beyond a cut end; or, where only a clear one is needed, one that data and print nearby seldom leave. Takes
 * any index.
 */
inline std::optional<RowAddress> MPDF_checkStart(Side side, const Elements& elements, int index, LineEnds ends = {},
                                                 QuietZoneNeed need = QuietZoneNeed::Narrow)
{
    if (!liesOnLine(elements, index, rowAddressElements(side)))
        return std::nullopt;
    const int width = elements.sum(index, rowAddressElements(side));
    return side == Side::Left ? checkStartOfWidth<Side::Left>(elements, index, width, ends, need)
                              : checkStartOfWidth<Side::Right>(elements, index, width, ends, need);
}

/**
 * The row address patterns at each bar of a line in turn, as MPDF_checkStart finds them. The sum of a pattern's widths
 * moves along with it: a line full of bars is tested at nearly every place.
 */
template <Side S>
class RowAddressScan {
public:
    RowAddressScan(const Elements& elements, LineEnds ends, int from) : elements_(elements), ends_(ends)
    {
        moveTo(from);
    }

    /** Always a bar. */
    int index() const { return index_; }

    /** To the first bar from there. */
    void moveTo(int index)
    {
        index_ = elements_.isSpace(index) ? index + 1 : index;
        width_ = liesOnLine(elements_, index_, kCount) ? elements_.sum(index_, kCount) : 0;
    }

    void next()
    {
        if (liesOnLine(elements_, index_ + 2, kCount))
            width_ += elements_.sum(index_ + kCount, 2) - elements_.sum(index_, 2);
        index_ += 2;
    }

    std::optional<RowAddress> check(QuietZoneNeed need = QuietZoneNeed::Narrow) const
    {
        return checkStartOfWidth<S>(elements_, index_, width_, ends_, need);
    }

private:
    static constexpr int kCount = rowAddressElements(S);

    const Elements& elements_;
    LineEnds ends_;
    int index_ = 0;
    int width_ = 0;
};

} // namespace skaldo::pdf417
