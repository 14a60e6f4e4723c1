#pragma once

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

namespace skaldo::pdf417 {

/** The codewords of a symbol as far as they have been read, without the row indicators. */
class CodeMatrix {
public:
    static constexpr int kUnread = -1;

    struct Cell {
        int codeword = kUnread;
        float confidence = 0;
    };

    CodeMatrix(int rows, int columns) : columns_(columns), cells_(static_cast<std::size_t>(rows) * columns) {}

    int size() const { return static_cast<int>(cells_.size()); }
    std::span<const Cell> row(int index) const { return std::span(cells_).subspan(index * columns_, columns_); }
    int unreadCount() const { return static_cast<int>(std::ranges::count(cells_, kUnread, &Cell::codeword)); }

    /** A cell keeps its most confident reading. */
    void offer(int row, int column, int codeword, float confidence)
    {
        Cell& cell = cells_[row * columns_ + column];
        if (confidence > cell.confidence)
            cell = {codeword, confidence};
    }

    /** The corrected codewords without the check words. Unread cells count as erasures. */
    std::optional<std::vector<int>> PDF_errorCorrect(int checkCount) const;

private:
    int columns_;
    std::vector<Cell> cells_;
};

} // namespace skaldo::pdf417
