#pragma once

#include "engine/dotcode/dots.h"
#include "engine/dotcode/span_box.h"

#include <optional>
#include <vector>

namespace skaldo::dotcode {

struct Cell {
    TQPointF center;
    float size = 0;
    Strength strength = Strength::None;
};

/** How far the image position moves from one dot position to the next. */
struct GridSteps {
    /** One column right and one row down. */
    TQPointF down;
    /** One column right and one row up. */
    TQPointF up;

    TQPointF across(PointI cells) const
    {
        return (down * static_cast<float>(cells.x + cells.y) + up * static_cast<float>(cells.x - cells.y)) / 2;
    }
};

/** The rows and columns around the first dot found. Dots stand only on the squares of one colour of a chessboard. */
class DotGrid {
public:
    static constexpr int kSide = 141;
    static constexpr PointI kSeed{kSide / 2, kSide / 2};
    /** Where dots may be set. */
    static constexpr SpanBox kUsable = SpanBox(kSeed).grown(kSide / 2 - 2);

    static constexpr bool isDotPosition(PointI p) { return (p.x + p.y) % 2 == 0; }

    DotGrid() : cells_(std::size_t{kSide} * kSide) {}

    const Cell& operator[](PointI p) const { return cells_[p.y * kSide + p.x]; }
    bool hasDot(PointI p) const { return (*this)[p].strength != Strength::None; }
    bool isStrong(PointI p) const { return (*this)[p].strength == Strength::Strong; }
    /** No dot lies outside it. */
    const SpanBox& occupied() const { return occupied_; }

    void set(PointI p, const Cell& cell);
    void clear();
    void clearOutside(const SpanBox& kept);

    /** A dot of at least this strength on the nearest ring around the position that has one within the area. */
    std::optional<PointI> findClosestValidCell(PointI around, int maxRing, Strength least, const SpanBox& area) const;

private:
    std::vector<Cell> cells_;
    SpanBox occupied_{kSeed};
};

/** From the longest diagonal of strong dots in each direction; nothing if either is too short. */
std::optional<GridSteps> DCCalculateAverageGridStepsFromScannedMatrix(const DotGrid& grid);

} // namespace skaldo::dotcode
