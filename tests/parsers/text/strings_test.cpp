/*
 * Checks the text helpers at their edges: conversion to UTF-8, cutting and number reading beyond
 * the end of a text, and the two ways in which regular expressions treat anchors.
 */
#include "parsers/text/strings.h"

#include "parsers/text/regex.h"

#include <gmock/gmock.h>

namespace skaldo::test {
namespace {

TEST(Strings, TakesAnythingButValidUtf8AsLatin1)
{
    for (const auto valid : {"", "plain", "é€😀", "\xf4\x8f\xbf\xbf"})
        EXPECT_EQ(toUtf8(valid), valid);

    // A single invalid byte makes the whole text Latin-1. In the second case the valid pair C3 A9
    // thus becomes two characters because of the E9 after it.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"caf\xe9", "café"},          {"\xc3\xa9\xe9", "Ã©é"}, {"\xc0\xaf", "À¯"}, // overlong
        {"\xed\xa0\xa1", "í\u00a0¡"},                                              // surrogate
        {"\xf4\xa1\xa1\xa1", "ô¡¡¡"},                                              // past U+10FFFF
        {"\xe2\xa1", "â¡"},                                                        // cut
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(toUtf8(bytes), text);
}

TEST(Strings, CutsAndConvertsWithinTheText)
{
    // Both positions are inclusive, so 1 to 3 gives three characters. A range is clipped to the
    // text, and one that starts past the end or runs backwards is empty.
    EXPECT_EQ(tqs_substring("ABCDE", 1, 3), "BCD");
    EXPECT_EQ(tqs_substring("ABCDE", 3, 99), "DE");
    EXPECT_EQ(tqs_substring("ABCDE", 7, 9), "");
    EXPECT_EQ(tqs_substring("ABCDE", 3, 1), "");
    EXPECT_EQ(tqs_substringToInt("0x1F", 0, 3, 16), 31);
    EXPECT_EQ(tqs_substringToInt("2559", 0, 2, 0), 255);
    // The last argument is a length. The leading zero does not make the number octal, and from
    // position 2 just two characters remain, so there is no number.
    EXPECT_EQ(numberAt("x010", 1, 3), 10);
    EXPECT_FALSE(numberAt("x010", 2, 3));

    std::string text;
    tqs_concatStringHex(text, 0xBEEF);
    tqs_concatStringInt(text, -7);
    EXPECT_EQ(text, "BEEF-7");
}

TEST(Regex, AnchorsAtLinesOrAtTheWholeText)
{
    // regex_match lets ^ and $ match at line breaks and finds the second line; Regex ties them to
    // the whole text.
    EXPECT_EQ(regex_match("x\n12345", "^[0-9]+$"), RegexResult::Match);
    EXPECT_EQ(regex_match("12G", "^[0-9A-F]+$"), RegexResult::NoMatch);
    EXPECT_FALSE(Regex("^[0-9]+$").matches("x\n12345"));

    testing::internal::CaptureStdout();
    EXPECT_EQ(regex_match("(", "("), RegexResult::BadPattern);
    EXPECT_THAT(testing::internal::GetCapturedStdout(), testing::StartsWith("Regex error compiling '(': "));
}

} // namespace
} // namespace skaldo::test
