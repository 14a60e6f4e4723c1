/*
 * Gathers the characters that many lines have read of one DataBar Expanded symbol, and turns them
 * into text once they agree. add votes each into the slot for its finder, form and side. dcd14Exp
 * lets checkedData collect the winners in the order that the symbol's length sets, and empties the
 * slots when the checksum holds. Slot 0 is the check character, which also tells that length.
 */
#include "engine/rss/expanded_symbol.h"

#include "engine/rss/expanded_text.h"

namespace skaldo::rss {
namespace {

constexpr int kChecksumModulus = 211;
constexpr int kMinCharacters = 4;

constexpr FinderPattern kFinders[] = {{1, 8}, {3, 6}, {3, 4}, {3, 2}, {2, 6}, {2, 2}};

constexpr CharacterGroup charGroups[] = {
    {12, 7, 2, 4, 0}, {10, 5, 4, 20, 348}, {8, 4, 5, 52, 1388}, {6, 3, 6, 104, 2948}, {4, 1, 8, 204, 3988},
};

// A character's 17 modules stand against 14 of the finder; half a module each way gives 16.5 /
// 14.5 = 33 / 29 and 17.5 / 13.5 = 35 / 27.
constexpr PairSide kSide{{kExpandedCharModules, Parity::Odd, Parity::Odd, charGroups}, {33.0f / 29, 35.0f / 27}};
constexpr PairFormat kFormat{kFinders, kSide, kSide};

/** The second form of a finder is the first one mirrored, with bars for spaces. */
enum FinderForm { A1, A2, B1, B2, C1, C2, D1, D2, E1, E2, F1, F2 };

/** For symbols of two pairs and up. */
constexpr FinderForm finderOrder[][kMaxExpandedPairs] = {
    {A1, A2},
    {A1, B2, B1},
    {A1, C2, B1, D2},
    {A1, E2, B1, D2, C1},
    {A1, E2, B1, D2, D1, F2},
    {A1, E2, B1, D2, E1, F2, F1},
    {A1, A2, B1, B2, C1, C2, D1, D2},
    {A1, A2, B1, B2, C1, C2, D1, E2, E1},
    {A1, A2, B1, B2, C1, C2, D1, E2, F1, F2},
    {A1, A2, B1, B2, C1, D2, D1, E2, E1, F2, F1},
};

constexpr int pairsFor(int characters)
{
    return (characters + 1) / 2;
}

} // namespace

Pair decodeExpandedPair(const PairWidths& widths, const PairWidths& measured)
{
    return fittingFinder(decodePair(widths, kFormat), measured, kFormat);
}

void ExpandedSymbol::add(std::span<const ExpandedPair> row)
{
    for (const auto& [pair, lightFinder] : row) {
        const auto vote = [&, form = lightFinder ? 0 : 1](const std::optional<Character>& character, bool onRight) {
            if (character)
                slots_[2 * (2 * character->finder + form) + onRight].add(character);
        };
        // The wide end is on the left of a light finder and on the right of a mirrored one.
        vote(pair.atWideEnd, !lightFinder);
        vote(pair.atNarrowEnd, lightFinder);
    }
}

std::optional<std::vector<int>> ExpandedSymbol::checkedData() const
{
    const auto check = slots_[0].winner();
    if (!check)
        return std::nullopt;
    const int count = check->value / kChecksumModulus + kMinCharacters;
    // A check value of 4009 gives 19 + 4 = 23 characters, so 12 pairs, for which finderOrder has
    // no row.
    if (pairsFor(count) > kMaxExpandedPairs)
        return std::nullopt;

    std::vector<int> data;
    int checksum = 0;
    for (int i = 1; i < count; ++i) {
        // With 8 characters, i = 2 falls on C2 in the row of four pairs, on its left side: slot 2
        // * 5 + 0 = 10.
        const int slot = 2 * finderOrder[pairsFor(count) - 2][i / 2] + i % 2;
        const auto character = slots_[slot].winner();
        if (!character)
            return std::nullopt;
        data.push_back(character->value);
        // The weight follows the slot, not the place in the row.
        checksum += character->weightedSum * elementWeight((slot - 1) * kCharElements, kChecksumModulus);
    }
    if (checksum % kChecksumModulus != check->value % kChecksumModulus)
        return std::nullopt;
    return data;
}

std::optional<ExpandedSymbol::Content> ExpandedSymbol::dcd14Exp()
{
    const auto data = checkedData();
    if (!data)
        return std::nullopt;

    // The votes go even if the text then proves unreadable.
    slots_ = {};
    auto text = decodeExpandedText(*data);
    if (!text || text->empty())
        return std::nullopt;
    const int count = static_cast<int>(data->size()) + 1;
    return Content{std::move(*text), kExpandedCharModules * count + kFinderModules * pairsFor(count)};
}

} // namespace skaldo::rss
