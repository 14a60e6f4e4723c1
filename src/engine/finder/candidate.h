#pragma once

#include "engine/geometry/quad.h"

#include <cstddef>

namespace skaldo {

enum class TQFinderKind {
    RoundBullseye = 1,   /**< MaxiCode */
    QRFinder = 2,        /**< QR and Micro QR */
    SquareBullseye = 4,  /**< full-range Aztec: eleven runs across */
    CompactBullseye = 8, /**< compact Aztec: seven runs across */
};

/** A verified finder pattern, in pixels of the working image. What its kind does not use is zero. */
struct TQFinderCandidate {
    TQFinderKind kind = TQFinderKind::QRFinder;
    TQPointF center;
    /** The mean distance from the centre to the outer edge. */
    float size = 0;
    /** A decoder that reads a symbol from the candidate clears this, so that nobody tries it again. */
    bool available = true;

    /** Of a QR finder: false when it is printed light on dark. */
    bool darkCenter = false;
    /** Of a QR finder. */
    float moduleSize = 0;
    /** Of a square or compact bull's-eye: the corners of its outermost run, clockwise. */
    Quad corners{};
};

/** Three QR finders that may belong to one symbol, as indices into the list of candidates. */
struct FinderTriplet {
    std::size_t corner = 0;
    std::size_t first = 0;
    std::size_t second = 0;

    friend bool operator==(const FinderTriplet&, const FinderTriplet&) = default;
};

} // namespace skaldo
