#include "engine/rss/pairs.h"

#include <numeric>

namespace skaldo::rss {
namespace {

/** Of a finder's last four elements, the share of the first two. */
constexpr Limits kMiddleShare{19.0f / 24, 25.0f / 28};
/** Modules by which the ink spread of a character may differ from that of its finder. */
constexpr float kMaxDeviationGap = 0.3f;
constexpr int kMaxVotes = 3;

struct Finder {
    int value;
    int firstModules;
    /** Of the first four elements, which span a known number of modules however the ink has spread. */
    int width;
    /** Modules by which the elements of the first one's colour are too narrow. */
    float deviation;
};

std::optional<Finder> finderDcd(std::span<const int, kFinderElements> widths, std::span<const FinderPattern> patterns)
{
    const int width = widths[0] + widths[1] + widths[2] + widths[3];
    const int middle = widths[1] + widths[2];
    if (width == 0 || !kMiddleShare.admit(middle, middle + widths[3] + widths[4]))
        return std::nullopt;

    const float module = static_cast<float>(width) / (kFinderModules - 1);
    std::array<int, kFinderElements - 1> modules{};
    if (!measureModules(widths, module, 1, modules) || modules.back() != 1 || sumOf(modules) != kFinderModules - 1)
        return std::nullopt;

    const auto pattern = std::ranges::find(patterns, FinderPattern{modules[0], modules[1]});
    if (pattern == patterns.end())
        return std::nullopt;
    const float measured = static_cast<float>(widths[0] + widths[2]) / module;
    return Finder{static_cast<int>(pattern - patterns.begin()), modules[0], width,
                  (static_cast<float>(modules[0] + modules[2]) - measured) / 2};
}

/** The widths run towards the finder, and end with its nearest element. */
std::optional<Character> nkDecode(const std::array<int, kCharElements + 1>& widths, int anchorModules,
                                  const Finder& finder, const PairSide& side)
{
    const int width = sumOf(widths) - widths.back();
    const float module = static_cast<float>(width) / static_cast<float>(side.set.modules);
    std::array<int, kCharElements> modules{};
    if (!side.overFinder.admit(width, finder.width) || !measureModules(widths, module, anchorModules, modules))
        return std::nullopt;

    float deviation = 0;
    for (std::size_t i = 0; i < kCharElements; i += 2)
        deviation += (static_cast<float>(modules[i]) - static_cast<float>(widths[i]) / module) * 2 / kCharElements;
    if (std::abs(deviation - finder.deviation) > kMaxDeviationGap)
        return std::nullopt;

    auto character = decodeCharacter(modules, side.set);
    if (character)
        character->finder = finder.value;
    return character;
}

} // namespace

Pair decodePair(const PairWidths& widths, const PairFormat& format)
{
    const auto finder = finderDcd(std::span(widths).subspan<kCharElements, kFinderElements>(), format.finders);
    if (!finder)
        return {};

    std::array<int, kCharElements + 1> before{};
    std::array<int, kCharElements + 1> after{};
    std::copy_n(widths.begin(), before.size(), before.begin());
    std::copy_n(widths.rbegin(), after.size(), after.begin());
    return {nkDecode(before, finder->firstModules, *finder, format.atWideEnd),
            nkDecode(after, 1, *finder, format.atNarrowEnd)};
}

Pair fittingFinder(Pair pair, const PairWidths& measured, const PairFormat& format)
{
    const auto sum = [&](int first, int count) {
        return std::accumulate(measured.begin() + first, measured.begin() + first + count, 0);
    };
    const int finder = sum(kCharElements, kFinderElements - 1);
    if (!format.atWideEnd.overFinder.admit(sum(0, kCharElements), finder))
        pair.atWideEnd.reset();
    if (!format.atNarrowEnd.overFinder.admit(sum(kCharElements + kFinderElements, kCharElements), finder))
        pair.atNarrowEnd.reset();
    return pair;
}

void CharacterVotes::add(const std::optional<Character>& character)
{
    if (!character)
        return;

    if (!leader_ || character == leader_) {
        leader_ = character;
        votes_ = std::min(votes_ + 1, kMaxVotes);
    } else if (character == rival_ && votes_ == 0) {
        std::swap(leader_, rival_);
        votes_ = 1;
    } else {
        // Only the first rival, and one that comes again, costs the leader a vote.
        if (!rival_ || character == rival_)
            votes_ = std::max(votes_ - 1, 0);
        rival_ = character;
    }
}

} // namespace skaldo::rss
