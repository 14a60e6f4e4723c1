/** PNG, JPEG and BMP files, as a peer may send them. */
#include "fuzz_input.h"

#include "platform/bytes.h"

#include <skaldo/image.h>

namespace skaldo::test {
namespace {

constexpr std::size_t kLargestToEncode = 4096; // bytes of pixels

std::uint32_t crc32(std::span<const std::uint8_t> bytes)
{
    constexpr std::uint32_t kPolynomial = 0xEDB88320;
    std::uint32_t crc = ~0U;
    for (const std::uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = crc >> 1 ^ (crc & 1 ? kPolynomial : 0);
    }
    return ~crc;
}

/** Without this, hardly any mutation of a PNG file gets past the checksum of its chunk. */
void repairPngChecksums(std::span<std::uint8_t> file)
{
    // A chunk is a length, a type, that many bytes, and the checksum of the type and the bytes.
    constexpr std::size_t kSignatureSize = 8;
    constexpr std::size_t kFieldSize = 4;

    auto rest = file.subspan(std::min(kSignatureSize, file.size()));
    while (rest.size() >= 3 * kFieldSize) {
        std::size_t length = 0;
        for (const std::uint8_t byte : rest.first(kFieldSize))
            length = length << 8 | byte;
        if (length > rest.size() - 3 * kFieldSize)
            return;

        auto crc = crc32(rest.subspan(kFieldSize, kFieldSize + length));
        for (std::size_t i = kFieldSize; i-- > 0; crc >>= 8)
            rest[2 * kFieldSize + length + i] = static_cast<std::uint8_t>(crc);
        rest = rest.subspan(3 * kFieldSize + length);
    }
}

} // namespace
} // namespace skaldo::test

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace skaldo;
    using namespace skaldo::test;

    std::vector file(data, data + size);
    if (asChars(file).starts_with("\x89PNG"))
        repairPngChecksums(file);

    const Image image = decodeImage(file);
    if (image.empty() || image.pixels().size() > kLargestToEncode)
        return 0;
    require(decodeImage(file) == image, "no pixel is left to chance");
    require(decodeImage(encodePng(image)) == image, "PNG loses nothing");
    require(decodeImage(encodeJpeg(image, 50)).width() == image.width(), "JPEG keeps the size");
    require(decodeImage(encodeBmp(image)).height() == image.height(), "BMP keeps the size");
    return 0;
}
