/*
 * Decodes and encodes JPEG files with libjpeg, and turns its errors into empty results. Each
 * direction makes a Codec, which owns libjpeg's state, and runs the library calls inside
 * Failures::survive, which an error leaves through longjmp. Objects with destructors, such as the
 * pixels and the output, are therefore made outside these calls. Decoding takes two such stages,
 * so that the size from the header can be checked before memory is set aside for the pixels.
 */
#include "platform/image/codecs.h"
#include "platform/image/pixels.h"

// jpeglib.h uses FILE without declaring it.
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>

namespace skaldo {
namespace {

// A block of 8 x 8 pixels takes at least one bit.
constexpr std::uint64_t kMaxPixelsPerFileByte = 64 * 8;
// Encoders write about ten. Each costs a pass over the whole picture, however few bytes it has.
constexpr int kMaxScans = 100;
constexpr int kBestQuality = 100;
constexpr std::size_t kFirstOutputSize = 64 * 1024;

/** Turns libjpeg's way of failing, a call that must not return, into a result, and keeps it from printing. */
class Failures : public jpeg_error_mgr {
public:
    Failures() : jpeg_error_mgr()
    {
        // Fills in all handlers, so it must come before the two that are replaced.
        jpeg_std_error(this);
        error_exit = fail;
        emit_message = [](j_common_ptr codec, int level) {
            // After most warnings libjpeg makes up the pixels that it could not read.
            const int code = codec->err->msg_code;
            // Levels from 0 up are trace messages. The three codes that may pass concern stray
            // bytes and unknown version or transform codes in the headers.
            if (level < 0 && code != JWRN_EXTRANEOUS_DATA && code != JWRN_JFIF_MAJOR && code != JWRN_ADOBE_XFORM)
                fail(codec);
        };
    }

    /** A failure jumps out of `calls`, which therefore must not hold anything with a destructor. */
    template <typename Calls>
    bool survive(const Calls& calls)
    {
        // setjmp returns 0 when called and 1 when fail() jumps back here. The jump works only
        // while this function is running, so libjpeg calls that may fail belong inside `calls`.
        if (setjmp(exit_) != 0)
            return false;
        calls();
        return true;
    }

    // The cast holds because Codec points `err` at its own Failures.
    [[noreturn]] static void fail(j_common_ptr codec) { std::longjmp(static_cast<Failures*>(codec->err)->exit_, 1); }

private:
    std::jmp_buf exit_{};
};

// Ties libjpeg's state to a scope, for both compressing and decompressing.
template <typename Struct>
struct Codec : Struct {
    // The struct starts zeroed, so that jpeg_destroy finds nothing to free if creation has failed.
    // `err` must be set before creation, which can already report errors.
    Codec() : Struct() { this->err = &failures; }
    // A copy would keep pointing at the error handler of the original and free the same memory
    // twice.
    Codec(const Codec&) = delete;
    Codec& operator=(const Codec&) = delete;
    ~Codec() { jpeg_destroy(reinterpret_cast<j_common_ptr>(static_cast<Struct*>(this))); }

    Failures failures;
};

// Collects the compressed file in a vector that grows as libjpeg fills it.
class Output : public jpeg_destination_mgr {
public:
    Output() : jpeg_destination_mgr()
    {
        init_destination = [](j_compress_ptr codec) { static_cast<Output*>(codec->dest)->grow(); };
        empty_output_buffer = [](j_compress_ptr codec) -> boolean {
            static_cast<Output*>(codec->dest)->grow();
            return TRUE;
        };
        term_destination = [](j_compress_ptr) {};
    }

    std::vector<std::uint8_t> take()
    {
        // Cuts off the part of the buffer that libjpeg has not filled. The count is right once
        // jpeg_finish_compress has returned.
        bytes_.resize(bytes_.size() - free_in_buffer);
        return std::move(bytes_);
    }

private:
    void grow()
    {
        // libjpeg asks for room when the buffer is full, so all the bytes so far count as used.
        // The sizes run 64 KiB, 128 KiB, 256 KiB and so on. Resizing may move the bytes, so the
        // write pointer is set anew.
        const std::size_t used = bytes_.size();
        bytes_.resize(std::max(2 * used, kFirstOutputSize));
        next_output_byte = bytes_.data() + used;
        free_in_buffer = bytes_.size() - used;
    }

