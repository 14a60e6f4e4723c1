#pragma once

#include <optional>
#include <span>

namespace skaldo::dotcode {

/** In place of a codeword whose dots match no pattern. */
constexpr int kUnreadable = -1;

/** Positions that were wrong or unreadable. */
struct Corrections {
    int total = 0;
    int inBestBlock = 0;
};

/** How many of a symbol's codewords, the mask value counted among them, are check words. */
constexpr int checkWordCount(int codewords)
{
    return codewords / 3 + 2;
}

/** Corrects the mask value, the data and the check words in place; on failure, perhaps some of them. */
std::optional<Corrections> DC_errorCorrect(std::span<int> codewords);

} // namespace skaldo::dotcode
