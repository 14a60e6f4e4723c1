#pragma once

#include "engine/finder/qr_image.h"
#include "engine/geometry/perspective.h"
#include "engine/qr/pattern.h"
#include "engine/qr/version.h"

#include <optional>
#include <span>
#include <vector>

namespace skaldo::qr {

/**
 * The places at which a version has alignment patterns, and the patterns found there. A slot is a column and a row of
 * that lattice. Three of its corners lie on the finders.
 */
class AlignmentGrid {
public:
    explicit AlignmentGrid(Version version)
        : centers_(version.alignmentCenters()), patterns_(centers_.size() * centers_.size())
    {
    }

    /** Slots across; 0 for version 1. */
    int size() const { return static_cast<int>(centers_.size()); }
    bool contains(PointI slot) const { return RectI{0, 0, size(), size()}.contains(slot); }
    bool isOnFinder(PointI slot) const
    {
        return std::min(slot.x, slot.y) == 0 && (slot.x + slot.y) % (size() - 1) == 0;
    }

    /** The column or row of modules on which the slots with this index lie. */
    int line(int index) const { return centers_[index]; }
    TQPointF gridPoint(PointI slot) const { return moduleCenter(line(slot.x), line(slot.y)); }

    std::optional<QRPattern>& operator[](PointI slot) { return patterns_[slot.y * size() + slot.x]; }
    const std::optional<QRPattern>& operator[](PointI slot) const { return patterns_[slot.y * size() + slot.x]; }

    /** The pattern in the corner without a finder. */
    std::optional<QRPattern> bottomRight() const { return patterns_.empty() ? std::nullopt : patterns_.back(); }

    /** The centres of the patterns that were found, column after column, without the finders. */
    std::vector<TQPointF> foundCenters() const;

private:
    std::vector<int> centers_;
    std::vector<std::optional<QRPattern>> patterns_;
};

/** The finder on which a corner slot lies. */
inline const QRPattern& finderAt(const Finders& finders, PointI slot)
{
    if (slot.x > 0)
        return finders.topRight;
    return slot.y > 0 ? finders.bottomLeft : finders.topLeft;
}

/** From grid to image. Without the bottom right alignment pattern, the symbol is taken for a parallelogram. */
TQPerspectiveTransform createTransform(const Finders& finders, const std::optional<QRPattern>& bottomRight,
                                       int dimension);

/** From grid to image, with the perspective that the finders' module sizes imply. */
TQPerspectiveTransform createForeshortenedTransform(const Finders& finders, int dimension);

/** Searches for each pattern where those found before it, or else the finders, predict it. */
AlignmentGrid findAlignmentPatterns(const QRImage& image, const Finders& finders, Version version,
                                    std::span<const int> thresholds);

/** The slots at the corners of a rectangle with four found patterns, as close around a cell as there is one. */
std::optional<RectI> findClosestRect(const AlignmentGrid& grid, PointI cell);

/** The found slot one step along the row, or else the one diagonally beyond it. */
std::optional<PointI> findNextAlign(const AlignmentGrid& grid, PointI slot, PointI step);

} // namespace skaldo::qr
