/*
 * Tests the reading, writing and transforming of images, and how much memory a decoder asks for at
 * once. For the latter, the replaced operators new record the largest request in
 * largestAllocation, which a test clears before decoding and reads afterwards. gradient() and
 * noise() supply smooth and rough pictures, bmpFile() assembles BMP files field by field, and
 * largestDifference() compares results that may be off by rounding.
 */
#include <skaldo/image.h>

#include "platform/base64.h"
#include "platform/bytes.h"
#include "platform/image/transform.h"

#include <gmock/gmock.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>

namespace {

// Atomic because an allocation may come from any thread. It holds the largest single request since
// the last reset, not a total.
std::atomic<std::size_t> largestAllocation = 0;

void* allocate(std::size_t size) noexcept
{
    // A failed exchange loads the current value into `largest`. After a successful one `largest`
    // still holds the old value, so another round follows, whose exchange fails, loads the new
    // maximum and ends the loop.
    for (auto largest = largestAllocation.load(); size > largest;)
        largestAllocation.compare_exchange_weak(largest, size);
    // malloc(0) may return null, which operator new would have to treat as a failure, so one byte
    // is requested.
    return std::malloc(size == 0 ? 1 : size);
}

void* allocateOrThrow(std::size_t size)
{
    if (void* memory = allocate(size))
        return memory;
    throw std::bad_alloc();
}

} // namespace

// Replaced for the whole test program, every form that the sanitizers would otherwise take over, to show what decoding
// a file costs.
void* operator new(std::size_t size)
{
    return allocateOrThrow(size);
}

void* operator new[](std::size_t size)
{
    return allocateOrThrow(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size);
}

// The replaced forms of new take their memory from malloc, so the matching forms of delete must
// give it back with free.
void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}

namespace skaldo::test {
namespace {

using Bytes = std::vector<std::uint8_t>;
using enum PixelFormat;

// Bytes are in the order blue, green, red, alpha, so the first pixel is red.
const Image kRedAndBlue(2, 1, Bgra32, {0, 0, 255, 255, 255, 0, 0, 255});
const Image kCounting(3, 2, Gray8, {1, 2, 3, 4, 5, 6});

Image gradient(int width, int height)
{
    // Blue grows with x and green with y, while red stays at 200 and the picture is opaque. Sizes
    // may differ between calls, yet the same relative place has nearly the same color, so scaled
    // pictures can be compared.
    Bytes pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (const int channel : {x * 255 / width, y * 255 / height, 200, 255})
                pixels.push_back(static_cast<std::uint8_t>(channel));
        }
    }
    return {width, height, Bgra32, pixels};
}

Image noise(int side)
{
    Bytes pixels(side * side);
    // The generator starts from its default seed, so the picture is the same in every run.
    std::ranges::generate(pixels, std::minstd_rand());
    return {side, side, Gray8, pixels};
}

int largestDifference(const Image& a, const Image& b)
{
    // 256 is more than two bytes can differ, so a failed decode or a wrong size exceeds any
    // tolerance used below.
    if (a.empty() || a.width() != b.width() || a.pixels().size() != b.pixels().size())
        return 256;
    int largest = 0;
    for (std::size_t i = 0; i < a.pixels().size(); ++i)
        largest = std::max(largest, std::abs(a.pixels()[i] - b.pixels()[i]));
    return largest;
}

Image decodeFromBase64(std::string_view text)
{
    return decodeImage(asBytes(decodeBase64(text).value()));
}

// Two letters and 13 little-endian words of four bytes make the 54 bytes before the colors. The
// plane count and the depth share a word: for 24 bits, 1 | 24 << 16 is written as 01 00 18 00.
// `colors` holds the palette, or the channel masks at 16 bits, which are not counted as colors.
Bytes bmpFile(int width, int height, int depth, int compression, const Bytes& colors, const Bytes& rows)
{
    const int colorsSize = static_cast<int>(colors.size());
    Bytes file = {'B', 'M'};
    for (const int word :
         {54 + colorsSize + static_cast<int>(rows.size()), 0, 54 + colorsSize, 40, width, height, 1 | depth << 16,
          compression, static_cast<int>(rows.size()), 2835, 2835, depth <= 8 ? colorsSize / 4 : 0, 0}) {
        for (const int shift : {0, 8, 16, 24})
            file.push_back(static_cast<std::uint8_t>(word >> shift));
    }
    file.insert(file.end(), colors.begin(), colors.end());
    file.insert(file.end(), rows.begin(), rows.end());
    return file;
}

