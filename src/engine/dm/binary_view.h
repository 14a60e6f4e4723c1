#pragma once

#include "engine/dm/grey_runs.h"
#include "engine/image/gray_image.h"
#include "engine/image/pixel.h"

#include <algorithm>
#include <cstdint>

namespace skaldo::dm {

enum class Polarity { DarkOnLight, LightOnDark };

/** No edge of a symbol is longer, in pixels. */
constexpr float kMaxLength = 10000;

/** False also for what degenerate corners yield. */
constexpr bool isUsableLength(float length)
{
    return length > 0 && length <= kMaxLength;
}

/**
 * Asks the processor to fetch the byte at the address into its caches. The compiler's own prefetch is a hint that it
 * drops from some loops; the instruction is not.
 */
inline void prefetchAddress(std::uintptr_t address)
{
#if defined(__GNUC__) && defined(__x86_64__)
    asm volatile("prefetcht0 (%0)" : : "r"(address));
#elif defined(__GNUC__) && defined(__aarch64__)
    asm volatile("prfm pldl1keep, [%0]" : : "r"(address));
#elif defined(__GNUC__)
    __builtin_prefetch(reinterpret_cast<const void*>(address));
#else
    static_cast<void>(address);
#endif
}

/** An image seen through a threshold. "Dark" is the colour of the finder, whichever that is. */
class BinaryView {
public:
    /** With the picture's column runs, its column tests pass over runs that cannot be dark. */
    BinaryView(const GrayView& image, int threshold, Polarity polarity, ColumnRuns* columnRuns = nullptr)
        : image_(image), threshold_(threshold), polarity_(polarity), columnRuns_(columnRuns)
    {
    }

    const GrayView& gray() const { return image_; }
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    int threshold() const { return threshold_; }
    Polarity polarity() const { return polarity_; }

    /** Interpolated, at any point. The image is surrounded by white. */
    bool isDark(TQPointF point) const
    {
        return (G_getPixel_f(image_, point) < static_cast<float>(threshold_)) == (polarity_ == Polarity::DarkOnLight);
    }

    // These take positions within the image, and include both ends.

    bool isDarkPixel(PointI pixel) const { return isDarkValue(image_(pixel.x, pixel.y)); }

    /** The same test of a pixel, in values of its own that a loop can keep at hand. */
    class PixelTest {
    public:
        explicit PixelTest(const BinaryView& view)
            : pixels_(view.image_.data()),
              stride_(view.image_.stride()),
              threshold_(view.threshold_),
              darkOnLight_(view.polarity_ == Polarity::DarkOnLight)
        {
        }

        bool operator()(PointI pixel) const
        {
            const int value = pixels_[pixel.y * stride_ + pixel.x];
            return darkOnLight_ ? value < threshold_ : value > threshold_;
        }

        /** Where the pixel lies from the first, in bytes. */
        std::ptrdiff_t offsetOf(PointI pixel) const { return pixel.y * stride_ + pixel.x; }

        /**
         * Asks the processor to fetch the pixel at that offset, which a test is about to read; a place outside the
         * image asks nothing.
         */
        void prefetchAt(std::ptrdiff_t offset) const
        {
            // An address, not a pointer into the image: a prefetch of no place never faults.
            prefetchAddress(reinterpret_cast<std::uintptr_t>(pixels_) + offset);
        }

    private:
        const std::uint8_t* pixels_;
        std::ptrdiff_t stride_;
        int threshold_;
        bool darkOnLight_;
    };
    PixelTest pixelTest() const { return PixelTest(*this); }

    /**
     * Asks the processor to fetch the pixels of a row from `x` on, which a test is about to read; a place outside the
     * image asks for the nearest inside. A side that moves step by step reads each new row of a large picture from
     * memory, and can ask for the next while it tests this one.
     */
    void prefetchRow(int y, int x) const
    {
#if defined(__GNUC__)
        // Without a branch: the compiler drops a request that is all that a branch does.
        const auto inside = [](int value, int size) { return value < 0 ? 0 : value >= size ? size - 1 : value; };
        __builtin_prefetch(image_.data() + inside(y, height()) * image_.stride() + inside(x, width()));
#endif
    }

    // Most tests meet a dark pixel within a few pixels; longer ones go on out of line, many pixels at a time.

    bool rowHasDarkPixel(int y, int left, int right) const
    {
        if (right - left >= kRowPixelsOneByOne)
            return rowHasDarkPixelOfMany(y, left, right);
        const std::uint8_t* pixels = image_.row(y).data();
        return std::any_of(pixels + left, pixels + right + 1, [this](int value) { return isDarkValue(value); });
    }

    bool columnHasDarkPixel(int x, int top, int bottom) const
    {
        const int last = std::min(bottom, top + kColumnPixelsOneByOne - 1);
        return pixelsHaveDark(x, top, last) || (last < bottom && columnHasDarkPixelOfMany(x, last + 1, bottom));
    }

private:
    bool isDarkValue(int value) const
    {
        return polarity_ == Polarity::DarkOnLight ? value < threshold_ : value > threshold_;
    }

    // Beyond these, rows are read many bytes at a time, and columns run by run.
    static constexpr int kRowPixelsOneByOne = 64;
    static constexpr int kColumnPixelsOneByOne = 128;

    /** Whether no pixel of that range can be dark. */
    bool isLight(GreyRange range) const
    {
        return polarity_ == Polarity::DarkOnLight ? range.low >= threshold_ : range.high <= threshold_;
    }

    bool rowHasDarkPixelOfMany(int y, int left, int right) const;
    bool columnHasDarkPixelOfMany(int x, int top, int bottom) const;
    /** Learns the run where it is clear. */
    bool runHasDark(int x, int index) const;

    bool pixelsHaveDark(int x, int top, int bottom) const
    {
        for (int y = top; y <= bottom; ++y) {
            if (isDarkPixel({x, y}))
                return true;
        }
        return false;
    }

    GrayView image_;
    int threshold_;
    Polarity polarity_;
    ColumnRuns* columnRuns_;
};

} // namespace skaldo::dm
