#pragma once

#include "engine/geometry/rect.h"
#include "engine/image/gray_image.h"

#include <algorithm>
#include <span>
#include <vector>

namespace skaldo {

struct Segment {
    TQPointF start;
    TQPointF end;

    float length() const { return distanceF(start, end); }
    TQPointF middle() const { return midpoint(start, end); }

    friend constexpr bool operator==(const Segment&, const Segment&) = default;
};

/**
 * A pixel's value lies at its whole coordinates, and the pixel reaches this far to either side of them. Lines run as
 * far as the pixels reach, so that a margin at the picture's edge is measured in full.
 */
constexpr float kPixelReach = 0.5f;

/** Whether the point lies on one of the picture's pixels. */
inline bool isOnPicture(const GrayView& image, TQPointF p)
{
    return p.x >= -kPixelReach && p.y >= -kPixelReach && p.x <= static_cast<float>(image.width()) - kPixelReach &&
           p.y <= static_cast<float>(image.height()) - kPixelReach;
}

/** The nearest point on the picture. */
inline TQPointF ontoPicture(const GrayView& image, TQPointF p)
{
    return {std::clamp(p.x, -kPixelReach, static_cast<float>(image.width()) - kPixelReach),
            std::clamp(p.y, -kPixelReach, static_cast<float>(image.height()) - kPixelReach)};
}

/**
 * The grey that a line samples at a point on the picture: between the pixels' values, and within the outermost pixels'
 * reach, their values as they are.
 */
float greyOnPicture(const GrayView& image, TQPointF p);

/** The part of an image that lines are sampled in. */
struct ScanArea {
    GrayView image;
    /** In pixels. */
    TQRectF rect;
};

/** The grey values along a line. One object serves any number of lines, and stops allocating after the longest. */
class LineSamples {
public:
    /**
     * Samples the part of the line that lies in the area, every `step` pixels (a quarter at least), and stretches the
     * values to 0..255. False when that part is too short, too long or too flat. A line in step with the edge, laid
     * across the picture from beyond it, samples in step with the edge's pixels; one that is not, as the chords of a
     * location search, from the first sample on the picture on.
     */
    bool ONED_extractLine(const ScanArea& area, const Segment& line, float step, int smoothing = 0,
                          bool inStepWithEdge = false);

    /** The same, but the values stay grey levels and the line may be flat. */
    bool ONED_extractLineNoAWB(const ScanArea& area, const Segment& line, float step);

    /**
     * Derives the values afresh from what ONED_extractLine sampled. A positive smoothing averages each sample with the
     * two at that distance; a negative one shifts them all by one place.
     */
    void smooth(int smoothing);

    /** Whether two smoothings derive the same values: every negative one shifts them by one place. */
    static bool smoothsAlike(int one, int other) { return one == other || (one < 0 && other < 0); }

    std::span<const float> values() const { return values_; }
    int count() const { return static_cast<int>(values_.size()); }
    /** Pixels from one sample to the next. */
    float step() const { return step_; }
    /** Where the sample with this index lies in the image. */
    TQPointF pointAt(float index) const { return origin_ + displacement_ * index; }

    /** Whether the values turn from rising to falling or back often enough, the two ends counting as turns. */
    bool hasSwings(int wanted) const;

private:
    /** Samples as ONED_extractLineNoAWB does, in step with the picture's pixels where the line comes onto it. */
    bool sample(const ScanArea& area, const Segment& line, float step, bool inStepWithEdge);

    std::vector<float> stretched_;
    std::vector<float> values_;
    TQPointF origin_;
    TQPointF displacement_;
    float step_ = 1;
};

} // namespace skaldo
