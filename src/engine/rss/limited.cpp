#include "engine/rss/limited.h"

#include "engine/oned/widths.h"
#include "engine/rss/characters.h"
#include "engine/rss/module_profile.h"

#include <cmath>

namespace skaldo::rss {
namespace {

constexpr int kCharElements = 14;
constexpr int kDataModules = 26;
constexpr int kCheckModules = 18;
constexpr int kSymbolModules = 74;

// The elements, from the space before the first bar.
constexpr int kLeftGuardBar = 1;
constexpr int kLeft = 2;
constexpr int kCheck = kLeft + kCharElements;
constexpr int kRight = kCheck + kCharElements;
constexpr int kRightGuardSpace = kRight + kCharElements;
constexpr int kRightGuardBar = kRightGuardSpace + 1;
constexpr int kTrailingSpace = kRightGuardBar + 1;

constexpr std::array<Block, 5> kBlocks{{
    {kLeftGuardBar, 1, 1, 1},
    {kLeft, kCharElements, 2, kDataModules},
    {kCheck, kCharElements, 28, kCheckModules},
    {kRight, kCharElements, 46, kDataModules},
    {kRightGuardSpace, 1, 72, 1},
}};

constexpr Limits kDataOverCheckModule{0.75f, 1.25f};
/**
 * The mean distance of the sums of neighbouring widths of a data character from its modules. Any widths can be rounded
 * to modules, and those of print that is no symbol then miss them by a third of a module on average; the edges of a
 * symbol by a twentieth as a rule, and by little more than a fifth even where it is small and blurred.
 */
constexpr float kMaxEdgeSumError = 0.25f; // modules
constexpr Limits kModuleOverGuard{0.66f, 1.5f};
/** The symbol begins with one module of light, its whole quiet zone, and ends with five. */
constexpr float kMinLeadOverGuard = kModuleOverGuard.low;
constexpr int kMinTrailOverGuard = 2;

constexpr int kChecksumModulus = 89;
constexpr std::int64_t kDataValues = 2'013'571;
constexpr std::int64_t kLinkageOffset = 2'015'133'531'096;

constexpr CharacterGroup kDataGroups[] = {
    {17, 6, 3, 28, 0},           {13, 5, 4, 728, 183'064}, {9, 3, 6, 6454, 820'064},     {15, 5, 4, 203, 1'000'776},
    {11, 4, 5, 2408, 1'491'021}, {19, 8, 1, 1, 1'979'845}, {7, 1, 8, 16'632, 1'996'939},
};
constexpr CharacterSet kDataSet{kDataModules, Parity::Odd, Parity::Even, kDataGroups};

/** The check character without its last two elements, which are one module each. */
constexpr CharacterGroup kCheckGroups[] = {{8, 3, 3, 21, 0}};
constexpr CharacterSet kCheckSet{kCheckModules - 2, Parity::Odd, Parity::Even, kCheckGroups};

/** The values of the check character that are in use. They stand for the checksums in turn. */
constexpr std::pair<int, int> kCheckRanges[] = {
    {0, 43},    {45, 45},   {52, 52},   {57, 57},   {63, 66},   {73, 79},   {82, 82},   {126, 130},
    {132, 132}, {141, 146}, {210, 217}, {220, 220}, {316, 320}, {322, 323}, {326, 326}, {337, 337},
};

using RowModules = std::array<int, kRightGuardBar>;

std::optional<int> decodeCheck(std::span<const int> modules)
{
    const auto character = decodeCharacter(modules.first(kCharElements - 2), kCheckSet);
    if (!character || modules[kCharElements - 2] != 1 || modules[kCharElements - 1] != 1)
        return std::nullopt;

    int checksum = 0;
    for (const auto& [first, last] : kCheckRanges) {
        if (character->value >= first && character->value <= last)
            return checksum + character->value - first;
        checksum += last - first + 1;
    }
    return std::nullopt;
}

std::optional<std::string> dcd14L(const RowModules& modules)
{
    const auto characterAt = [&](int first) { return std::span(modules).subspan(first, kCharElements); };
    const auto left = decodeCharacter(characterAt(kLeft), kDataSet);
    const auto right = decodeCharacter(characterAt(kRight), kDataSet);
    if (!left || !right)
        return std::nullopt;

    const int checksum =
        left->weightedSum + right->weightedSum % kChecksumModulus * elementWeight(kCharElements, kChecksumModulus);
    if (decodeCheck(characterAt(kCheck)) != checksum % kChecksumModulus)
        return std::nullopt;

    const std::int64_t value = left->value * kDataValues + right->value;
    return itemElementString(value >= kLinkageOffset ? value - kLinkageOffset : value);
}

/** Ink spread, which widens bars by as much as it narrows spaces, cancels in the sums. */
float edgeSumError(const Elements& elements, int start, const RowModules& modules, int first)
{
    const float module = static_cast<float>(elements.sum(start + first, kCharElements)) / kDataModules;
    float error = 0;
    for (int i = first; i + 1 < first + kCharElements; ++i) {
        const auto sum = static_cast<float>(elements[start + i] + elements[start + i + 1]);
        error += std::abs(sum / module - static_cast<float>(modules[i] + modules[i + 1]));
    }
    return error / (kCharElements - 1);
}

bool fitsModules(const Elements& elements, int start, const RowModules& modules)
{
    return edgeSumError(elements, start, modules, kLeft) <= kMaxEdgeSumError &&
           edgeSumError(elements, start, modules, kRight) <= kMaxEdgeSumError;
}

bool hasMargins(const Elements& elements, int start)
{
    return allHold(static_cast<float>(elements[start]) >=
                       kMinLeadOverGuard * static_cast<float>(elements[start + kLeftGuardBar]),
                   elements[start + kTrailingSpace] >= kMinTrailOverGuard * elements[start + kRightGuardBar]);
}

bool hasProportions(const std::array<Knot, kBlocks.size()>& knots)
{
    const auto& [leftGuard, left, check, right, rightGuard] = knots;
    return allHold(
        kDataOverCheckModule.admit(left.size, check.size), kDataOverCheckModule.admit(right.size, check.size),
        kModuleOverGuard.admit(left.size, leftGuard.size), kModuleOverGuard.admit(right.size, rightGuard.size));
}

} // namespace

std::optional<ONEDLineResult> RSSLIM_findCandidate(const Elements& elements)
{
    for (int start = 0; start + kTrailingSpace < elements.size(); ++start) {
        if (!hasMargins(elements, start))
            continue;
        const auto knots = measureBlocks(kBlocks, elements, start);
        RowModules modules{};
        if (!hasProportions(knots) ||
            ModuleProfile(knots).normalize(elements, start, modules, 1, 0.5f) != kSymbolModules - 2 ||
            !fitsModules(elements, start, modules))
            continue;

        if (auto text = dcd14L(modules))
            return makeRead(kTypeDataBarLimited, std::move(*text), elements, start + kLeftGuardBar,
                            start + kTrailingSpace, kSymbolModules);
    }
    return std::nullopt;
}

} // namespace skaldo::rss
