#pragma once

#include "engine/oned/line_decoder.h"

#include <optional>
#include <string>
#include <vector>

namespace skaldo {

/** How far the margins before and after a symbol must be light, in pixels along the line that read it. */
struct QuietZones {
    float leading = 0;
    float trailing = 0;
    /**
     * The widths of the wide spaces inside the outermost bars, or 0. Where a line clips the end of the first bar, print
     * beside it can take that bar's place; across the bars, the space after it is then far narrower.
     */
    float leadingSpace = 0;
    float trailingSpace = 0;
    /**
     * Whether a dot no larger than a module passes for light: the dots of a guide line, which lines across the margin
     * run between, are print that no line could join to the outermost bar.
     */
    bool passesDots = false;
    /**
     * Whether a margin passes where the outermost bar is nowhere darker than halfway between the symbol's bars and
     * spaces, as a narrow bar of a small blurred symbol is: the margin beyond it can then not be told apart, and only
     * print that is found beside a bar speaks against it.
     */
    bool passesFaintBar = false;
    /**
     * Whether, instead, such a bar is followed by a threshold between its own grey and the light: beyond it, the margin
     * is then judged as any other.
     */
    bool followsFaintBar = false;
    /**
     * Whether the margin is looked at from the middle of the outermost bar across the bars, rather than from the
     * darkest point on the line. Where the line clipped a corner of the bar, that point lies on the bar's edge, and
     * along the bar from there the edge is lost at every height.
     */
    bool fromBarMiddle = false;
    /**
     * Whether the margin is looked at also halfway along the outermost bar, between its ends, where the line met it
     * near one of them. A line that slants across bars no taller than a few modules leaves them through their top or
     * bottom, and beside the height where it met the last of them, the bars that follow may lie lower or higher still.
     */
    bool atBarHalfway = false;
};

/**
 * Whether the margins before and after a read are light, measured across its bars, for as far as the line needed them
 * to be. A slanting line can leave the bars through their top or bottom just after the stop, or enter them just before
 * the start, and take the margin above or below the symbol for a quiet zone. Across the bars, at a height where the
 * line still ran through them, lies the real one. Beyond the picture counts as light.
 */
bool hasQuietZonesAcross(const GrayView& image, const ONEDLineResult& read, const QuietZones& needed);

/** Along the bars that a line crossed between these points, as the grey changes on it show them. */
std::optional<TQPointF> alongTheBars(const GrayView& image, const Segment& extent);

/** In narrow modules across the bars, at the start of a read. */
struct OuterWidths {
    /** The light outside the outermost bar, up to a few modules. */
    float outside;
    /** Whether that light runs into the picture's edge, beyond which nothing is known. */
    bool outsideEndsAtEdge;
    /** The outermost bar, the space inside it and the next bar. */
    float bar;
    float space;
    float next;
};

/**
 * The widths at the start of a read, measured across its bars where its line met the first bar and on either side of
 * there, at each of those heights where the bars go on and each of the three elements is a module wide or a few.
 */
std::vector<OuterWidths> outerWidthsAcross(const GrayView& image, const ONEDLineResult& read);

/**
 * Where the line of a read met its first bar within `nearEnd` narrow modules of the bar's top or bottom, and the bar
 * goes on the other way: the widths at the start of the read, measured across the bars `depth` modules further along
 * the bar, where the line's clip of its end does not narrow it. Nothing otherwise.
 */
std::optional<OuterWidths> outerWidthsPastBarsEnd(const GrayView& image, const ONEDLineResult& read, float nearEnd,
                                                  float depth);

/** The same, but the text that passed last is taken on trust, as lines across one symbol read it again. */
class QuietZoneCheck {
public:
    explicit QuietZoneCheck(const GrayView& image) : image_(image) {}

    bool passes(const ONEDLineResult& read, const QuietZones& needed)
    {
        if (read.code.bytes == passed_)
            return true;
        if (!hasQuietZonesAcross(image_, read, needed))
            return false;
        passed_ = read.code.bytes;
        return true;
    }

private:
    GrayView image_;
    std::optional<std::string> passed_;
};

} // namespace skaldo
