/*
 * Turns a sampled grid into a message, with the cheap tests first: a known symbol size, a
 * plausible border, and a hash not among the earlier failures. Only then are the codewords read,
 * corrected and decoded, and a failure at that stage is remembered.
 */
#include "engine/dm/grid_decoder.h"

#include "engine/checks/hash.h"
#include "engine/checks/vin.h"
#include "engine/dm/blocks.h"
#include "engine/dm/placement.h"
#include "engine/dm/search_params.h"

#include <algorithm>

namespace skaldo::dm {
namespace {

constexpr int kMaxBorderDamagePercent = 15;
constexpr std::size_t kMaxFailedGrids = 1000;

bool hasSoundBorder(const BitMatrix& grid)
{
    const int right = grid.width() - 1;
    const int bottom = grid.height() - 1;
    int wrong = 0;
    for (int x = 0; x <= right; ++x)
        wrong += !grid.get(x, bottom) + (grid.get(x, 0) != (x % 2 == 0));
    for (int y = 1; y < bottom; ++y)
        wrong += !grid.get(0, y) + (grid.get(right, y) != (y % 2 == 1));
    // The loops visit 2 * (right + bottom) modules, each once, because the second skips both
    // corner rows. A 10 by 10 grid has 36, so 5 wrong ones pass and 6 do not.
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
    if (!version || (checksBorder_ && !hasSoundBorder(grid)))
        return std::nullopt;

    const std::uint64_t hash = TQHash64(grid.bytes());
    if (DM_hasHash(hash))
        return std::nullopt;

    auto message = decodeModules(grid, *version);
    // Once the list is full, further failures are simply decoded again when they recur, which
    // bounds both memory and the linear search.
    if (!message && failedGrids_.size() < kMaxFailedGrids)
        failedGrids_.push_back(hash);
    return message;
}

bool GridDecoder::DM_hasHash(std::uint64_t hash) const
{
    return std::ranges::find(failedGrids_, hash) != failedGrids_.end();
}

std::optional<Message> GridDecoder::decodeModules(const BitMatrix& grid, const Version& version) const
{
    const auto data = correctBlocks(readCodewords(extractDataBlock(grid, version)), version);
    if (!data)
        return std::nullopt;

    auto message = decodeDMCodewords(*data, escapes_);
    if (!message || !vinOnly_)
        return message;

    // Tests whether a start was found, not its value: a VIN at offset 0 counts. A refusal here is
    // remembered as a failed grid as well.
    const auto vinStart = ValidateVIN(message->bytes);
    if (!vinStart)
        return std::nullopt;
    message->bytes = message->bytes.substr(*vinStart, kVinLength);
    return message;
}

} // namespace skaldo::dm
