/*
 * Feeds hand-written codewords straight to DC_decode, without symbol or error correction. The
 * tables check the bytes, the GS1 flag and the refusals, and a random run at the end checks that
 * no accepted message is empty.
 */
#include "engine/dotcode/message.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace skaldo::dotcode {
namespace {

using namespace std::string_literals;
using Values = std::vector<std::uint8_t>;

TEST(DotCodeMessage, FollowsTheCodeSets)
{
    // Decoding starts in set C, where 65 means the digits "65"; in B it is 'a', in A the byte 1.
    // In the ECI case, 15, 73, 81, 41 in base 103 make 17173746, which in base 259 is 256, 3, 233:
    // an ECI marker, its value and the byte 0xe9.
    const struct {
        const char* name;
        Values codewords;
        std::string bytes;
    } cases[] = {
        {"a shift from C to B covers its count", {103, 65, 66, 65}, "ab65"},
        {"a shift from A to B covers its count", {101, 97, 65, 66, 65}, "ab\x01"},
        {"B shifts to A for one", {106, 65, 101, 64, 65}, "a\0a"s},
        {"A latches to B", {101, 65, 102, 65, 66}, "\x01"s + "ab"},
        {"controls of B", {106, 33, 96, 97, 98, 99, 100}, "A\r\n\t\x1c\x1d\x1e"},
        {"FNC1 in A", {101, 33, 34, 107, 35}, "AB\x1d"s + "C"},
        {"FNC1 after one character", {102, 33, 107, 12}, "A12"},
        {"date and lot", {100, 26, 12, 31, 7}, "172612311007"},
        {"a cut date", {100, 26, 12}, "172612"},
        {"upper shifts", {110, 65, 111, 65, 12}, "\x81\xe1"s + "12"},
        {"an ECI in binary", {112, 15, 73, 81, 41, 109, 33}, "\xe9"s + "A"},
        {"more than 400 bytes", Values(250, 7),
         [] {
             std::string digits;
             for (int i = 0; i < 250; ++i)
                 digits += "07";
             return digits;
         }()},
    };
    // A refusal turns into empty bytes, which match no case and so fail under its name.
    for (const auto& [name, codewords, bytes] : cases)
        EXPECT_EQ(DC_decode(codewords).value_or(Message{}).bytes, bytes) << name;
}

TEST(DotCodeMessage, TakesOpeningDigitsForGs1UnlessFnc1SaysOtherwise)
{
    EXPECT_TRUE(DC_decode(Values{10, 12, 34})->gs1);
    EXPECT_FALSE(DC_decode(Values{107, 10, 12, 34})->gs1);
    EXPECT_FALSE(DC_decode(Values{10, 12})->gs1);
    EXPECT_FALSE(DC_decode(Values{102, 33, 12})->gs1);
}

TEST(DotCodeMessage, RefusesBrokenSequences)
{
    // The leading 12 is valid, so what follows causes the refusal. For example, 102, 102 in binary
    // gives 102 * 103 + 102 = 10608, too large for one base 259 digit.
    for (const Values& codewords : {Values{}, Values{106}, Values{12, 110}, Values{12, 111, 96}, Values{12, 108, 40, 1},
                                    Values{12, 113}, Values{12, 112, 102, 102}, Values{12, 108}})
        EXPECT_FALSE(DC_decode(codewords)) << testing::PrintToString(codewords);
}

TEST(DotCodeMessage, SurvivesArbitraryValues)
{
    std::mt19937 random(1);
    for (int i = 0; i < 5000; ++i) {
        // Half of the values lie in 95 to 113, where most control codewords are; the others reach
        // 119, beyond the last valid 112.
        Values codewords(random() % 12);
        for (std::uint8_t& value : codewords)
            value = static_cast<std::uint8_t>(random() % 2 ? 95 + random() % 19 : random() % 120);
        if (const auto message = DC_decode(codewords)) {
            EXPECT_FALSE(message->bytes.empty());
        }
    }
}

} // namespace
} // namespace skaldo::dotcode
