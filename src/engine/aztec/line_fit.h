#pragma once

#include "engine/geometry/point.h"

namespace skaldo::aztec {

/** The least-squares line through points whose x is exact. */
class LineFit {
public:
    void add(float x, float y)
    {
        ++count_;
        sum_ += {x, y};
        products_ += TQPointF{x, y} * x;
    }

    int count() const { return count_; }

    /** There are at least two different x. */
    float yAt(float x) const
    {
        const TQPointF mean = sum_ / static_cast<float>(count_);
        const TQPointF spread = products_ - mean * sum_.x;
        return mean.y + (x - mean.x) * spread.y / spread.x;
    }

private:
    int count_ = 0;
    TQPointF sum_;
    TQPointF products_;
};

} // namespace skaldo::aztec
