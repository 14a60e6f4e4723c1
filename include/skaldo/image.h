/**
 * A picture in memory, and its file formats.
 *
 * An Image never changes, and its copies share the pixels: copy it freely, use it on any thread. An empty Image stands
 * for "no image": it is what a failure gives, and encoding it gives no bytes.
 */
#pragma once

#include <skaldo/export.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace skaldo {

enum class PixelFormat {
    Gray8,
    /** The bytes blue, green, red and alpha, with the colours premultiplied by alpha. */
    Bgra32,
};

constexpr int bytesPerPixel(PixelFormat format)
{
    return format == PixelFormat::Gray8 ? 1 : 4;
}

class SKALDO_EXPORT Image {
public:
    static constexpr int kMaxSide = 32767;
    static constexpr std::int64_t kMaxPixels = std::int64_t{1} << 26;

    /** Whether an image can have this size: at least one pixel, and within both limits. */
    static bool isValidSize(std::int64_t width, std::int64_t height);

    Image() = default;
    /** Rows run top to bottom without padding. The image is empty unless the size is valid and `pixels` fills it. */
    Image(int width, int height, PixelFormat format, std::vector<std::uint8_t> pixels);

    bool empty() const { return pixels_ == nullptr; }
    int width() const { return empty() ? 0 : width_; }
    int height() const { return empty() ? 0 : height_; }
    PixelFormat format() const { return format_; }
    int bytesPerRow() const { return width() * bytesPerPixel(format_); }

    std::span<const std::uint8_t> pixels() const;
    /** Row `y`, which must be within the image. */
    std::span<const std::uint8_t> row(int y) const;

    /** Equal in size, format and pixels. */
    bool operator==(const Image& other) const;

private:
    int width_ = 0;
    int height_ = 0;
    PixelFormat format_ = PixelFormat::Gray8;
    std::shared_ptr<const std::vector<std::uint8_t>> pixels_;
};

/**
 * Reads a PNG, JPEG or uncompressed BMP file: as Gray8 if it is stored as opaque gray, else as Bgra32. A truncated,
 * malformed or oversized file gives an empty image.
 */
SKALDO_EXPORT Image decodeImage(std::span<const std::uint8_t> file);

SKALDO_EXPORT std::vector<std::uint8_t> encodePng(const Image& image);
/** `quality` runs from 0 (smallest) to 100 (best). */
SKALDO_EXPORT std::vector<std::uint8_t> encodeJpeg(const Image& image, int quality);
/** 54 bytes of headers, then Bgra32 rows from the bottom up. */
SKALDO_EXPORT std::vector<std::uint8_t> encodeBmp(const Image& image);

} // namespace skaldo
