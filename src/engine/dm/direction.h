#pragma once

#include "engine/image/sobel.h"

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

} // namespace skaldo::dm
