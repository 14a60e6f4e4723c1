#pragma once

#include "engine/geometry/point.h"
#include "engine/image/gray_image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <vector>

namespace skaldo::dm {

/**
 * How far from its seed a box may grow, each way. A straight line meets each of the 145 lines between the columns of
 * the largest symbol, and each of the 145 between its rows, at most once, in perspective too; so from a seed inside a
 * symbol the grey level along a line swings between dark and light no more often than that before the symbol ends.
 * Where the line from the seed has swung more often, a box would cover texture, not a symbol, and it stops there. The
 * grey levels are the image's own, so the limits are the same at every threshold and in both polarities, and one
 * seed's boxes share them.
 */
class SeedReach {
public:
    /** Swings along a line across the largest symbol at any angle. */
    static constexpr int kAnyAngle = 2 * 145;
    /**
     * Swings along a line that the texture has turned to within 2.5 degrees of the rows or the columns of the largest
     * symbol: 145 + 145 tan 2.5. Perspective turns the other family of modules by up to 20 degrees more, and a line
     * then meets up to 60 more boundaries, but between data modules, where only about half of them change colour.
     */
    static constexpr int kAlongModules = 152;

    /** No side stands further than the most pixels from the seed, whatever the line's swings. */
    SeedReach(const GrayView& image, PointI seed, int maxSwings,
              float maxDistance = std::numeric_limits<float>::infinity())
        : image_(image), seed_(seed), maxSwings_(maxSwings), maxDistance_(maxDistance)
    {
    }

    /** Whether a side may stand this many pixels from the seed, the way the unit vector points. */
    bool allows(TQPointF direction, float distance)
    {
        const bool allowed = swingsAllow(direction, distance);
        if (allowed && distance > maxDistance_) {
            cutShort_ = true;
            return false;
        }
        return allowed;
    }

    /** Whether the line from the seed the way the unit vector points swings seldom enough over this many pixels. */
    bool swingsAllow(TQPointF direction, float distance)
    {
        // A line swings at most once a pixel.
        return distance <= static_cast<float>(maxSwings_) || allowsFar(direction, distance);
    }

    /** No side stands further than this from the seed. */
    float maxDistance() const { return maxDistance_; }
    /** Nearer than this, the swings allow a side whatever the line. */
    int maxSwings() const { return maxSwings_; }
    /** How far the line from the seed the way the unit vector points runs inside the image, in pixels. */
    float toEdge(TQPointF direction) const;

    /** Whether the most pixels stopped a side that the swings would have let go further. */
    bool wasCutShort() const { return cutShort_; }
    /** Taken as having cut a side short, as where another seed's box was: no line need be walked to find it out. */
    void markCutShort() { cutShort_ = true; }

    /** How far a side asked to stand, the way the unit vector points. */
    struct Ask {
        TQPointF direction;
        float distance = 0;
    };
    /**
     * The most pixels stopped a box, which was cut short if the swings allow every one of its sides as far as it
     * asked. Walking the lines to find out costs as much as growing the box did, and the answer matters only once a
     * grid is sampled, so it waits till then.
     */
    void putOffCutShort(const std::array<Ask, 4>& asks);
    /** What boxes asked of a reach, to be asked again of the reach of the same seed in another search. */
    struct Asked {
        /** A box was found cut short, or the reach was known to be before they asked. */
        bool cutShort = false;
        std::vector<std::array<Ask, 4>> putOff;
    };
    /** Keeps what the boxes ask from now on, until the record is ended by a null pointer. */
    void record(Asked* asked) { recording_ = asked; }
    /** Asks what another reach of the same seed and distance was asked, as its boxes, grown here, would. */
    void askAgain(const Asked& asked);
    /** Whether there is a box whose cut waits to be found out. */
    bool hasPutOff() const { return !putOff_.empty(); }
    /** Finds out whether the boxes put off were cut short, and then whether any box was. */
    bool settle();
    /** Whether a box could still be found cut short: not once one was, nor where the most pixels are unbounded. */
    bool canStillBeCutShort() { return !settle() && std::isfinite(maxDistance_); }
    /** The lines walked so far, which are walked again where they are needed. */
    void forgetLines()
    {
        lines_.clear();
        lines_.shrink_to_fit();
        lastLine_ = 0;
    }

private:
    /** Counts the swings of a grey level: changes by at least a margin against the extreme since the last swing. */
    struct Swings {
        int count = 0;
        /** Rising (1), falling (-1) or not yet known (0). */
        int trend = 0;
        int low = 0;
        int high = 0;

        /** Whether it swung. */
        bool add(int grey);
    };

    /** The line from the seed one way, walked as far as a box has needed. */
    struct Line {
        TQPointF direction;
        /** Nearer than this, a side is allowed without walking further. */
        float allowedBelow = 0;
        /** Pixels walked, and where the line has swung once too often. */
        int walked = 0;
        std::optional<int> end;
        bool leftImage = false;
        /** It swings too seldom to end within any picture. */
        bool quiet = false;
        Swings swings;
    };

    bool allowsFar(TQPointF direction, float distance);
    bool allowsAfterWalk(Line& along, float distance);
    Line& line(TQPointF direction);
    /** Walks on up to the distance, unless the line ends, leaves the image or goes quiet before. */
    void walk(Line& line, float distance) const;
    /** Along a row or a column, in whole pixels. */
    void walkUpright(Line& line, int last) const;
    void walkAngled(Line& line, int last) const;
    /**
     * Takes the grey levels of the line's pixels up to the last, or up to the first that `greyAt` finds outside the
     * image (below 0) or that lies at `edge`.
     */
    template <typename GreyAt>
    void walkUpTo(Line& line, int last, int edge, GreyAt greyAt) const;
    /** Half a pixel across each way from the centre; below 0 outside the image. */
    static int greyBeside(const GrayView& image, TQPointF centre, TQPointF across);

    GrayView image_;
    PointI seed_;
    int maxSwings_;
    float maxDistance_;
    bool cutShort_ = false;
    std::vector<std::array<Ask, 4>> putOff_;
    Asked* recording_ = nullptr;
    std::vector<Line> lines_;
    /** A box asks along the same line step after step. */
    std::size_t lastLine_ = 0;
};

inline float SeedReach::toEdge(TQPointF direction) const
{
    const auto along = [](int from, float forward, int size) {
        const auto room = static_cast<float>(forward > 0 ? size - 1 - from : from);
        return forward == 0 ? std::numeric_limits<float>::infinity() : room / std::abs(forward);
    };
    return std::min(along(seed_.x, direction.x, image_.width()), along(seed_.y, direction.y, image_.height()));
}

} // namespace skaldo::dm
