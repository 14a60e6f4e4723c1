#pragma once

#include "engine/rss/pairs.h"

namespace skaldo::rss {

/** A pair of DataBar-14 has its outer character at the finder's wide end, and its inner one at the narrow end. */
constexpr int kOuterModules = 16;
constexpr int kInnerModules = 15;
/** From guard to guard of a symbol in one row. */
constexpr int kDataBar14Modules = 96;

/** Takes the pair's widths from its outer end. */
Pair decodeHalf(const PairWidths& widths);
/** Only the characters that fit the finder as the line measured them; see fittingFinder. */
Pair decodeHalf(const PairWidths& widths, const PairWidths& measured);

struct Item {
    std::string text;
    /** Whether a composite component belongs to the symbol. */
    bool linked;
    /** True of one symbol in 79: it also passes its check, as another number, with the halves exchanged. */
    bool ambiguous;
};

/** Nothing unless all four characters are known and agree with their finders. */
std::optional<Item> dcd14(const Pair& left, const Pair& right);

/**
 * Whether an element at the very end of a row has merged with the background. The colours of the elements tell the
 * order of the halves, and this tells light print from dark. An ambiguous symbol is read only where
 * a margin shows.
 */
constexpr bool isMargin(int width, float module)
{
    return static_cast<float>(width) > 1.5f * module;
}

/** Reads DataBar-14 in one row. */
class RSS14Ctx {
public:
    /** Searches in one direction. What a line leaves incomplete, the next one may add to. */
    std::optional<ONEDLineResult> RSS14_findCandidate(const Elements& elements);

private:
    std::optional<Item> vote(const Pair& left, const Pair& right);

    std::array<CharacterVotes, 4> votes_;
};

} // namespace skaldo::rss