TEST(ImageFiles, SurviveARoundTrip)
{
    for (const auto& image : {gradient(67, 45), noise(400)}) {
        EXPECT_EQ(decodeImage(encodePng(image)), image);
        // A BMP is written with 32 bits per pixel, so a gray picture comes back as Bgra32, whereas
        // PNG keeps the format.
        EXPECT_EQ(decodeImage(encodeBmp(image)), convertImage(image, Bgra32));
        EXPECT_LE(largestDifference(decodeImage(encodeJpeg(image, 100)), image), 8);
        EXPECT_LT(encodeJpeg(image, 0).size(), encodeJpeg(image, 50).size());
    }
    EXPECT_TRUE(encodePng({}).empty() && encodeJpeg({}, 50).empty() && encodeBmp({}).empty());
}

TEST(ImageFiles, PngHasStraightAlphaAndAnyDepth)
{
    // Opaque red beside half-transparent blue of 200.
    const auto color = decodeFromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAIAAAABCAYAAAD0In+KAAAAD0lEQVR4nGP4z8AARCcaAA8MA0cUNR13AAAAAElFTkSuQmCC");
    // The file stores blue as 200 with alpha 128, and the image holds it multiplied: 200 * 128 /
    // 255 is about 100. Encoding has to divide it out again for the next check to hold.
    EXPECT_EQ(color, Image(2, 1, Bgra32, {0, 0, 255, 255, 100, 0, 0, 128}));
    EXPECT_EQ(decodeImage(encodePng(color)), color);

    // The 16-bit grays 0x4040 and 0xFFFF.
    EXPECT_EQ(decodeFromBase64(
                  "iVBORw0KGgoAAAANSUhEUgAAAAIAAAABEAAAAACB2fwVAAAADUlEQVR4nGNwcPj/HwAEwgJ/p/S2LQAAAABJRU5ErkJggg=="),
              Image(2, 1, Gray8, {0x40, 0xFF}));
}

TEST(ImageFiles, BmpIsWrittenBottomUpAndReadInItsCommonForms)
{
    // The white top row comes last in the file.
    EXPECT_EQ(encodeBmp(Image(1, 2, Gray8, {255, 0})), bmpFile(1, 2, 32, 0, {}, {0, 0, 0, 255, 255, 255, 255, 255}));

    // Rows are filled up to a multiple of four bytes; the two 9s are such filler and must not
    // reach the picture.
    EXPECT_EQ(decodeImage(bmpFile(2, 1, 24, 0, {}, {0, 0, 255, 255, 0, 0, 9, 9})), kRedAndBlue);
    EXPECT_EQ(decodeImage(bmpFile(2, 1, 16, 3, {0, 0xF8, 0, 0, 0xE0, 7, 0, 0, 0x1F, 0, 0, 0}, {0, 0xF8, 0x1F, 0})),
              kRedAndBlue);
    // The high half of 0x10 comes first and selects color 1, red, then the low half selects color
    // 0, blue.
    EXPECT_EQ(decodeImage(bmpFile(2, 1, 4, 0, {255, 0, 0, 0, 0, 0, 255, 0}, {0x10, 0, 0, 0})), kRedAndBlue);
    // A negative height means that the top row comes first. 0x80 has the bits 1 and 0 in front and
    // 0x40 has 0 and 1, which gives 9, 0 and 0, 9.
    EXPECT_EQ(decodeImage(bmpFile(2, -2, 1, 0, {0, 0, 0, 0, 9, 9, 9, 0}, {0x80, 0, 0, 0, 0x40, 0, 0, 0})),
              Image(2, 2, Gray8, {9, 0, 0, 9}));
}

