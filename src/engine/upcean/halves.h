#pragma once

#include "engine/oned/line_samples.h"
#include "engine/upcean/text.h"

#include <vector>

namespace skaldo::upcean {

enum class Side { Left, Right };

/** Half an EAN-13, UPC-A or EAN-8 symbol, with the centre guard, as one line read it. */
struct Half {
    Side side;
    Digits digits;
    /**
     * The modules of the first two elements of the last digit before the centre guard, and of the first digit after
     * it. Either half sees one of these from across the guard, and both must agree.
     */
    std::array<int, 4> seam;
    int elements;
    Segment extent;
    Segment line;
    /**
     * Whether its widths lie nearer to its digits than to others', evened as its line evens them. Only then does a line
     * right beside its own count as reading it again: such a line finds much the same widths, and misreads them alike.
     * Otherwise another line counts only where it passes apart and the widths that it found bear its digits out: blur
     * can lead lines that cross the bars far apart to the same misreading.
     */
    bool isBorneOut = true;
};

/** A symbol made of two halves. */
struct Joined {
    Text text;
    const Half* left;
    const Half* right;
};

/** The halves of a scan. A symbol that no line crosses from end to end can still be read from two of them. */
class HalfStore {
public:
    HalfStore() { halves_.reserve(kCapacity); }

    /** Stores a half, and gives the symbols that it makes with earlier ones. They point into the store. */
    std::vector<Joined> UPC_newHalf(const Half& half, std::uint32_t subcodes);

    /**
     * Whether at least as many lines read the same place otherwise, counting only readings whose widths bear their
     * digits out where there are any. A misread half can pass the check digit with the other half, and a symbol held by
     * it is then no better than a guess.
     */
    bool isOutvoted(const Half& half) const;

    /**
     * Whether a half with modules no wider than `module`, the UPC-E's, lies over some of the bars between the two
     * points and reaches beyond them: a UPC-E read there is part of a longer symbol. A half read from the bars of a
     * UPC-E symbol alone lies within them, unless a line that slants across them takes its add-on or the print beside
     * it for more bars; its modules are then wider than the UPC-E's. A longer symbol's half has the modules of the
     * UPC-E found in its bars along the same line, and narrower ones than a line that slants across them from bottom to
     * top.
     */
    bool isAnyOver(const Segment& extent, float overlap, float module) const;

    /**
     * Whether a half of a longer layout, with the same digits next to the centre guard, lies over some of this half's
     * bars and reaches beyond them: the bars of a UPC-A symbol hold the halves of an EAN-8 symbol, between spaces that
     * pass for its quiet zones.
     */
    bool isLongerOver(const Half& half, float overlap) const;

    void clear()
    {
        halves_.clear();
        tally_.clear();
    }

private:
    static constexpr std::size_t kCapacity = 100;
    static constexpr std::size_t kTallyCapacity = 1000;

    /**
     * Which other lines count as reading a half again: any, or, unless its widths bear it out, only one that passes a
     * pixel or more from its own and whose widths bear out the same digits.
     */
    enum class Lines { Any, Independent };

    bool isCorroborated(const Half& half, Lines lines) const;

    std::vector<Half> halves_;
    /** Halves that came when the store was full, kept only to weigh the stored ones. */
    std::vector<Half> tally_;
};

} // namespace skaldo::upcean
