#pragma once

#include "engine/finder/qr_image.h"
#include "engine/qr/pattern.h"

#include <optional>
#include <span>

// An alignment pattern is recognised by its middle: a dark module with light ones all around it.

namespace skaldo::qr {

/** The first pattern in the region that two rows confirm, searching the rows from the middle outwards. */
std::optional<QRPattern> findAlign(const QRImage& image, const RectI& region, float moduleSize);

struct FoundAlignment {
    QRPattern pattern;
    int threshold = 0;
};

/** Searches up to so many modules around the expected centre, at each threshold in turn. */
std::optional<FoundAlignment> findAlignmentInRegion(const QRImage& image, float moduleSize, TQPointF expected,
                                                    float reach, std::span<const int> thresholds);

std::optional<float> getAlignModuleSize(const QRImage& image, TQPointF center, TQPointF direction);

} // namespace skaldo::qr
