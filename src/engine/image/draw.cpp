/*
 * Paints lines and text straight into the pixels of an image. Both functions test each pixel
 * against the bounds before writing it, so the coordinates passed in may lie partly or wholly
 * outside. Text comes from a table of 64-bit glyphs, one bit per pixel of a square cell, and
 * painting it covers the background of the cell as well as the letter.
 */
#include "engine/image/draw.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace skaldo {
namespace {

constexpr int kGlyphSide = 8;

/** Printable ASCII. A glyph's pixels run row by row from its highest bit. */
constexpr std::array<std::uint64_t, '~' - ' ' + 1> font8data = {
    0x0000000000000000, 0x1010101010001000, 0x2828280000000000, 0x28287c287c282800, 0x103c503814781000, // space ! " # $
    0x60640810204c0c00, 0x3048502054483400, 0x1010200000000000, 0x0810202020100800, 0x2010080808102000, // % & ' ( )
    0x0010543854100000, 0x0010107c10100000, 0x0000000000101020, 0x0000007c00000000, 0x0000000000303000, // * + , - .
    0x0404081020204000, 0x38444c5464443800, 0x1030101010103800, 0x3844040810207c00, 0x7804043804047800, // / 0 1 2 3
    0x081828487c080800, 0x7c40780404443800, 0x1820407844443800, 0x7c04081020202000, 0x3844443844443800, // 4 5 6 7 8
    0x3844443c04083000, 0x0000100000100000, 0x0000100000101020, 0x0810204020100800, 0x00007c007c000000, // 9 : ; < =
    0x2010080408102000, 0x3844040810001000, 0x38445c545c403800, 0x102844447c444400, 0x7844447844447800, // > ? @ A B
    0x3844404040443800, 0x7844444444447800, 0x7c40407840407c00, 0x7c40407840404000, 0x3844404c44443c00, // C D E F G
    0x4444447c44444400, 0x3810101010103800, 0x0404040444443800, 0x4448506050484400, 0x4040404040407c00, // H I J K L
    0x446c545444444400, 0x444464544c444400, 0x3844444444443800, 0x7844447840404000, 0x3844444454483400, // M N O P Q
    0x7844447850484400, 0x3c40403804047800, 0x7c10101010101000, 0x4444444444443800, 0x4444444428281000, // R S T U V
    0x44444454546c4400, 0x4444281028444400, 0x4444281010101000, 0x7c04081020407c00, 0x3820202020203800, // W X Y Z [
    0x4040201008080400, 0x3808080808083800, 0x1028440000000000, 0x000000000000007c, 0x2010080000000000, // \ ] ^ _ `
    0x000038043c443c00, 0x4040784444447800, 0x00003c4040403c00, 0x04043c4444443c00, 0x000038447c403c00, // a b c d e
    0x1824207020202000, 0x00003c44443c0438, 0x4040784444444400, 0x1000301010103800, 0x0800180808084830, // f g h i j
    0x4040485060504800, 0x3010101010103800, 0x0000685454545400, 0x0000784444444400, 0x0000384444443800, // k l m n o
    0x0000784444784040, 0x00003c44443c0404, 0x0000586440404000, 0x00003c4038047800, 0x2020702020241800, // p q r s t
    0x0000444444443c00, 0x0000444444281000, 0x0000444454542800, 0x0000442810284400, 0x00004444443c0438, // u v w x y
    0x00007c0810207c00, 0x0c10102010100c00, 0x1010101010101010, 0x6010100810106000, 0x0000205408000000, // z { | } ~
};

// The unsigned cast keeps characters above 127 from turning negative where char is signed. Codes
// outside the table yield an empty glyph instead of an index past its end. 'A' is entry 65 - 32 =
// 33.
std::uint64_t glyphOf(char character)
{
    const auto code = static_cast<unsigned char>(character);
    return code >= ' ' && code <= '~' ? font8data[code - ' '] : 0;
}

} // namespace

void g_drawLine(const MutableGrayView& image, PointI from, PointI to, std::uint8_t color)
{
    constexpr int kMargin = 3;
    const int count = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
    // Equal points would lead to a division by zero below.
    if (count == 0)
        return;

    // The longer axis advances by one pixel a step, which leaves no gaps. From (10, 10) to (14,
    // 12) the count is 4 and the step (1, 0.5), so y runs 10, 10.5, 11, 11.5 and loses its
    // fraction when the pixel is written.
    const TQPointF step = toPointF(to - from) / static_cast<float>(count);
    const TQPointF end = toPointF({image.width() - kMargin, image.height() - kMargin});
    TQPointF p = toPointF(from);
    for (int i = 0; i < count; ++i, p += step) {
        // In an image 20 pixels wide, x must lie above 2 and below 17.
        if (p.x > kMargin - 1 && p.y > kMargin - 1 && p.x < end.x && p.y < end.y)
            image(toInt(p.x), toInt(p.y)) = color;
    }
}

void g_drawText(const MutableGrayView& image, PointI topLeft, std::string_view text, std::uint8_t ink,
                std::uint8_t paper)
{
    constexpr int kGlyphPixels = kGlyphSide * kGlyphSide;
    for (const char character : text) {
        const std::uint64_t glyph = glyphOf(character);
        for (int i = 0; i < kGlyphPixels; ++i) {
            const PointI p = topLeft + PointI{i % kGlyphSide, i / kGlyphSide};
            // Pixel 0 is bit 63 and pixel 63 is bit 0. Pixel 10 is column 2 of row 1, taken from
            // bit 53.
            if (image.contains(p.x, p.y))
                image(p.x, p.y) = (glyph >> (kGlyphPixels - 1 - i)) & 1 ? ink : paper;
        }
        // A newline takes up a blank cell like other unprintable characters and does not start a
        // new line.
        topLeft.x += kGlyphSide;
    }
}

} // namespace skaldo
