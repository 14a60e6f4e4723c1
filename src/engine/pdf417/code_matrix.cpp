/*
 * Turns the grid of read cells into the message codewords, passing the unread ones to the
 * Reed-Solomon step as erasures.
 */
#include "engine/pdf417/code_matrix.h"

#include "engine/rs/reed_solomon.h"

namespace skaldo::pdf417 {

std::optional<std::vector<int>> CodeMatrix::PDF_errorCorrect(int checkCount) const
{
    if (size() <= checkCount || unreadCount() >= checkCount)
        return std::nullopt;

    // An unread cell stays 0 here; its index in the erasures, not that value, marks it as unknown.
    std::vector<int> block(cells_.size());
    std::vector<int> erasures;
    for (int i = 0; i < size(); ++i) {
        if (cells_[i].codeword == kUnread)
            erasures.push_back(i);
        else
            block[i] = cells_[i].codeword;
    }
    if (!correctErrors({kGF929, checkCount}, block, leavesPrimeMargin, erasures))
        return std::nullopt;

    block.resize(size() - checkCount);
    return block;
}

} // namespace skaldo::pdf417
