#include "engine/dotcode/blocks.h"

#include "engine/rs/reed_solomon.h"

#include <algorithm>
#include <vector>

namespace skaldo::dotcode {
namespace {

/**
 * An encoder may light all six corner dots, which spoils the last codeword of a flawless symbol. Even the smallest
 * symbols may fill it in, as long as two check words are left.
 */
bool allowsLitCorners(const Damage& damage, int checkCount)
{
    constexpr int kSpareCheckWords = 2;
    return leavesPrimeMargin(damage, checkCount) || damage.checkWordsUsed() + kSpareCheckWords <= checkCount;
}

} // namespace

std::optional<Corrections> DC_errorCorrect(std::span<int> codewords)
{
    if (codewords.empty())
        return std::nullopt;

    const int count = static_cast<int>(codewords.size());
    const int blocks = (count + kGF113.order() - 1) / kGF113.order();
    Corrections corrections{.inBestBlock = count};
    std::vector<int> block;
    std::vector<int> erasures;

    for (int index = 0; index < blocks; ++index) {
        block.clear();
        erasures.clear();
        for (int at = index; at < count; at += blocks) {
            if (codewords[at] == kUnreadable)
                erasures.push_back(static_cast<int>(block.size()));
            block.push_back(std::max(codewords[at], 0));
        }

        // One check word goes unused, so it does not matter which blocks the encoder gave the odd ones to.
        const int checkCount = (checkWordCount(count) + blocks - 1 - index) / blocks - 1;
        if (std::ssize(erasures) >= checkCount)
            return std::nullopt;
        const bool onlyLastErased = erasures.size() == 1 && erasures[0] == std::ssize(block) - 1;
        const auto damage =
            correctErrors({kGF113, checkCount}, block, onlyLastErased ? allowsLitCorners : leavesPrimeMargin, erasures);
        if (!damage)
            return std::nullopt;

        corrections.total += damage->positions();
        corrections.inBestBlock = std::min(corrections.inBestBlock, damage->positions());
        for (int at = index; at < count; at += blocks)
            codewords[at] = block[at / blocks];
    }
    return corrections;
}

} // namespace skaldo::dotcode
