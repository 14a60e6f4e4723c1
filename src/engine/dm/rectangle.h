#pragma once

#include "engine/dm/binary_view.h"
#include "engine/dm/seed_reach.h"
#include "engine/geometry/quad.h"

#include <array>
#include <limits>
#include <optional>
#include <vector>

// A box grows from a seed, `step` pixels at a time, until its sides run through background only. The answer is the
// dark pixel nearest each of its corners, clockwise; nothing when the box meets nothing or runs out of the image.

namespace skaldo::dm {

/** What the views with fewer dark pixels showed of the box that starts at the usual distance around a seed. */
enum class UsualStart {
    Unknown,
    /**
     * It ran out in a later pass than its first, its sides stepping a pixel at a time. Such a side gets at least as far
     * where more pixels count as dark, pass after pass, so there the box runs out again, in the same pass or sooner;
     * only its first pass is worth growing, which tells whether it escapes.
     */
    RunsOut,
    /** It ran out in its first pass. It does so again, and only a box that starts nearer the seed is worth growing. */
    Escapes,
};

struct BoxSearch {
    std::optional<Quad> points;
    /**
     * The box could not start, or a side ran out of the image or out of its reach in the first pass. Every line that
     * is dark stays dark where more pixels count as dark, so in such a view each side of the first pass gets at least
     * as far, along lines at least as long, and the same box fails there too.
     */
    bool escapes = false;
    /** What this view showed of the box from the usual start, or what the views before it did. */
    UsualStart usualStart = UsualStart::Unknown;
};

/**
 * Where each push of the box from the usual start around a seed last met dark, push after push. Stepping a pixel at a
 * time, the same box where more pixels count as dark has each side at least as far out after each push as this one
 * had, along lines at least as long, and meets dark on each line where this one did: it goes on from those lines
 * without testing the ones before them, and comes to the same box.
 */
class UsualTrail {
public:
    /** The trail of the box grown in the view before, with fewer dark pixels. */
    const std::vector<int>& earlier() const { return earlier_; }
    /** The trail of the box growing now, from its start. */
    std::vector<int>& restart()
    {
        current_.clear();
        return current_;
    }
    /** The box grown now is the one that the next view follows. */
    void keep() { earlier_.swap(current_); }

private:
    std::vector<int> earlier_;
    std::vector<int> current_;
};

/** Pixels between seeds, at the effort level that spaces them furthest. */
constexpr int kWidestSeedSpacing = 72;

/**
 * An upright box. A thorough search moves it pixel by pixel and across narrow gaps. Where the box from the usual start
 * runs out, or is known to, one starts again close around the seed, for a symbol too small to hold a seed further
 * inside it than that start; where it meets no dark, one starts a step further out, for a symbol that lies between
 * seeds: so it needs to know how far apart the seeds lie, and whether it is in a small picture.
 * Given the trail of the box from the usual start in the view before, it follows that trail and leaves its own.
 */
BoxSearch detectRectangleVFromPoint(const BinaryView& image, PointI seed, int step, bool thorough, SeedReach& reach,
                                    UsualStart usualStart = UsualStart::Unknown, int seedSpacing = kWidestSeedSpacing,
                                    bool inSmallPicture = false, UsualTrail* trail = nullptr);

/** A box turned clockwise by the angle. */
BoxSearch detectRectangleAngled(const BinaryView& image, PointI seed, int step, float radians, SeedReach& reach);

/** With a reach of its own, for a line at any angle. */
BoxSearch detectRectangleVFromPoint(const BinaryView& image, PointI seed, int step, bool thorough);
BoxSearch detectRectangleAngled(const BinaryView& image, PointI seed, int step, float radians);

} // namespace skaldo::dm
