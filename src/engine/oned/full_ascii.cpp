/*
 * Replaces each shift character and the letter after it by one character from a table, whose row
 * is the shift's position in `shifts`, so that may hold four at most. Other characters pass
 * through.
 */
#include "engine/oned/full_ascii.h"

namespace skaldo {
namespace {

using namespace std::string_view_literals;

constexpr char kNoPair = '\xFF';

/** For each shift character, what it makes of the letters A to Z. */
constexpr std::string_view kShifted[] = {
    "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1A",
    "\x1B\x1C\x1D\x1E\x1F;<=>?[\\]^_{|}~\x7F\0@`\x7F\x7F\x7F"sv,
    "!\"#$%&'()*+,-./\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF:",
    "abcdefghijklmnopqrstuvwxyz",
};

char shifted(std::size_t shift, char letter)
{
    // For shift 1, 'U' is index 20 and gives a NUL, which the row's sv suffix keeps from ending
    // the string.
    return letter >= 'A' && letter <= 'Z' ? kShifted[shift][letter - 'A'] : kNoPair;
}

} // namespace

std::string decodeExtended(std::string_view text, std::string_view shifts)
{
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char character = text[i];
        // A shift at the very end has no letter and counts as an invalid pair.
        if (const std::size_t shift = shifts.find(character); shift != std::string_view::npos)
            character = ++i < text.size() ? shifted(shift, text[i]) : kNoPair;
        if (character == kNoPair)
            return std::string(text);
        decoded += character;
    }
    return decoded;
}

} // namespace skaldo
