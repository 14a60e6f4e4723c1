#pragma once

#include "engine/finder/bullseye.h"
#include "engine/maxicode/message.h"

#include <optional>
#include <vector>

namespace skaldo::maxicode {

struct DecodedSymbol {
    Message message;
    /** The middles of the four corner modules, from the symbol's own top left. */
    Quad outline{};
};

/** A lattice that the orientation patterns placed around a bull's-eye, and that gave no message. */
struct UnreadLattice {
    int threshold;
    /** Where it put the modules from which it was placed. */
    Quad orientationModules;
    float moduleSize;
};

/**
 * Reads the symbol around a bull's-eye. The more effort, the more the bull's-eye may be out of scale. Adds each lattice
 * that gives no message to those unread.
 */
std::optional<DecodedSymbol> detectMAXICODE(const BullseyeImage& image, const Bullseye& eye, int effortLevel,
                                            std::vector<UnreadLattice>& unread);

/**
 * Reads an unread lattice again, moved onto the middles of the modules. It is placed from four modules six modules from
 * the centre, so at the corners an error in them is more than twice as large, and in a symbol of a few pixels a module
 * a fraction of a pixel is much of a module.
 */
std::optional<DecodedSymbol> readFittedLattice(const BullseyeImage& image, const UnreadLattice& lattice);

/** The middle of the dark dot at a point. Nothing when the point is light, or the dot is maxExtent pixels across. */
std::optional<TQPointF> MC_locateDot(const BullseyeImage& image, TQPointF start, float maxExtent);

} // namespace skaldo::maxicode
