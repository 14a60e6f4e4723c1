#pragma once

#include "engine/bits/bit_matrix.h"
#include "engine/image/gray_image.h"

#include <zint.h>

#include <functional>
#include <string_view>

// Pictures of symbols, made by the zint encoder. Data that it refuses throws.

namespace skaldo::test {

struct RenderOptions {
    // What to encode. The numbered options mean what zint says for each symbology.
    int option1 = -1;
    int option2 = 0;
    int option3 = 0;
    /** The data is "[01]...", as it always is for the symbologies that carry nothing else. */
    bool gs1 = false;
    /** Of a linear symbol or of all rows, in modules; 0 is the encoder's choice. */
    float height = 0;
    /** For any other setting of the encoder. */
    std::function<void(zint_symbol&)> configure;

    // How it looks.
    float moduleSize = 4; /**< pixels */
    int margin = 60;      /**< pixels */
    bool mirrored = false;
    int quarterTurns = 0; /**< clockwise */
    float tilt = 0;       /**< degrees clockwise, on top of the quarter turns */
    bool inverted = false;
    float blur = 0;  /**< standard deviation in pixels */
    float noise = 0; /**< standard deviation in grey levels; the same noise on every run */
};

GrayImage render(int symbology, std::string_view data, const RenderOptions& options = {});

/** The symbol's modules without a quiet zone; a linear symbol has one row. */
BitMatrix encodeModules(int symbology, std::string_view data, const RenderOptions& options = {});

/** Draws modules, such as a symbol that a test has damaged, each rowHeight modules tall. */
GrayImage draw(const BitMatrix& modules, const RenderOptions& options = {}, int rowHeight = 1);

/** Draws bars and spaces in turn, starting with a bar; each digit is a width in modules. */
GrayImage drawBars(std::string_view widths, const RenderOptions& options = {});

/** Copies a picture onto a page, with its top left corner at the given place. */
void paste(GrayImage& page, const GrayView& picture, PointI position);

/** The picture with light pixels of white to its sides (x) and above and below it (y), then a dark surface. */
GrayImage onDarkSurface(const GrayView& picture, PointI light, int dark);

GrayImage sideBySide(const GrayView& left, const GrayView& right);
GrayImage oneAboveTheOther(const GrayView& top, const GrayView& bottom);

/** A square of uniform noise: the low byte of each draw of std::mt19937(seed), row by row. */
GrayImage uniformNoise(int size, unsigned seed);

/**
 * Black and white checkers of random sizes: stripes across, of 1 to 3 pixels and now and then 10, laid over as many
 * stripes down, drawn from std::minstd_rand(seed). Every line is cut into hundreds of elements, and many of them look
 * like quiet zones.
 */
GrayImage randomCheckers(int width, int height, unsigned seed);

/** The bounding box of the dark pixels. */
RectI inkBounds(const GrayView& picture);

} // namespace skaldo::test
