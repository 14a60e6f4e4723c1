#pragma once

#include "engine/bits/bit_matrix.h"
#include "engine/dm/message.h"
#include "engine/settings.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace skaldo::dm {

/** Decodes the sampled grids of one scan. Many of them are alike, so it tries each only once. */
class GridDecoder {
public:
    explicit GridDecoder(const EngineSettings& settings);

    /** The grid has its finder on the left and at the bottom. Nothing also for a grid that was tried before. */
    std::optional<Message> decodeDMGrid(const BitMatrix& grid);

private:
    /** Remembers the grid when it is new. */
    bool DM_hasHash(const BitMatrix& grid);

    bool checksBorder_;
    bool vinOnly_;
    EciEscapes escapes_;
    std::vector<std::uint64_t> triedGrids_;
};

} // namespace skaldo::dm
