#include "engine/pdf417/row_address.h"

#include "engine/oned/widths.h"
#include "engine/pdf417/symbol_characters.h"

#include <algorithm>
#include <cstdint>

namespace skaldo::pdf417 {
namespace {

constexpr int kElements = rowAddressElements(Side::Left);
/** ISO/IEC 24728, the patterns at the sides. A digit is a width, and a bar comes first. */
constexpr int RAP_TABLE_INITIAL[kRowAddressCount] = {
    221311, 311311, 312211, 222211, 213211, 214111, 223111, 313111, 322111, 412111, 421111, 331111, 241111,
    232111, 231211, 321211, 411211, 411121, 411112, 321112, 312112, 311212, 311221, 311131, 311122, 311113,
    221113, 221122, 221131, 221221, 222121, 312121, 321121, 231121, 231112, 222112, 213112, 212212, 212221,
    212131, 212122, 212113, 211213, 211123, 211132, 211141, 211231, 211222, 211312, 211321, 211411, 212311,
};

constexpr float kPerfectScore = 0.0001f;

template <int Sums>
constexpr auto RAP_TABLE_SUM = [] {
    std::array<std::int8_t, keyCount(Sums)> numbers{};
    numbers.fill(-1);
    for (std::size_t number = 0; number < kRowAddressCount; ++number) {
        const auto widths = widthsOf<kElements + 1>(RAP_TABLE_INITIAL[number] * 10 + 1);
        int key = 0;
        for (int k = 0; k < Sums; ++k)
            key = key * kSumValues + widths[k] + widths[k + 1] - kMinEdgeSum;
        numbers[key] = static_cast<std::int8_t>(number);
    }
    return numbers;
}();

} // namespace

constexpr RowAddressNumbers<rowAddressElements(Side::Left) - 1> kLeftRowAddresses = RAP_TABLE_SUM<kElements - 1>;
constexpr RowAddressNumbers<rowAddressElements(Side::Right) - 1> kRightRowAddresses = RAP_TABLE_SUM<kElements>;

namespace {

/** Lines are sampled a few pixels clear of the picture's border, and up to a sample further. */
constexpr float kUnsampledBorder = 4; // pixels

bool liesOutside(const GrayView& picture, TQPointF point)
{
    return point.x < 0 || point.y < 0 || point.x > static_cast<float>(picture.width() - 1) ||
           point.y > static_cast<float>(picture.height() - 1);
}

enum class QuietZone { Missing, Narrow, BeyondPicture, Clear };

/**
 * The light on the outer side of a pattern: a space of a module, or, where the picture cuts the line off less than a
 * module from the pattern, the light beyond it. Then what the line shows before its cut end is a part of the quiet
 * zone, and so is the sliver that a cut may begin with.
 */
QuietZone quietZoneOf(const Elements& elements, int outside, int outwards, bool cut, float module)
{
    if (liesOnLine(elements, outside, 1)) {
        const auto light = static_cast<float>(elements[outside]);
        if (light >= kClearQuietZone * module)
            return QuietZone::Clear;
        if (light >= kMinQuietZone * module)
            return QuietZone::Narrow;
    }
    if (!cut)
        return QuietZone::Missing;
    int light = 0;
    for (int i = outside; liesOnLine(elements, i, 1); i += outwards) {
        light += elements[i];
        if (static_cast<float>(light) >= kMinQuietZone * module)
            return QuietZone::Missing;
    }
    return QuietZone::BeyondPicture;
}

/** A codeword beside the pattern; on the left, its cluster follows from the address. */
bool isNeighbour(Side side, const Elements& elements, int index, int number, int pattern, int modules)
{
    const auto codeword = PDF_getSymbol(elements, neighbourAt(side, index));
    return codeword && (side == Side::Right || codeword->cluster == number % kClusterCount) &&
           fitsCodewordWidth(codeword->width, pattern, modules);
}

} // namespace

LineEnds cutByPicture(const Elements& elements, const GrayView& picture)
{
    if (elements.size() == 0)
        return {};
    const TQPointF first = elements.edge(0);
    const TQPointF last = elements.edge(elements.size());
    const float step = elements.toPixels(kWidthUnitsPerSample);
    const TQPointF beyond = normalized(last - first) * (kUnsampledBorder + step);
    return {liesOutside(picture, first - beyond), liesOutside(picture, last + beyond)};
}

PatternRange rowAddressRange(Side side, int elementCount, LineEnds ends)
{
    return {ends.first ? 0 : 1, elementCount - rowAddressElements(side) + (ends.last ? 1 : 0)};
}

namespace {

/** Past the quick tests of mayBeginRowAddress. */
template <Side S>
std::optional<RowAddress> checkStartOf(const Elements& elements, int index, LineEnds ends, QuietZoneNeed need)
{
    constexpr bool left = S == Side::Left;
    constexpr int count = rowAddressElements(S);
    constexpr int modules = rowAddressModules(S);
    const auto widths = elements.take<count>(index);
    const int width = sumOf(widths);
    const int outside = left ? index - 1 : index + count;
    const bool cut = left ? ends.first : ends.last;
    const float module = static_cast<float>(width) / static_cast<float>(modules);
    if (static_cast<float>(widths[0]) < kMinFirstBar * module)
        return std::nullopt;
    const QuietZone quietZone = quietZoneOf(elements, outside, left ? -1 : 1, cut, module);
    if (quietZone == QuietZone::Missing || (need == QuietZoneNeed::Clear && quietZone != QuietZone::Clear))
        return std::nullopt;
    // Less light passes for a quiet zone inside the data and next to print, where no codeword lies beside it. Its
    // width is quickly measured.
    const bool narrow = quietZone != QuietZone::Clear;
    const int neighbour = neighbourAt(S, index);
    const bool neighbourSeen = narrow && liesOnLine(elements, neighbour, kCodewordElements);
    if (neighbourSeen && !fitsCodewordWidth(elements.sum(neighbour, kCodewordElements), width, modules))
        return std::nullopt;

    int key = 0;
    float score = kPerfectScore;
    for (int k = 0; k + 1 < count; ++k) {
        const float sum = static_cast<float>(widths[k] + widths[k + 1]) / module;
        const int rounded = roundF(sum);
        if (rounded < kMinEdgeSum || rounded > kMaxEdgeSum)
            return std::nullopt;
        key = key * kSumValues + rounded - kMinEdgeSum;
        score += kRoundingPenalty * std::abs(static_cast<float>(rounded) - sum);
    }

    const int number = rowAddressOfSums(S, key);
    if (number < 0)
        return std::nullopt;
    if (neighbourSeen && !isNeighbour(S, elements, index, number, width, modules))
        return std::nullopt;
    return RowAddress{{elements.edge(index), elements.edge(index + count)},
                      score,
                      number,
                      narrow,
                      neighbourSeen,
                      quietZone == QuietZone::BeyondPicture};
}

} // namespace

std::optional<RowAddress> checkRowAddress(Side side, const Elements& elements, int index, LineEnds ends,
                                          QuietZoneNeed need)
{
    return side == Side::Left ? checkStartOf<Side::Left>(elements, index, ends, need)
                              : checkStartOf<Side::Right>(elements, index, ends, need);
}

} // namespace skaldo::pdf417
