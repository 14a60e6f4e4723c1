#include "engine/code128/characters.h"

#include <cmath>

namespace skaldo::code128 {
namespace {

constexpr int kQuietZone = 3; // times the outermost bar

/** For each value, the modules of its bars and spaces as decimal digits. */
constexpr int CODE_PATTERNS[] = {
    212222, 222122, 222221, 121223, 121322, 131222, 122213, 122312, 132212, 221213, 221312, 231212, 112232, 122132,
    122231, 113222, 123122, 123221, 223211, 221132, 221231, 213212, 223112, 312131, 311222, 321122, 321221, 312212,
    322112, 322211, 212123, 212321, 232121, 111323, 131123, 131321, 112313, 132113, 132311, 211313, 231113, 231311,
    112133, 112331, 132131, 113123, 113321, 133121, 313121, 211331, 231131, 213113, 213311, 213131, 311123, 311321,
    331121, 312113, 312311, 332111, 314111, 221411, 431111, 111224, 111422, 121124, 121421, 141122, 141221, 112214,
    112412, 122114, 122411, 142112, 142211, 241211, 221114, 413111, 241112, 134111, 111242, 121142, 121241, 114212,
    124112, 124211, 411212, 421112, 421211, 212141, 214121, 412121, 111143, 111341, 131141, 114113, 114311, 411113,
    411311, 113141, 114131, 311141, 411131, 211412, 211214, 211232,
};
constexpr std::array kStopPattern{2, 3, 3, 1, 1, 1, 2};

/** Two neighbouring elements span 2 to 7 modules. */
constexpr int kMinPair = 2;
constexpr int kPairValues = 6;
constexpr std::uint8_t kNoValue = 255;

/** The values by their five edge-to-similar-edge distances, taken as the digits of a number. */
constexpr auto kValueByPairs = [] {
    std::array<std::uint8_t, kPairValues * kPairValues * kPairValues * kPairValues * kPairValues> table{};
    table.fill(kNoValue);
    std::uint8_t value = 0;
    for (const int pattern : CODE_PATTERNS) {
        int key = 0;
        for (int place = 10000; place > 0; place /= 10)
            key = key * kPairValues + pattern / (10 * place) % 10 + pattern / place % 10 - kMinPair;
        table[key] = value++;
    }
    return table;
}();

std::uint8_t valueAtModule(const std::array<int, kCharElements>& widths, float module)
{
    int key = 0;
    for (std::size_t i = 0; i + 1 < widths.size(); ++i) {
        const int digit = roundF(static_cast<float>(widths[i] + widths[i + 1]) / module) - kMinPair;
        if (digit < 0 || digit >= kPairValues)
            return kNoValue;
        key = key * kPairValues + digit;
    }
    return kValueByPairs[key];
}

/** Modules by which the stop's widths edge to similar edge may miss its own, on average. */
constexpr float kMaxStopPairError = 0.5f;

/**
 * Whether the elements span the stop's modules edge to similar edge, which blur and ink spread leave as they are. Blur
 * can merge the narrow elements of another symbol, such as an EAN-13, into seven of about one width, which the limits
 * on each of the stop's widths let pass.
 */
bool hasStopPairs(const std::array<int, kStopElements>& widths)
{
    const float module = static_cast<float>(sumOf(widths)) / kStopModules;
    float error = 0;
    for (std::size_t i = 0; i + 1 < widths.size(); ++i) {
        const float modules = static_cast<float>(widths[i] + widths[i + 1]) / module;
        error += std::abs(modules - static_cast<float>(kStopPattern[i] + kStopPattern[i + 1]));
    }
    return error <= kMaxStopPairError * static_cast<float>(widths.size() - 1);
}

} // namespace

bool isStart(const Elements& elements, int at, Limits limits)
{
    if (elements[at - 1] < kQuietZone * elements[at])
        return false;

    const auto widths = elements.take<kCharElements>(at);
    const float module = static_cast<float>(sumOf(widths)) / kCharModules;
    const auto spans = [&](int element, float modules) { return limits.admit(modules * module, widths[element]); };
    return allHold(
        spans(0, 2), spans(1, 1), spans(2, 1),
        anyHolds(allHold(spans(4, 1), anyHolds(spans(5, 2), spans(5, 4))), allHold(spans(4, 3), spans(5, 2))));
}

bool C128_checkStop(const Elements& elements, int at, Limits limits)
{
    const int after = at + kStopElements;
    if (elements[after] < kQuietZone * elements[after - 1] ||
        !fitsPattern(elements.take<kStopElements>(at), kStopPattern, limits))
        return false;

    // The limits let many data characters pass too, and one in 103 of those follows what would be a right check.
    const auto widths = elements.take<kCharElements>(at);
    return valueAtModule(widths, static_cast<float>(sumOf(widths)) / kCharModules) == kNoValue &&
           hasStopPairs(elements.take<kStopElements>(at));
}

std::optional<std::uint8_t> C128_checkCharNew(const std::array<int, kCharElements>& widths)
{
    const float module = static_cast<float>(sumOf(widths)) / kCharModules;
    for (const float scale : {1.0f, 1.05f, 1.1f, 0.95f, 0.9f}) {
        if (const std::uint8_t value = valueAtModule(widths, module * scale); value != kNoValue)
            return value;
    }
    return std::nullopt;
}

} // namespace skaldo::code128
