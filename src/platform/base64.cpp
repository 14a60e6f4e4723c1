#include "platform/base64.h"

#include "platform/bytes.h"

namespace skaldo {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kPadding = '=';
constexpr int kMaxPadding = 2;
constexpr std::size_t kGroupLength = 4;
constexpr int kDigitBits = 6;
constexpr int kByteBits = 8;

} // namespace

std::string encodeBase64(std::string_view bytes)
{
    std::string text;
    unsigned bits = 0;
    int bitCount = 0;
    for (const std::uint8_t byte : asBytes(bytes)) {
        bits = bits << kByteBits | byte;
        for (bitCount += kByteBits; bitCount >= kDigitBits; bitCount -= kDigitBits)
            text += kAlphabet[(bits >> (bitCount - kDigitBits)) % kAlphabet.size()];
    }
    if (bitCount > 0)
        text += kAlphabet[(bits << (kDigitBits - bitCount)) % kAlphabet.size()];
    while (text.size() % kGroupLength != 0)
        text += kPadding;
    return text;
}

std::optional<std::string> decodeBase64(std::string_view text)
{
    if (text.size() % kGroupLength != 0)
        return std::nullopt;
    for (int i = 0; i < kMaxPadding && text.ends_with(kPadding); ++i)
        text.remove_suffix(1);

    std::string bytes;
    unsigned bits = 0;
    int bitCount = 0;
    for (const char character : text) {
        const auto digit = kAlphabet.find(character);
        if (digit == std::string_view::npos)
            return std::nullopt;
        bits = bits << kDigitBits | static_cast<unsigned>(digit);
        bitCount += kDigitBits;
        if (bitCount >= kByteBits) {
            bitCount -= kByteBits;
            bytes += static_cast<char>(bits >> bitCount);
        }
    }
    return bytes;
}

} // namespace skaldo
