#pragma once

#include "engine/rss/pairs.h"

#include <vector>

namespace skaldo::rss {

constexpr int kExpandedCharModules = 17;
constexpr int kMaxExpandedPairs = 11;

/** A pair of DataBar Expanded, and whether its finder's outer elements are spaces. */
struct ExpandedPair {
    Pair characters;
    bool lightFinder;

    friend bool operator==(const ExpandedPair&, const ExpandedPair&) = default;
};

/** Takes the widths normalised, and as the line measured them; see fittingFinder. */
Pair decodeExpandedPair(const PairWidths& widths, const PairWidths& measured);

/** The characters that lines have read of a symbol. Its finder tells a character's place, so rows join by themselves.
 */
class ExpandedSymbol {
public:
    struct Content {
        std::string text;
        /** Of the characters and finders. */
        int modules;
    };

    void add(std::span<const ExpandedPair> row);

    /** Nothing until all characters are there and pass the check. Once they do, it starts afresh. */
    std::optional<Content> dcd14Exp();

private:
    std::optional<std::vector<int>> checkedData() const;

    /** For each of the six finders its two forms, and for each form the characters to its left and right. */
    std::array<CharacterVotes, 24> slots_;
};

} // namespace skaldo::rss
