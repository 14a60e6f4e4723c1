#include "engine/dm/blocks.h"

#include "engine/rs/reed_solomon.h"

namespace skaldo::dm {
namespace {

/**
 * Codewords are dealt to the blocks in turn, first the data and then the check words, from the given block on. No check
 * words are held in reserve: a correction may use them all.
 */
std::optional<std::vector<std::uint8_t>> correctAsDealt(std::span<const std::uint8_t> codewords, const Version& version,
                                                        int firstCheckBlock)
{
    const ReedSolomonCode code{kGF256, version.checkCodewordsPerBlock};
    std::vector<std::uint8_t> data(version.dataCodewords);
    std::vector<int> block;
    block.reserve(kGF256.order());

    for (int index = 0; index < version.blocks; ++index) {
        const int firstCheck = version.dataCodewords + (index - firstCheckBlock + version.blocks) % version.blocks;
        block.clear();
        for (int at = index; at < version.dataCodewords; at += version.blocks)
            block.push_back(codewords[at]);
        for (int at = firstCheck; at < version.codewords(); at += version.blocks)
            block.push_back(codewords[at]);

        if (!correctErrors(code, block))
            return std::nullopt;
        for (int at = index; at < version.dataCodewords; at += version.blocks)
            data[at] = static_cast<std::uint8_t>(block[at / version.blocks]);
    }
    return data;
}

} // namespace

std::optional<std::vector<std::uint8_t>> correctBlocks(std::span<const std::uint8_t> codewords, const Version& version)
{
    // Only in 144 x 144 does the data end in the middle of a round. Some encoders deal on from there, others start
    // anew.
    const int nextBlock = version.dataCodewords % version.blocks;
    auto data = correctAsDealt(codewords, version, nextBlock);
    if (!data && nextBlock != 0)
        data = correctAsDealt(codewords, version, 0);
    return data;
}

} // namespace skaldo::dm
