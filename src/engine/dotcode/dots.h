#pragma once

#include "engine/dotcode/binary_view.h"

#include <cstdint>
#include <cstdlib>
#include <optional>

// Single dots, dark on light or light on dark.

namespace skaldo::dotcode {

// Pixels.
constexpr int kMinDotSize = 1;
constexpr int kMaxDotSize = 20;

/** How round a dot is. Only strong ones are trusted to say where their neighbours lie. */
enum class Strength : std::uint8_t { None, Weak, Strong };

struct Dot {
    TQPointF center;
    /** The mean diameter. */
    float size = 0;
    Color color = Color::Outside;
    Strength strength = Strength::None;
};

/** The bounding box of a traced edge. */
struct Capture {
    PointI center;
    int width = 0;
    int height = 0;
    /** False for an edge that grew too large for a dot before it closed. */
    bool closed = false;

    bool covers(PointI p) const
    {
        return std::abs(p.x - center.x) <= width / 2 && std::abs(p.y - center.y) <= height / 2;
    }
};

/** Traces the edge between two pixels side by side. Nothing when there is no edge, or a very ragged one. */
std::optional<Capture> captureDot(const BinaryView& view, PointI pixel, PointI previous);

/** Measures whatever lies around the centre. */
Dot confirmDot(const BinaryView& view, TQPointF center);

/** The centre of the spot that the start is in, if it has this colour and is narrower than the reach both ways. */
std::optional<TQPointF> locateDot(const BinaryView& view, TQPointF start, float reach, Color color);

} // namespace skaldo::dotcode
