/*
 * Chooses a decoder by the first bytes of the file. An unknown start gives an empty image, as does
 * running out of memory while decoding.
 */
#include "platform/image/codecs.h"

#include "platform/bytes.h"

#include <new>

namespace skaldo {

Image decodeImage(std::span<const std::uint8_t> file)
{
    const auto start = asChars(file);
    try {
        if (start.starts_with("\x89PNG"))
            return decodePng(file);
        if (start.starts_with("\xFF\xD8"))
            return decodeJpeg(file);
        if (start.starts_with("BM"))
            return decodeBmp(file);
        return {};
    } catch (const std::bad_alloc&) {
        return {};
    }
}

} // namespace skaldo
