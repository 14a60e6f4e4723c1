/*
 * Converts between UTF-8 text and bytes in ASCII, Latin-1 or UTF-8, with no result for input that
 * does not fit. takeCodePoint() decodes strictly and shortens the view by one character;
 * validation and the narrowing to single bytes call it until the view is empty. Reading Latin-1
 * cannot fail, because each byte value is a character.
 */
#include "platform/text_encoding.h"

#include "platform/bytes.h"

#include <algorithm>
#include <bit>

namespace skaldo {
namespace {

constexpr char32_t kLastAscii = 0x7F;
constexpr char32_t kLastLatin1 = 0xFF;
constexpr char32_t kFirstSurrogate = 0xD800;
constexpr char32_t kLastSurrogate = 0xDFFF;
constexpr char32_t kLastCodePoint = 0x10FFFF;

constexpr unsigned kTwoByteLead = 0xC0;
constexpr unsigned kContinuation = 0x80;
constexpr unsigned kContinuationBits = 6;
constexpr unsigned kContinuationMask = 0x3F;
constexpr std::size_t kLongestSequence = 4;
// Indexed by sequence length. A smaller code is an overlong form and is rejected: 0xC0 0x80
// decodes to 0, but two bytes start at 0x80.
constexpr char32_t kSmallestOfLength[kLongestSequence + 1] = {0, 0, 0x80, 0x800, 0x10000};

/** Removes the first character from a text that is not empty. */
std::optional<char32_t> takeCodePoint(std::string_view& text)
{
    const auto bytes = asBytes(text);
    // The leading one bits of the first byte give the sequence length: 0xC3 is 11000011 and gives
    // 2, while ASCII gives 0.
    const auto length = static_cast<std::size_t>(std::countl_one(bytes[0]));
    if (length == 0) {
        text.remove_prefix(1);
        return bytes[0];
    }
    // A single leading one bit marks a continuation byte, which cannot start a character. A length
    // beyond the bytes left means a truncated sequence.
    if (length == 1 || length > std::min(kLongestSequence, bytes.size()))
        return std::nullopt;

    // The shifted mask keeps the lead byte's payload: for 0xC3 0xA9 it is 0x7F >> 2 = 0x1F, which
    // leaves 3, and the loop then makes 3 << 6 | 0x29 = 0xE9.
    char32_t code = bytes[0] & (kLastAscii >> length);
    for (const std::uint8_t byte : bytes.subspan(1, length - 1)) {
        if ((byte & ~kContinuationMask) != kContinuation)
            return std::nullopt;
        code = code << kContinuationBits | (byte & kContinuationMask);
    }
    if (code < kSmallestOfLength[length] || code > kLastCodePoint ||
        (code >= kFirstSurrogate && code <= kLastSurrogate))
        return std::nullopt;

    // Reached only by a valid character, so a failure leaves the view as it was.
    text.remove_prefix(length);
    return code;
}

std::optional<std::string> oneBytePerCharacter(std::string_view text, char32_t lastCharacter)
{
    std::string bytes;
    while (!text.empty()) {
        const auto code = takeCodePoint(text);
        if (!code || *code > lastCharacter)
            return std::nullopt;
        bytes += static_cast<char>(*code);
    }
    return bytes;
}

std::string textFromLatin1(std::string_view bytes)
{
    std::string text;
    for (const std::uint8_t byte : asBytes(bytes)) {
        if (byte <= kLastAscii) {
            text += static_cast<char>(byte);
        } else {
            // The codes 0x80 to 0xFF take two bytes: 0xE9 becomes 0xC0 | 3 = 0xC3 and then 0x80 |
            // 0x29 = 0xA9.
            text += static_cast<char>(kTwoByteLead | byte >> kContinuationBits);
            text += static_cast<char>(kContinuation | (byte & kContinuationMask));
        }
    }
    return text;
}

} // namespace

bool isValidUtf8(std::string_view bytes)
{
    while (!bytes.empty()) {
        if (!takeCodePoint(bytes))
            return false;
    }
    return true;
}

std::optional<std::string> textFromBytes(std::string_view bytes, TextEncoding encoding)
{
    if (encoding == TextEncoding::Latin1)
        return textFromLatin1(bytes);
    // The other two are subsets of UTF-8, so both directions come down to the same check.
    return bytesFromText(bytes, encoding);
}

std::optional<std::string> bytesFromText(std::string_view text, TextEncoding encoding)
{
    if (encoding == TextEncoding::Utf8)
        return isValidUtf8(text) ? std::optional<std::string>(text) : std::nullopt;
    return oneBytePerCharacter(text, encoding == TextEncoding::Ascii ? kLastAscii : kLastLatin1);
}

} // namespace skaldo
