#pragma once

#include "engine/geometry/quad.h"
#include "engine/image/gray_image.h"

#include <array>
#include <functional>
#include <optional>
#include <span>

// Recognises and measures concentric rings, round or square, around a centre of either colour.

namespace skaldo {

/** The runs along a diameter of a MaxiCode or full-range Aztec bull's-eye, and of a compact Aztec one. */
constexpr int kBullseyeRuns = 11;
constexpr int kCompactBullseyeRuns = 7;

constexpr int kBullseyeRays = 96;

/** A region of an image, seen as dark and light. A sample is dark below the threshold; outside, all is light. */
struct BullseyeImage {
    GrayView pixels;
    /** Lies inside the image. */
    RectI region;
    int threshold = 128;

    /** Interpolates between pixels. */
    bool isDark(TQPointF p) const;
    bool isPixelDark(PointI p) const { return region.contains(p) && pixels(p.x, p.y) < threshold; }
};

enum class Sampling { Nearest, Bilinear };

/** One diameter of a ring pattern. */
struct MCLineResult {
    /** The last samples of the outermost runs, against and along the direction of the probe. */
    TQPointF start;
    TQPointF end;
    /** The middle of the centre run. */
    TQPointF center;
};

struct Bullseye {
    TQPointF center;
    /** The mean outer radius. */
    float size = 0;
    /** Where each ray leaves the outermost run, and how far that is from the centre. */
    std::array<TQPointF, kBullseyeRays> edges;
    std::array<float, kBullseyeRays> radii{};
    /** Clockwise; a round bull's-eye has none. */
    std::optional<Quad> corners;
};

/** Radians. Ray 0 points to the left, and the others follow clockwise. */
constexpr float rayAngle(int ray)
{
    return static_cast<float>(ray) * (2 * kPi / kBullseyeRays) + kPi;
}

/** Whether seven or eleven run lengths are those of even rings around a centre. */
bool MC_checkFinderBuffer(std::span<const int> runs);

/** Probes the line through a presumed centre, one step at a time, for rings of about the given outer radius. */
std::optional<MCLineResult> MC_verifyFinderLine(const BullseyeImage& image, TQPointF center, TQPointF step,
                                                float radius, Sampling sampling, int runCount);

/** Probes all around a presumed centre, for rings of about the given outer diameter. */
std::optional<Bullseye> MC_verifyFinderCircle(const BullseyeImage& image, TQPointF center, float diameter,
                                              int runCount);

/**
 * The first round bull's-eye of the region, looking at every scanStep-th pixel of every scanStep-th row. With a test,
 * the first that passes it.
 */
std::optional<Bullseye> MC_locateFinder(const BullseyeImage& image, int scanStep,
                                        const std::function<bool(const Bullseye&)>& accept = {});

} // namespace skaldo