TEST(ImageFiles, TruncatedFilesGiveNoImageAndDamagedOnesDoNoHarm)
{
    const auto image = gradient(9, 9);
    const auto paletted = bmpFile(2, 1, 8, 0, {255, 0, 0, 0, 0, 0, 255, 0}, {1, 0, 0, 0});
    for (const auto& file : {encodePng(image), encodeJpeg(image, 80), encodeBmp(image), paletted}) {
        for (std::size_t i = 0; i < file.size(); ++i) {
            // Covers each shorter length, from an empty file to one that lacks just its last byte.
            EXPECT_TRUE(decodeImage(Bytes(file.begin(), file.begin() + i)).empty()) << i << " of " << file.size();
            for (const std::uint8_t damage : {0x00, 0x7F, 0xFF}) {
                auto damaged = file;
                damaged[i] = damage;
                // A damaged file may still decode, even to another size. The real picture takes at
                // most 9 * 9 * 4 = 324 bytes, so the limit catches a header whose false size was
                // believed.
                EXPECT_LT(decodeImage(damaged).pixels().size(), 100'000U);
            }
        }
    }
}

TEST(ImageFiles, SmallFilesThatClaimHugeSizesGiveNoImageAndTakeLittleMemory)
{
    // A JPEG of 16 x 16 pixels whose frame header claims 8000 x 8000.
    auto jpeg = encodeJpeg(noise(16), 50);
    const auto frame = std::ranges::search(jpeg, Bytes{0xFF, 0xC0}).begin();
    ASSERT_NE(frame, jpeg.end());
    // After the marker come two bytes of length and one of precision, so height and width start at
    // offset 5. 0x1F40 is 8000.
    std::ranges::copy(Bytes{0x1F, 0x40, 0x1F, 0x40}, frame + 5);

    // 8000 x 8000
    const auto png =
        decodeBase64("iVBORw0KGgoAAAANSUhEUgAAH0AAAB9ACAIAAACJkzqjAAAAC0lEQVR4nGNggAEAAAoAAX+AdF4AAAAASUVORK5CYII=")
            .value();

    // The third file has 100 bytes for rows that would need 192,000,000. In the last one the
    // height cannot even be negated within 32 bits.
    const Bytes files[] = {
        Bytes(png.begin(), png.end()),
        jpeg,
        bmpFile(8000, 8000, 24, 0, {}, Bytes(100)),
        bmpFile(INT32_MAX, INT32_MIN, 32, 0, {}, Bytes(100)),
    };
    for (const auto& file : files) {
        // Building the files allocates too, so the record is cleared right before each decode.
        largestAllocation = 0;
        EXPECT_TRUE(decodeImage(file).empty());
        EXPECT_LT(largestAllocation, 1'000'000U);
    }
}

TEST(ImageTransform, TurnsClockwiseAndCropsToWhatIsThere)
{
    for (const auto format : {Gray8, Bgra32}) {
        const auto image = convertImage(kCounting, format);
        // The height follows from the number of pixels, so a row gives just the width and the gray
        // values.
        const auto expected = [&](int width, const Bytes& pixels) {
            return convertImage({width, static_cast<int>(pixels.size()) / width, Gray8, pixels}, format);
        };
        EXPECT_EQ(turnImage(image, 1), expected(2, {4, 1, 5, 2, 6, 3}));
        EXPECT_EQ(turnImage(image, 2), expected(3, {6, 5, 4, 3, 2, 1}));
        EXPECT_EQ(turnImage(image, -1), expected(2, {3, 6, 2, 5, 1, 4}));
        // Rows -5 to 0 are asked for, of which row 0 exists, and the width reaches far past the
        // edge; columns 1 and 2 remain. Adding the left edge to this width would overflow an int.
        EXPECT_EQ(cropImage(image, 1, -5, INT32_MAX, 6), expected(2, {2, 3}));
        EXPECT_TRUE(cropImage(image, 3, 0, 5, 5).empty());
    }
}

TEST(ImageTransform, ShrinkingAveragesThinLinesInsteadOfSkippingThem)
{
    // One column in eight is 240 and the rest are 0, so the mean is 240 / 8 = 30. Picking single
    // pixels would give 0 or 240 instead.
    Bytes stripes(128 * 128);
    for (std::size_t i = 0; i < stripes.size(); i += 8)
        stripes[i] = 240;
    for (const auto format : {Gray8, Bgra32}) {
        const auto shrunk = scaleImage(convertImage({128, 128, Gray8, stripes}, format), 8, 5);
        EXPECT_LE(largestDifference(shrunk, convertImage({8, 5, Gray8, Bytes(40, 30)}, format)), 2);
    }
    EXPECT_LE(largestDifference(scaleImage(gradient(67, 45), 100, 21), gradient(100, 21)), 10);
    EXPECT_TRUE(scaleImage(kCounting, 0, 1).empty());
}

TEST(ImageTransform, ConvertsToAndFromFullRangeYuv420)
{
    // Red gives 0.299 * 255 = 76 and blue 0.114 * 255 = 29.
    EXPECT_LE(largestDifference(convertImage(kRedAndBlue, Gray8), Image(2, 1, Gray8, {76, 29})), 1);

    // Pure red has luma 76 and the chroma pair 85, 255. The two pixels, one above the other, share
    // that pair.
    const Bytes luma = {76, 76};
    const Bytes red = {85, 255};
    EXPECT_LE(largestDifference(imageFromYuv420({1, 2, luma, 1, red, 2}),
                                scaleImage(cropImage(kRedAndBlue, 0, 0, 1, 1), 1, 2)),
              2);
    // Three rows need three bytes of luma and there are two, so no picture is made.
    EXPECT_TRUE(imageFromYuv420({1, 3, luma, 1, red, 2}).empty());

    // The stride of 80 leaves 13 unused bytes after each row of 67, and both sides are odd, so the
    // chroma of the last column and row covers less than a full block of 2 x 2.
    const auto picture = yuv420FromImage(gradient(67, 45), 80);
    EXPECT_EQ(picture.stride, 80);
    EXPECT_LE(largestDifference(imageFromYuv420(picture.view()), gradient(67, 45)), 8);
}

} // namespace
} // namespace skaldo::test
