#pragma once

#include "engine/dm/candidates.h"
#include "engine/dm/grid_decoder.h"
#include "engine/dm/search_params.h"

#include <optional>

namespace skaldo::dm {

struct DecodedSymbol {
    Message message;
    int columns = 0;
    int rows = 0;
    /** The columns then lie along the right edge of the outline, not along its top. */
    bool mirrored = false;
};

/** Reads the candidate's grid at one threshold after another and in several ways, until one of the grids decodes. */
std::optional<DecodedSymbol> DM_sampleAndDecode(const GrayView& image, const DMCandidate& candidate,
                                                const DMSearchParams& params, GridDecoder& decoder);

} // namespace skaldo::dm
