#pragma once

#include "engine/finder/qr_image.h"
#include "engine/qr/finder_selection.h"

#include <optional>
#include <vector>

// A search for the finders of one QR symbol that needs no pre-pass.

namespace skaldo::qr {

struct RowScanOptions {
    /** Until the first finder is found. */
    int rowStep = 8;
    /** Searches only the middle half of the rows and columns. */
    bool centric = false;
    /** Ends the search at three finders of one size. Micro QR, with its single finders, has no use for that. */
    bool stopAtThree = true;
};

std::vector<SightedFinder> findPossibleFinders(const QRImage& image, const RowScanOptions& options);

std::optional<Finders> findFinders(const QRImage& image, const RowScanOptions& options);

/** The module size of the finders, measured along the lines between them. */
float calculateModuleSize(const QRImage& image, const Finders& finders);

} // namespace skaldo::qr
