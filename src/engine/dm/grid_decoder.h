#pragma once

#include "engine/bits/bit_matrix.h"
#include "engine/dm/message.h"
#include "engine/dm/versions.h"
#include "engine/settings.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace skaldo::dm {

/** Decodes the sampled grids of one scan. Many of them are alike, so it remembers those that failed. */
class GridDecoder {
public:
    explicit GridDecoder(const EngineSettings& settings);

    /** The grid has its finder on the left and at the bottom. Nothing also for a grid that has failed before. */
    std::optional<Message> decodeDMGrid(const BitMatrix& grid);

private:
    bool DM_hasHash(std::uint64_t hash) const;
    std::optional<Message> decodeModules(const BitMatrix& grid, const Version& version) const;

    bool checksBorder_;
    bool vinOnly_;
    EciEscapes escapes_;
    /** Only failures: equal labels side by side give equal grids, and each of them is to be read. */
    std::vector<std::uint64_t> failedGrids_;
};

} // namespace skaldo::dm
