/*
 * Turns a Data Matrix grid into codewords in two steps: the frame lines around the data regions
 * are dropped, then the joined matrix is walked in diagonals, eight modules to a codeword. The
 * reader marks the modules it has read, and those marks decide which positions of the walk still
 * yield a codeword. A corner shape is read ahead of the diagonal run it belongs to, so that the
 * run skips its modules.
 */
#include "engine/dm/placement.h"

#include <array>

namespace skaldo::dm {
namespace {

struct Cell {
    int row;
    int column;
};

/** The modules of one codeword, most significant bit first. */
using Shape = std::array<Cell, 8>;

/** Relative to its last module. */
constexpr Shape kUtah{{{-2, -2}, {-2, -1}, {-1, -2}, {-1, -1}, {-1, 0}, {0, -2}, {0, -1}, {0, 0}}};

// Negative positions count back from the bottom or the right.
constexpr Shape kCorner1{{{-1, 0}, {-1, 1}, {-1, 2}, {0, -2}, {0, -1}, {1, -1}, {2, -1}, {3, -1}}};
constexpr Shape kCorner2{{{-3, 0}, {-2, 0}, {-1, 0}, {0, -4}, {0, -3}, {0, -2}, {0, -1}, {1, -1}}};
constexpr Shape kCorner3{{{-1, 0}, {-1, -1}, {0, -3}, {0, -2}, {0, -1}, {1, -3}, {1, -2}, {1, -1}}};
constexpr Shape kCorner4{{{-3, 0}, {-2, 0}, {-1, 0}, {0, -2}, {0, -1}, {1, -1}, {2, -1}, {3, -1}}};

class CodewordReader {
public:
    explicit CodewordReader(const BitMatrix& mapping)
        : mapping_(mapping), rows_(mapping.height()), columns_(mapping.width()), used_(columns_, rows_)
    {
        codewords_.reserve(capacity());
    }

    // Moves the codewords out, so a reader serves for one call on a temporary.
    std::vector<std::uint8_t> read() &&
    {
        int row = 4;
        int column = 0;
        while (row < rows_ || column < columns_) {
            if (const Shape* corner = cornerAt(row, column))
                readCorner(*corner);

            // Up and to the right: in an 8 x 8 matrix this reads (4, 0), (2, 2) and (0, 4). The
            // way back then starts outside at (-1, 9) and reads (1, 7) first.
            do {
                readUtah(row, column);
                row -= 2;
                column += 2;
            } while (row >= 0 && column < columns_);
            row += 1;
            column += 3;

            do {
                readUtah(row, column);
                row += 2;
                column -= 2;
            } while (row < rows_ && column >= 0);
            row += 3;
            column += 1;
        }
        // In 12 x 48 the walk leaves no place for the last check word, so error correction has to supply it.
        codewords_.resize(capacity());
        return std::move(codewords_);
    }

private:
    // Rounds down: 10 x 10 modules give 12 codewords and leave 4 modules over.
    std::size_t capacity() const { return mapping_.bytes().size() / kUtah.size(); }

    const Shape* cornerAt(int row, int column) const
    {
        if (row == rows_ && column == 0)
            return &kCorner1;
        // Shares its position with the last case but never its width: 10 columns choose this one,
        // 12 the last, 16 neither.
        if (row == rows_ - 2 && column == 0 && columns_ % 4 != 0)
            return &kCorner2;
        if (row == rows_ + 4 && column == 2 && columns_ % 8 == 0)
            return &kCorner3;
        if (row == rows_ - 2 && column == 0 && columns_ % 8 == 4)
            return &kCorner4;
        return nullptr;
    }

    void readCorner(const Shape& corner)
    {
        int codeword = 0;
        for (const Cell cell : corner)
            codeword = 2 * codeword + readModule((cell.row + rows_) % rows_, (cell.column + columns_) % columns_);
        codewords_.push_back(static_cast<std::uint8_t>(codeword));
    }

    /** Reads nothing where the last module lies outside the matrix or belongs to another codeword. */
    void readUtah(int row, int column)
    {
        // The bounds test has to come first, since the walk regularly passes outside the matrix.
        if (!used_.contains(column, row) || used_.get(column, row))
            return;
        int codeword = 0;
        for (const Cell cell : kUtah)
            codeword = 2 * codeword + readModule(row + cell.row, column + cell.column);
        codewords_.push_back(static_cast<std::uint8_t>(codeword));
    }

    /** A shape that sticks out at the top or the left continues on the opposite side. */
    int readModule(int row, int column)
    {
        // With 10 rows the shift is 4 - 14 % 8 = -2, so (-1, 5) becomes (9, 3); with 8 rows it is
        // 0.
        if (row < 0) {
            row += rows_;
            column += 4 - (rows_ + 4) % 8;
        }
        // Comes second because the shift above can itself make the column negative.
        if (column < 0) {
            column += columns_;
            row += 4 - (columns_ + 4) % 8;
        }
        // A shift can also carry the module past another edge, so it wraps once more.
        if (!used_.contains(column, row)) {
            row = (row + rows_) % rows_;
            column %= columns_;
        }
        used_.set(column, row);
        return mapping_.get(column, row) ? 1 : 0;
    }

    const BitMatrix& mapping_;
    int rows_;
    int columns_;
    // Declared after the sizes, which its construction uses.
    BitMatrix used_;
    std::vector<std::uint8_t> codewords_;
};

} // namespace

BitMatrix extractDataBlock(const BitMatrix& grid, const Version& version)
{
    BitMatrix mapping(version.mappingColumns(), version.mappingRows());
    for (int y = 0; y < mapping.height(); ++y) {
        // Skips the frame lines: with regions of 14 rows, row 13 comes from grid row 14 and row 14
        // from grid row 17.
        const int gridY = y + 2 * (y / version.regionRows) + 1;
        for (int x = 0; x < mapping.width(); ++x)
            mapping.set(x, y, grid.get(x + 2 * (x / version.regionColumns) + 1, gridY));
    }
    return mapping;
}

std::vector<std::uint8_t> readCodewords(const BitMatrix& mapping)
{
    return CodewordReader(mapping).read();
}

} // namespace skaldo::dm
