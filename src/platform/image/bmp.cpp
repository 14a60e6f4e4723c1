/*
 * Decodes BMP files that are uncompressed or have bit masks, and encodes images as uncompressed
 * 32-bit files. decodeBmp checks the headers, has readColorCoding turn depth, masks and palette
 * into a ColorCoding, and then converts row by row with readRow. Header, palette and pixel sizes
 * are checked before the first pixel is read, because read() and colorAt() do no checks of their
 * own. A new depth or header field therefore needs its check up front.
 */
#include "platform/image/codecs.h"
#include "platform/image/pixels.h"
#include "platform/image/transform.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

namespace skaldo {
namespace {

using Bytes = std::span<const std::uint8_t>;
using Bgr = std::array<std::uint8_t, 3>;
/** Where blue, green and red lie in a pixel. */
using Masks = std::array<std::uint32_t, 3>;

// A little-endian number in the headers, with its offset in bytes from the start of the file.
struct Field {
    std::size_t offset;
    std::size_t size;
};

constexpr Field kFileSize{2, 4};
constexpr Field kPixelOffset{10, 4};
constexpr Field kInfoSize{14, 4};
constexpr Field kWidth{18, 4};
constexpr Field kHeight{22, 4};
constexpr Field kPlanes{26, 2};
constexpr Field kBitsPerPixel{28, 2};
constexpr Field kCompression{30, 4};
constexpr Field kPixelsSize{34, 4};
constexpr Field kHorizontalResolution{38, 4};
constexpr Field kVerticalResolution{42, 4};
constexpr Field kPaletteSize{46, 4};
// The masks follow the 40-byte info header, at 14 + 40 = 54, and end at 66. A file without masks
// may have its palette or pixels there.
constexpr Field kRedMask{54, 4};
constexpr Field kGreenMask{58, 4};
constexpr Field kBlueMask{62, 4};

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kHeadersSize = kFileHeaderSize + kInfoHeaderSize;
constexpr std::uint32_t kUncompressed = 0;
constexpr std::uint32_t kBitFields = 3;
constexpr std::uint32_t kPixelsPerMetre = 2835; // 72 dots per inch
constexpr std::size_t kPaletteEntrySize = 4;
constexpr std::size_t kRowAlignmentBits = 32;
constexpr unsigned kByteBits = 8;
constexpr std::uint8_t kFull = 255;

constexpr std::array kDepths = {1U, 4U, 8U, 16U, 24U, 32U};
// Five bits each with blue lowest, in the order of Masks. The top bit of the 16 belongs to no
// colour.
constexpr Masks kFiveBitMasks = {0x001F, 0x03E0, 0x7C00};
constexpr Masks kByteMasks = {0x0000FF, 0x00FF00, 0xFF0000};

std::uint32_t read(Bytes bytes, Field field)
{
    std::uint32_t value = 0;
    // The lowest byte comes first whatever the byte order of the machine: 0x36 0x10 gives 0x1036.
    // Fields have at most four bytes, which just fit the result.
    for (std::size_t i = 0; i < field.size; ++i)
        value |= std::uint32_t{bytes[field.offset + i]} << (kByteBits * i);
    return value;
}

void write(std::span<std::uint8_t> bytes, Field field, std::size_t value)
{
    for (std::size_t i = 0; i < field.size; ++i)
        bytes[field.offset + i] = static_cast<std::uint8_t>(value >> (kByteBits * i));
}

/** How the bits of a row stand for colours: through the palette, or through the masks if there is none. */
struct ColorCoding {
    unsigned depth = 0;
    std::vector<Bgr> palette;
    Masks masks{};

    bool isGray() const
    {
        // The black that fills up a short palette is grey too, so it does not spoil the test.
        // Coding by masks counts as coloured.
        return !palette.empty() &&
               std::ranges::all_of(palette, [](const Bgr& each) { return each[0] == each[1] && each[1] == each[2]; });
    }

