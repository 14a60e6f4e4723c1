#pragma once

#include "engine/oned/widths.h"
#include "engine/rss/characters.h"

// All but DataBar Limited are made of pairs of characters, with a finder pattern between the two.

namespace skaldo::rss {

constexpr int kCharElements = 8;
constexpr int kFinderElements = 5;
constexpr int kFinderModules = 15;
constexpr int kPairElements = 2 * kCharElements + kFinderElements;
/** A row begins and ends with a guard of two elements, each one module wide. */
constexpr int kGuardElements = 2;
constexpr int kFirstFinder = kGuardElements + kCharElements;

/** A finder has three elements of 13 modules in all, its wide end, and two of one module each. */
struct FinderShape {
    Limits narrowOverWide;
    /** Of the last four elements, the least share of the first two. */
    float minMiddleShare;

    /** Takes the finder's first element, and 1 or -1 for the way to its others. */
    bool fits(const Elements& elements, int wideEnd, int step = 1) const
    {
        const int middle = elements[wideEnd + step] + elements[wideEnd + 2 * step];
        const int narrow = elements[wideEnd + 3 * step] + elements[wideEnd + 4 * step];
        return narrowOverWide.admit(narrow, elements[wideEnd] + middle) &&
               static_cast<float>(middle) >= minMiddleShare * static_cast<float>(middle + narrow);
    }
};

/** The modules of a finder's first two elements, which settle the third. */
using FinderPattern = std::pair<int, int>;

/** What may stand on one side of a finder. */
struct PairSide {
    CharacterSet set;
    /** The character's width over that of the finder's first four elements. */
    Limits overFinder;
};

struct PairFormat {
    /** By value. */
    std::span<const FinderPattern> finders;
    PairSide atWideEnd;
    PairSide atNarrowEnd;
};

/** In any unit, with the finder's wide end first. A character that the pair lacks has widths of 0. */
using PairWidths = std::array<int, kPairElements>;

struct Pair {
    std::optional<Character> atWideEnd;
    std::optional<Character> atNarrowEnd;

    friend bool operator==(const Pair&, const Pair&) = default;
};

Pair decodePair(const PairWidths& widths, const PairFormat& format);

/**
 * The characters of a pair that are as wide, against the finder's first four elements as the line measured them, as
 * their modules make them, give or take half a module each way. The module size changes along a row, but not between
 * a character and the finder beside it; a character that the picture's edge, or a line leaving the row, cut short
 * would otherwise be stretched to its full width by the size measured for it, and read as another.
 */
Pair fittingFinder(Pair pair, const PairWidths& measured, const PairFormat& format);

/** The character that most lines have read in one place of a symbol, and its rival. */
class CharacterVotes {
public:
    void add(const std::optional<Character>& character);
    std::optional<Character> winner() const { return votes_ > 0 ? leader_ : std::nullopt; }

private:
    std::optional<Character> leader_;
    std::optional<Character> rival_;
    int votes_ = 0;
};

} // namespace skaldo::rss
