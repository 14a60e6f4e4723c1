#pragma once

#include "engine/finder/bullseye.h"
#include "engine/maxicode/message.h"

#include <optional>

namespace skaldo::maxicode {

struct DecodedSymbol {
    Message message;
    /** The middles of the four corner modules, from the symbol's own top left. */
    Quad outline{};
};

/** Reads the symbol around a bull's-eye. The more effort, the more the bull's-eye may be out of scale. */
std::optional<DecodedSymbol> detectMAXICODE(const BullseyeImage& image, const Bullseye& eye, int effortLevel);

/** The middle of the dark dot at a point. Nothing when the point is light, or the dot is maxExtent pixels across. */
std::optional<TQPointF> MC_locateDot(const BullseyeImage& image, TQPointF start, float maxExtent);

} // namespace skaldo::maxicode