    Bgr colorAt(Bytes row, std::size_t x) const
    {
        const std::size_t bit = x * depth;
        // The leftmost pixel has the highest bits. With 4 bits, pixel 2 starts at bit 8 and takes
        // byte 1 shifted by 4, and pixel 3 takes it shifted by 0. The palette has 2^depth entries,
        // so the remainder cuts off the pixels further left and keeps the index in range.
        if (!palette.empty())
            return palette[(row[bit / kByteBits] >> (kByteBits - depth - bit % kByteBits)) % palette.size()];

        const std::uint64_t pixel = read(row, {bit / kByteBits, depth / kByteBits});
        Bgr color{};
        std::ranges::transform(masks, color.begin(), [&](std::uint32_t mask) {
            // Scales the masked bits to 0..255 without shifting them down, since value and mask
            // have the same zeros below. With mask 0x03E0, a green of 16 is 512 in place, and 512
            // * 255 / 992 gives 131. The product can exceed 32 bits, hence the 64-bit pixel. A
            // zero mask means that the colour is absent and must not be divided by.
            return static_cast<std::uint8_t>(mask == 0 ? 0 : (pixel & mask) * kFull / mask);
        });
        return color;
    }
};

/** `headers` is all that precedes the pixels. The palette is filled up with black, so that any index has a colour. */
std::optional<ColorCoding> readColorCoding(Bytes headers)
{
    ColorCoding coding{read(headers, kBitsPerPixel)};
    const auto compression = read(headers, kCompression);
    // colorAt relies on these depths: up to 8 bits a pixel lies within one byte, and above that it
    // fills whole bytes.
    if (std::ranges::count(kDepths, coding.depth) == 0)
        return std::nullopt;

    // The size test matters because `headers` ends where the pixels begin, which may be before the
    // masks end.
    if (compression == kBitFields && coding.depth > kByteBits && headers.size() >= kBlueMask.offset + kBlueMask.size) {
        coding.masks = {read(headers, kBlueMask), read(headers, kGreenMask), read(headers, kRedMask)};
    } else if (compression != kUncompressed) {
        return std::nullopt;
    } else if (coding.depth > kByteBits) {
        coding.masks = coding.depth == 2 * kByteBits ? kFiveBitMasks : kByteMasks;
    } else {
        coding.palette.resize(std::size_t{1} << coding.depth);
        const std::size_t declared = read(headers, kPaletteSize);
        // Zero stands for a full palette, such as 256 entries at 8 bits.
        const std::size_t count = declared == 0 ? coding.palette.size() : declared;
        const std::uint64_t start = std::uint64_t{kFileHeaderSize} + read(headers, kInfoSize);
        // The count is limited first, and the start is computed in 64 bits, so a huge header size
        // cannot wrap round and pass.
        if (count > coding.palette.size() || start + count * kPaletteEntrySize > headers.size())
            return std::nullopt;
        // Entries take four bytes in the file, of which the first three, blue, green and red, are
        // copied.
        for (std::size_t i = 0; i < count; ++i)
            std::copy_n(&headers[start + i * kPaletteEntrySize], coding.palette[i].size(), coding.palette[i].begin());
    }
    return coding;
}

/** Writers disagree on what a fourth byte means, so every pixel is taken as opaque. */
void readRow(Bytes row, const ColorCoding& coding, int width, PixelFormat format, std::uint8_t* out)
{
    for (int x = 0; x < width; ++x) {
        const Bgr color = coding.colorAt(row, x);
        if (format == PixelFormat::Gray8) {
            *out++ = color[0];
        } else {
            out = std::ranges::copy(color, out).out;
            *out++ = kFull;
        }
    }
}

} // namespace

Image decodeBmp(Bytes file)
{
    // A shorter info header lacks fields that are read below. The size test comes first because
    // read() does not check bounds.
    if (file.size() < kHeadersSize || read(file, kInfoSize) < kInfoHeaderSize)
        return {};
    const std::size_t pixelOffset = read(file, kPixelOffset);
    const auto width = static_cast<std::int32_t>(read(file, kWidth));
    // Negative for rows that run from the top down.
    const std::int64_t signedHeight = static_cast<std::int32_t>(read(file, kHeight));
    // The height is held in 64 bits because the absolute value of -2^31 does not fit into 32. An
    // offset of at least 54 also assures readColorCoding of its fixed fields.
    if (pixelOffset < kHeadersSize || pixelOffset > file.size() || !Image::isValidSize(width, std::abs(signedHeight)))
        return {};
    const auto height = static_cast<int>(std::abs(signedHeight));

    const auto coding = readColorCoding(file.first(pixelOffset));
    if (!coding)
        return {};
    const std::size_t rowBits = static_cast<std::size_t>(width) * coding->depth;
    // Rows are padded to whole groups of 32 bits: 5 pixels of 24 bits are 120 bits, rounded up to
    // 128, or 16 bytes.
    const std::size_t stride = (rowBits + kRowAlignmentBits - 1) / kRowAlignmentBits * kRowAlignmentBits / kByteBits;
    const auto rows = file.subspan(pixelOffset);
    // The padding of the last row must be present too.
    if (rows.size() < stride * height)
        return {};

    const auto format = coding->isGray() ? PixelFormat::Gray8 : PixelFormat::Bgra32;
    Pixels pixels(width, height, format);
    // With a positive height the first row in the file is the bottom one, so it goes to row height
    // - 1.
    for (int i = 0; i < height; ++i)
        readRow(rows.subspan(i * stride), *coding, width, format, pixels.row(signedHeight < 0 ? i : height - 1 - i));
    return std::move(pixels).toImage();
}

std::vector<std::uint8_t> encodeBmp(const Image& image)
{
    const Image bgra = convertImage(image, PixelFormat::Bgra32);
    if (bgra.empty())
        return {};

    // Pixels of four bytes make each row a multiple of four, so no padding is needed. A 2 x 2
    // image takes 54 + 16 = 70 bytes.
    std::vector<std::uint8_t> file(kHeadersSize + bgra.pixels().size());
    file[0] = 'B';
    file[1] = 'M';
    write(file, kFileSize, file.size());
    // Fields that are not written stay zero, which for the compression means kUncompressed and for
    // the palette size means none.
    write(file, kPixelOffset, kHeadersSize);
    write(file, kInfoSize, kInfoHeaderSize);
    write(file, kWidth, bgra.width());
    write(file, kHeight, bgra.height());
    write(file, kPlanes, 1);
    write(file, kBitsPerPixel, bytesPerPixel(PixelFormat::Bgra32) * kByteBits);
    write(file, kPixelsSize, bgra.pixels().size());
    write(file, kHorizontalResolution, kPixelsPerMetre);
    write(file, kVerticalResolution, kPixelsPerMetre);

    auto out = file.begin() + kHeadersSize;
    // The height was written as positive, so the rows must go from the bottom up.
    for (int y = bgra.height() - 1; y >= 0; --y)
        out = std::ranges::copy(bgra.row(y), out).out;
    return file;
}

} // namespace skaldo