    std::vector<std::uint8_t> bytes_;
};

// libjpeg calls this through progress_monitor while it works, so it can stop a file in the middle
// of decoding.
void limitScans(j_common_ptr codec)
{
    if (reinterpret_cast<j_decompress_ptr>(codec)->input_scan_number > kMaxScans)
        Failures::fail(codec);
}

} // namespace

Image decodeJpeg(std::span<const std::uint8_t> file)
{
    Codec<jpeg_decompress_struct> jpeg;
    const bool hasHeader = jpeg.failures.survive([&] {
        jpeg_CreateDecompress(&jpeg, JPEG_LIB_VERSION, sizeof(jpeg_decompress_struct));
        jpeg_mem_src(&jpeg, file.data(), file.size());
        jpeg_read_header(&jpeg, TRUE);
    });
    // Tested before the pixels are allocated, so that a tiny file cannot claim a huge picture:
    // 1000 bytes allow at most 512,000 pixels.
    if (!hasHeader || !Image::isValidSize(jpeg.image_width, jpeg.image_height) ||
        std::uint64_t{jpeg.image_width} * jpeg.image_height > file.size() * kMaxPixelsPerFileByte)
        return {};

    const bool isGray = jpeg.jpeg_color_space == JCS_GRAYSCALE;
    // With JCS_EXT_BGRA libjpeg sets the fourth byte to 255, so the pixels come out opaque.
    jpeg.out_color_space = isGray ? JCS_GRAYSCALE : JCS_EXT_BGRA;
    jpeg_progress_mgr progress{.progress_monitor = limitScans};
    jpeg.progress = &progress;

    Pixels pixels(static_cast<int>(jpeg.image_width), static_cast<int>(jpeg.image_height),
                  isGray ? PixelFormat::Gray8 : PixelFormat::Bgra32);
    const bool isWhole = jpeg.failures.survive([&] {
        jpeg_start_decompress(&jpeg);
        while (jpeg.output_scanline < jpeg.output_height) {
            JSAMPROW row = pixels.row(static_cast<int>(jpeg.output_scanline));
            // Writes straight into the image and advances output_scanline, which ends the loop.
            jpeg_read_scanlines(&jpeg, &row, 1);
        }
        // Reads on to the end marker. If the file stops short, libjpeg warns, and the warning
        // counts as a failure.
        jpeg_finish_decompress(&jpeg);
    });
    return isWhole ? std::move(pixels).toImage() : Image();
}

std::vector<std::uint8_t> encodeJpeg(const Image& image, int quality)
{
    if (image.empty())
        return {};
    Output output;
    Codec<jpeg_compress_struct> jpeg;
    const bool isWhole = jpeg.failures.survive([&] {
        jpeg_CreateCompress(&jpeg, JPEG_LIB_VERSION, sizeof(jpeg_compress_struct));
        // Set after creation, which clears the struct except for a few fields such as `err`.
        jpeg.dest = &output;
        jpeg.image_width = image.width();
        jpeg.image_height = image.height();
        jpeg.input_components = bytesPerPixel(image.format());
        jpeg.in_color_space = image.format() == PixelFormat::Gray8 ? JCS_GRAYSCALE : JCS_EXT_BGRA;
        // Chooses the settings by in_color_space, which must be set by now. It also sets a
        // quality, so the caller's has to follow.
        jpeg_set_defaults(&jpeg);
        jpeg_set_quality(&jpeg, std::clamp(quality, 0, kBestQuality), TRUE);

        jpeg_start_compress(&jpeg, TRUE);
        for (int y = 0; y < image.height(); ++y) {
            // libjpeg's type lacks the const, but compressing just reads the row.
            auto* row = const_cast<JSAMPROW>(image.row(y).data());
            jpeg_write_scanlines(&jpeg, &row, 1);
        }
        jpeg_finish_compress(&jpeg);
    });
    return isWhole ? output.take() : std::vector<std::uint8_t>();
}

} // namespace skaldo
