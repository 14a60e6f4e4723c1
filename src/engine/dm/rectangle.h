#pragma once

#include "engine/dm/binary_view.h"
#include "engine/geometry/quad.h"

#include <array>
#include <limits>
#include <optional>
#include <vector>

// A box grows from a seed, `step` pixels at a time, until its sides run through background only. The answer is the
// dark pixel nearest each of its corners, clockwise; nothing when the box meets nothing or runs out of the image.

namespace skaldo::dm {

struct BoxSearch {
    std::optional<Quad> points;
    /**
     * The box could not start, or a side ran out of the image or out of its reach in the first pass. Every line that
     * is dark stays dark where more pixels count as dark, so in such a view each side of the first pass gets at least
     * as far, along lines at least as long, and the same box fails there too.
     */
    bool escapes = false;
    /**
     * The box that starts at the usual distance around its seed ran out in its first pass. It does so again where more
     * pixels count as dark, and there only a box that starts nearer the seed is worth growing.
     */
    bool usualStartEscapes = false;
};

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
    /** Whether there is a box whose cut waits to be found out. */
    bool hasPutOff() const { return !putOff_.empty(); }
    /** Finds out whether the boxes put off were cut short, and then whether any box was. */
    bool settle();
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
    std::vector<Line> lines_;
    /** A box asks along the same line step after step. */
    std::size_t lastLine_ = 0;
};

/** Pixels between seeds, at the effort level that spaces them furthest. */
constexpr int kWidestSeedSpacing = 72;

/**
 * An upright box. A thorough search moves it pixel by pixel and across narrow gaps. Where the box from the usual start
 * runs out, or is known to, one starts again close around the seed, for a symbol too small to hold a seed further
 * inside it than that start: so it needs to know how far apart the seeds lie, and whether it is in a small picture.
 */
BoxSearch detectRectangleVFromPoint(const BinaryView& image, PointI seed, int step, bool thorough, SeedReach& reach,
                                    bool usualStartEscapes = false, int seedSpacing = kWidestSeedSpacing,
                                    bool inSmallPicture = false);

/** A box turned clockwise by the angle. */
BoxSearch detectRectangleAngled(const BinaryView& image, PointI seed, int step, float radians, SeedReach& reach);

/** With a reach of its own, for a line at any angle. */
BoxSearch detectRectangleVFromPoint(const BinaryView& image, PointI seed, int step, bool thorough);
BoxSearch detectRectangleAngled(const BinaryView& image, PointI seed, int step, float radians);

} // namespace skaldo::dm
