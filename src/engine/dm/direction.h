#pragma once

#include "engine/image/sobel.h"

#include <optional>
#include <vector>

namespace skaldo::dm {

/** How the edges run in a window of the image. Directions are in degrees, as the gradients' are. */
struct DMDirectionEstimate {
    /** Strong edges in two perpendicular directions: the texture of a grid. */
    bool found = false;
    /** Edges in one direction only. */
    bool single = false;
    /** A multiple of 5, from 0 to 85. */
    int mainDirection = 0;
    int orthogonalDirection = 0;
    /** The strength of the edges for the window's area. */
    float density = 0;
};

/** Of the square of cells that starts at the given one. */
DMDirectionEstimate DM_getSobelDirection(SobelCells& sobel, PointI firstCell, int windowCells);

/**
 * The directions in the seed windows of one image, each worked out once: the searches of the images filtered from it,
 * and a search started again with a wider reach, look at the same windows.
 */
class SeedDirections {
public:
    /** Windows of this many cells on a side. */
    SeedDirections(SobelCells& sobel, int windowCells);

    const SobelCells& cells() const { return sobel_; }
    int windowCells() const { return windowCells_; }

    /** Of the window that starts at the given cell. */
    const DMDirectionEstimate& at(PointI firstCell);

private:
    SobelCells& sobel_;
    int windowCells_;
    /** By cell, row after row. */
    std::vector<std::optional<DMDirectionEstimate>> estimates_;
};

} // namespace skaldo::dm
