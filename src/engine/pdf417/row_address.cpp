#include "engine/pdf417/row_address.h"

#include <algorithm>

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

constexpr int kMinQuietZone = 3;     // modules
constexpr float kMinFirstBar = 1.5f; // modules
constexpr float kPerfectScore = 0.0001f;
constexpr int kMinEdgeSum = 2;
constexpr int kMaxEdgeSum = 6;

/** The edge sums of each pattern as decimal digits; the last is the one with the stop bar. */
constexpr auto RAP_TABLE_SUM = [] {
    std::array<int, kRowAddressCount> keys{};
    for (std::size_t number = 0; number < keys.size(); ++number) {
        const auto widths = widthsOf<kElements + 1>(RAP_TABLE_INITIAL[number] * 10 + 1);
        for (int k = 0; k < kElements; ++k)
            keys[number] = keys[number] * 10 + widths[k] + widths[k + 1];
    }
    return keys;
}();

} // namespace

std::optional<RowAddress> MPDF_checkStart(Side side, const Elements& elements, int index)
{
    const bool left = side == Side::Left;
    const int count = rowAddressElements(side);
    const int modules = left ? kRowAddressModules : kRowAddressModules + 1;
    if (!liesOnLine(elements, left ? index - 1 : index, count + 1) || elements.isSpace(index))
        return std::nullopt;

    const int width = elements.sum(index, count);
    if (elements[left ? index - 1 : index + count] * modules < kMinQuietZone * width)
        return std::nullopt;
    const float module = static_cast<float>(width) / static_cast<float>(modules);
    if (static_cast<float>(elements[index]) < kMinFirstBar * module)
        return std::nullopt;

    int key = 0;
    float score = kPerfectScore;
    for (int k = 0; k + 1 < count; ++k) {
        const float sum = static_cast<float>(elements.sum(index + k, 2)) / module;
        const int rounded = roundF(sum);
        if (rounded < kMinEdgeSum || rounded > kMaxEdgeSum)
            return std::nullopt;
        key = key * 10 + rounded;
        score += kRoundingPenalty * std::abs(static_cast<float>(rounded) - sum);
    }

    const auto found = std::ranges::find(RAP_TABLE_SUM, key, [=](int sums) { return left ? sums / 10 : sums; });
    if (found == RAP_TABLE_SUM.end())
        return std::nullopt;
    return RowAddress{
        {elements.edge(index), elements.edge(index + count)}, score, static_cast<int>(found - RAP_TABLE_SUM.begin())};
}

} // namespace skaldo::pdf417
