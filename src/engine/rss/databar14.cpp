/*
 * Reads DataBar-14 symbols from the elements of one row and turns their four characters into an
 * item number. RSS14_findCandidate slides along the row until both finders fit, converts the
 * widths to modules and decodes each half from its outer end. The characters then go through vote,
 * which combines them with those an earlier candidate left behind, and dcd14 accepts the winners
 * only if the checksum agrees with the finders. Votes therefore persist between calls on the same
 * object.
 */
#include "engine/rss/databar14.h"

#include "engine/rss/module_profile.h"

namespace skaldo::rss {
namespace {

constexpr int kSymbolElements = 2 * kGuardElements + 2 * kPairElements;
constexpr int kChecksumModulus = 79;
constexpr std::int64_t kInnerValues = 1597;
// The number of outer values times that of inner ones, 2841 * 1597. The last groups of the two
// tables end there: 2715 + 126 and 1516 + 81.
constexpr std::int64_t kHalfValues = 4'537'077;
constexpr std::int64_t kLinkageOffset = 10'000'000'000'000;

constexpr FinderPattern kFinders[] = {{3, 8}, {3, 5}, {3, 3}, {3, 1}, {2, 7}, {2, 5}, {2, 3}, {1, 5}, {1, 3}};

// Each group starts where the one before it ends: the second has 80 odd patterns with 10 even ones
// each, so the third starts at 161 + 800 = 961.
constexpr CharacterGroup kOuterGroups[] = {
    {12, 8, 1, 1, 0}, {10, 6, 3, 10, 161}, {8, 4, 5, 34, 961}, {6, 3, 6, 70, 2015}, {4, 1, 8, 126, 2715},
};
constexpr CharacterGroup kInnerGroups[] = {
    {5, 2, 7, 4, 0}, {7, 4, 5, 20, 336}, {9, 6, 3, 48, 1036}, {11, 8, 1, 81, 1516}};

constexpr PairFormat kFormat{
    kFinders,
    {{kOuterModules, Parity::Odd, Parity::Even, kOuterGroups}, {31.0f / 29, 33.0f / 27}},
    {{kInnerModules, Parity::Even, Parity::Odd, kInnerGroups}, {1, 31.0f / 27}},
};

constexpr FinderShape kFinderShape{{8.0f / 65, 12.0f / 65}, 19.0f / 30};

// The second half mirrors the first. The module columns run on without a gap, up to 78 + 16 = 94,
// and the closing guard makes it 96.
constexpr std::array<Block, 6> kBlocks{{
    {2, kCharElements, 2, kOuterModules},
    {10, kFinderElements, 18, kFinderModules},
    {15, kCharElements, 33, kInnerModules},
    {23, kCharElements, 48, kInnerModules},
    {31, kFinderElements, 63, kFinderModules},
    {36, kCharElements, 78, kOuterModules},
}};

/** Of the 81 pairs of finders, two are not used. The others stand for the checksums in turn. */
std::optional<int> checksumOfFinders(int left, int right)
{
    constexpr int kUnusedLow = 8;
    constexpr int kUnusedHigh = 72;

    const int pair = static_cast<int>(std::size(kFinders)) * left + right;
    if (pair == kUnusedLow || pair == kUnusedHigh)
        return std::nullopt;
    // Closes the gaps left by the unused pairs: pair 9 becomes 8 and pair 80 becomes 78, so the
    // results run from 0 to 78, like the remainders of the checksum.
    return pair - (pair > kUnusedLow) - (pair > kUnusedHigh);
}

/** A symbol opens in the colour of its background and closes with a bar. Nothing when its two ends look alike. */
std::optional<bool> opensInMargin(const Elements& elements, int start)
{
    // The two end elements are left out, since merging with the background would inflate the
    // module.
    const float module = static_cast<float>(elements.sum(start + 1, kSymbolElements - 2)) / (kDataBar14Modules - 2);
    const bool before = isMargin(elements[start], module);
    const bool after = isMargin(elements[start + kSymbolElements - 1], module);
    return before != after ? std::optional(before) : std::nullopt;
}

std::optional<std::int64_t> checkedValue(const Pair& left, const Pair& right)
{
    int checksum = 0;
    int position = 0;
    std::int64_t value = 0;
    for (const auto& [outer, inner] : {left, right}) {
        if (!outer || !inner || outer->finder != inner->finder)
            return std::nullopt;
        for (const Character& character : {*outer, *inner}) {
            // The position runs on through all four characters, so the checksum depends on the
            // order of the halves.
            checksum += character.weightedSum * elementWeight(position, kChecksumModulus);
            position += kCharElements;
        }
        value = value * kHalfValues + outer->value * kInnerValues + inner->value;
    }
    // An unused pair of finders gives an empty optional, which equals no number, so it is refused
    // here as well.
    if (checksumOfFinders(left.atWideEnd->finder, right.atWideEnd->finder) != checksum % kChecksumModulus)
        return std::nullopt;
    return value;
}

} // namespace

Pair decodeHalf(const PairWidths& widths)
{
    return decodePair(widths, kFormat);
}

Pair decodeHalf(const PairWidths& widths, const PairWidths& measured)
{
    return fittingFinder(decodePair(widths, kFormat), measured, kFormat);
}

std::optional<Item> dcd14(const Pair& left, const Pair& right)
{
    const auto value = checkedValue(left, right);
    if (!value)
        return std::nullopt;

    // A value can exceed twice the offset. It then keeps 14 digits after the subtraction, and
    // itemElementString gives nothing.
    const bool linked = *value >= kLinkageOffset;
    const auto text = itemElementString(linked ? *value - kLinkageOffset : *value);
    if (!text)
        return std::nullopt;
    return Item{*text, linked, checkedValue(right, left).value_or(*value) != *value};
}

std::optional<ONEDLineResult> RSS14Ctx::RSS14_findCandidate(const Elements& elements)
{
    for (int start = 0; start + kSymbolElements <= elements.size(); ++start) {
        const int last = start + kSymbolElements - 1;
        if (!kFinderShape.fits(elements, start + kFirstFinder) || !kFinderShape.fits(elements, last - kFirstFinder, -1))
            continue;
        const auto inMargin = opensInMargin(elements, start);
        // Where the margins tell, they decide whether this is the opening end; otherwise the
        // colour of the first element does.
        if (!inMargin.value_or(elements.isSpace(start)))
            continue;

        std::array<int, kSymbolElements - 1> modules{};
        const ModuleProfile profile(measureBlocks(kBlocks, elements, start));
        if (profile.normalize(elements, start, modules, 1, 0.5f) != kDataBar14Modules - 2)
            continue;

        PairWidths left{};
        PairWidths right{};
        std::copy_n(modules.begin() + kGuardElements, kPairElements, left.begin());
        // Copied backwards so that this half, too, starts from its outer end. The + 1 skips an
        // element of the closing guard.
        std::copy_n(modules.rbegin() + 1, kPairElements, right.begin());
        if (auto item = vote(decodeHalf(left), decodeHalf(right)); item && (inMargin.has_value() || !item->ambiguous))
            return makeRead(kTypeDataBar14, std::move(item->text), elements, start + kGuardElements, last,
                            kDataBar14Modules);
    }
    return std::nullopt;
}

std::optional<Item> RSS14Ctx::vote(const Pair& left, const Pair& right)
{
    const auto count = [&] {
        votes_[0].add(left.atWideEnd);
        votes_[1].add(left.atNarrowEnd);
        votes_[2].add(right.atWideEnd);
        votes_[3].add(right.atNarrowEnd);
        return dcd14({votes_[0].winner(), votes_[1].winner()}, {votes_[2].winner(), votes_[3].winner()});
    };

    // The first count adds this candidate to what the previous one left. If that yields no item,
    // the votes are cleared and the candidate is counted alone, so old votes cannot keep outvoting
    // new ones: at most one candidate's votes remain between calls.
    auto item = count();
    votes_ = {};
    if (!item)
        item = count();
    // The next candidate may be another symbol.
    if (item)
        votes_ = {};
    return item;
}

} // namespace skaldo::rss
