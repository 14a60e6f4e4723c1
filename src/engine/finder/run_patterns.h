#pragma once

#include "engine/image/gray_image.h"

#include <optional>
#include <span>

// The cheap tests of the finder search, along one row or column. A pixel is light when it is above the threshold.

namespace skaldo {

/** A set of the patterns below. */
using RunPatterns = unsigned;

constexpr RunPatterns kNineRuns = 1;   /**< eight equal runs around a centre of up to 2.5 times their width */
constexpr RunPatterns kFinderRuns = 2; /**< 1:1:3:1:1 */
constexpr RunPatterns kElevenRuns = 4; /**< all equal */
constexpr RunPatterns kSevenRuns = 8;  /**< all equal */
constexpr RunPatterns kRingPatterns = kElevenRuns | kNineRuns | kSevenRuns;

struct RunMatch {
    RunPatterns patterns = 0;
    float moduleSize = 0;
};

/** Which of the wanted patterns the runs around the centre one show, in either colour. */
RunMatch TQB_finderBufferQuickCheckNew(std::span<const int> runs, int center, RunPatterns wanted);

struct ColumnMatch {
    RunPatterns patterns = 0;
    /** The middle of the centre run. */
    float y = 0;
};

/** Which of the patterns that a row shows around a pixel its column shows too, at a similar size. */
ColumnMatch TQB_confirmVerticalBufferNew(const GrayView& image, PointI hit, RunMatch row, int threshold);

/** The middle of the patch of one colour around a point; nothing when the patch reaches as far as the radius. */
std::optional<TQPointF> TQB_findBetterCenter(const GrayView& image, TQPointF start, int radius, int threshold);

} // namespace skaldo
