#pragma once

#include "engine/finder/qr_image.h"
#include "engine/qr/pattern.h"

#include <optional>
#include <span>

// An alignment pattern is a dark module inside a light ring inside a dark ring.

namespace skaldo::qr {

/** What to expect of the modules, in pixels. */
struct ModuleShape {
    float size = 0;
    /** From a module to the next in its row, and in its column. */
    TQPointF across;
    TQPointF down;
};

/** The first pattern in the region that two rows confirm, searching the rows from the middle outwards. */
std::optional<QRPattern> findAlign(const QRImage& image, const RectI& region, const ModuleShape& module);

struct FoundAlignment {
    QRPattern pattern;
    int threshold = 0;
};

/** Searches up to so many modules around the expected centre, at each threshold in turn. */
std::optional<FoundAlignment> findAlignmentInRegion(const QRImage& image, const ModuleShape& module, TQPointF expected,
                                                    float reach, std::span<const int> thresholds);

std::optional<float> getAlignModuleSize(const QRImage& image, TQPointF center, TQPointF direction);

} // namespace skaldo::qr
