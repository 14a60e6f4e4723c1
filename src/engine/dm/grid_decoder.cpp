#include "engine/dm/grid_decoder.h"

#include "engine/checks/hash.h"
#include "engine/checks/vin.h"
#include "engine/dm/blocks.h"
#include "engine/dm/placement.h"
#include "engine/dm/search_params.h"
#include "engine/dm/versions.h"

#include <algorithm>

namespace skaldo::dm {
namespace {

constexpr int kMaxBorderDamagePercent = 15;
constexpr std::size_t kMaxTriedGrids = 1000;

bool hasSoundBorder(const BitMatrix& grid)
{
    const int right = grid.width() - 1;
    const int bottom = grid.height() - 1;
    int wrong = 0;
    for (int x = 0; x <= right; ++x)
        wrong += !grid.get(x, bottom) + (grid.get(x, 0) != (x % 2 == 0));
    for (int y = 1; y < bottom; ++y)
        wrong += !grid.get(0, y) + (grid.get(right, y) != (y % 2 == 1));
    return 100 * wrong <= kMaxBorderDamagePercent * 2 * (right + bottom);
}

} // namespace

GridDecoder::GridDecoder(const EngineSettings& settings)
    : checksBorder_(searchParams(settings).checksBorder),
      vinOnly_((settings.DM_flags & kDataMatrixFlagVinOnly) != 0),
      escapes_(settings.DM_USE_ECI_IN_RESULT != 0 ? EciEscapes::Write : EciEscapes::Omit)
{
}

std::optional<Message> GridDecoder::decodeDMGrid(const BitMatrix& grid)
{
    const Version* version = findVersion(grid.width(), grid.height());
    if (!version || (checksBorder_ && !hasSoundBorder(grid)) || DM_hasHash(grid))
        return std::nullopt;

    const auto data = correctBlocks(readCodewords(extractDataBlock(grid, *version)), *version);
    if (!data)
        return std::nullopt;

    auto message = decodeDMCodewords(*data, escapes_);
    if (!message || !vinOnly_)
        return message;

    const auto vinStart = ValidateVIN(message->bytes);
    if (!vinStart)
        return std::nullopt;
    message->bytes = message->bytes.substr(*vinStart, kVinLength);
    return message;
}

bool GridDecoder::DM_hasHash(const BitMatrix& grid)
{
    const std::uint64_t hash = TQHash64(grid.bytes());
    if (std::ranges::find(triedGrids_, hash) != triedGrids_.end())
        return true;
    if (triedGrids_.size() < kMaxTriedGrids)
        triedGrids_.push_back(hash);
    return false;
}

} // namespace skaldo::dm
