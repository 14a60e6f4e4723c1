/*
 * Bit strings are cut into 12-bit data characters and passed to decodeExpandedText, whose answer
 * is either text or nothing. Hand-written strings pin down exact texts and refusals, while random
 * characters bypass the bit helper and check only which bytes can come out.
 */
#include "engine/rss/expanded_text.h"

#include <gtest/gtest.h>

#include <random>

namespace skaldo::rss {
namespace {

/** Takes the bits of the data characters, with spaces between the fields. */
std::optional<std::string> decode(std::string bits)
{
    // The size check below does not stop the test, so a short last group would still be parsed as
    // a smaller number.
    std::erase(bits, ' ');
    EXPECT_EQ(bits.size() % 12, 0u);
    std::vector<int> characters;
    for (std::size_t at = 0; at < bits.size(); at += 12)
        characters.push_back(std::stoi(bits.substr(at, 12), nullptr, 2));
    return decodeExpandedText(characters);
}

TEST(ExpandedText, DecodesWhatOtherEncodersWrite)
{
    // Each opens with the general-purpose method, a length, and "10".
    EXPECT_EQ(decode("0 00 10 0010011 0000 100000 01111 000 0011111 0000 00100 00"), "10A\03521")
        << "a latch after FNC1";
    // The separator 01111 follows the A as above, but no field comes after it, so no \035 may
    // appear in the text.
    EXPECT_EQ(decode("0 00 10 0010011 0000 100000 01111 0000 00100 00100 00100 00"), "10A") << "a final FNC1";
    // 0010011 gives the digits 10, 11111100 the space and 1011010 the letter a.
    EXPECT_EQ(decode("0 00 00 0010011 0000 00100 11111100 1011010"), "10 a") << "a space";
}

TEST(ExpandedText, RefusesMalformedData)
{
    // The second to fourth cases are the accepted bits of "10 a" with a single bit changed, so
    // nothing but the named fault can explain their refusal.
    const std::pair<const char*, const char*> cases[] = {
        {"", "no data"},
        {"0 00 10 0010011 0000 00100 11111100 1011010", "the wrong parity of length"},
        {"0 00 01 0010011 0000 00100 11111100 1011010", "the wrong range of length"},
        {"0 00 00 0010011 0000 00100 11111110 1011010", "an unassigned code"},
        {"0 1 00 0000 0000000000 0000000000 00000000", "too short for an item number"},
        {"0 1 10 1010 0000000000 0000000000 0000000000 0000000000", "a first digit of 10"},
        {"0 1 10 0000 1111101000 0000000000 0000000000 0000000000", "three digits of 1000"},
        {"0 0100 0000000000 0000000000 0000000000 0000000000 000", "too short for a weight"},
    };
    for (const auto& [bits, fault] : cases)
        EXPECT_EQ(decode(bits), std::nullopt) << fault;
}

TEST(ExpandedText, GivesOnlyPrintableTextForAnyCharacters)
{
    std::mt19937 random(1);
    for (int i = 0; i < 20'000; ++i) {
        std::vector<int> characters(random() % 22);
        // Values reach 4191, past the 4095 that twelve bits can hold, and the list may be empty.
        for (int& character : characters)
            character = static_cast<int>(random() % 4192);
        // A refusal becomes an empty string and passes; only text that is handed out is checked.
        for (const char c : decodeExpandedText(characters).value_or(""))
            ASSERT_TRUE(c == '\x1d' || (c >= ' ' && c <= 'z')) << static_cast<int>(c);
    }
}

} // namespace
} // namespace skaldo::rss
