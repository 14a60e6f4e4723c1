/*
 * Tests a VIN validator, which returns the index where the number starts or -1, and two string
 * hashes. The validator may rewrite its buffer, so validate() hands it a private copy.
 * canBeValid() tries all eleven check characters, so that a refusal must come from another rule.
 */
#include "engine/checks/hash.h"

#include <skaldo/engine.h>

#include <gtest/gtest.h>

#include <string>

namespace skaldo {
namespace {

int validate(std::string text)
{
    return TQB_validateVIN(text.data(), static_cast<int>(text.size()));
}

/** Whether any check character makes the number valid. */
bool canBeValid(std::string vin)
{
    for (const char check : std::string_view("0123456789X")) {
        // Callers leave a placeholder at index 8, so vin needs at least nine characters.
        vin[8] = check;
        if (validate(vin) == 0)
            return true;
    }
    return false;
}

TEST(Vin, IsFoundAmongTheCharactersThatLabelsAdd)
{
    // Two of these texts have 21 characters, but the one with two trailing characters is refused.
    const std::pair<std::string, int> cases[] = {
        {"1M8GDM9AXKP042788", 0},   {"I1M8GDM9AXKP042788", 1},    {"1M8GDM9AXKP042788*", 0},
        {"ab1M8GDM9AXKP042788", 2}, {"Iab1M8GDM9AXKP042788*", 3}, {"ab1M8GDM9AXKP042788**", -1},
        {"1M8GDM9AXKP04278", -1},   {"1M8GDM9A1KP042788", -1},    {"1m8GDM9AXKP042788", -1},
        {"ZACCJAAA0FP042788", 0},   {"ZACCJAAA0HP042788", -1},
    };
    for (const auto& [text, start] : cases)
        EXPECT_EQ(validate(text), start) << text;
    EXPECT_EQ(TQB_validateVIN(nullptr, 17), -1);
}

TEST(Vin, TakesTheLetterOForAZero)
{
    std::string text = "1M8GDM9AXKPO42788";
    EXPECT_EQ(TQB_validateVIN(text.data(), 17), 0);
    EXPECT_EQ(text, "1M8GDM9AXKP042788");
}

TEST(Vin, NeedsAYearASerialNumberAndAnAssignedRegion)
{
    EXPECT_FALSE(canBeValid("1M8GDM9A_UP042788"));
    EXPECT_FALSE(canBeValid("1M8GDM9A_KP042A88"));

    // Without I, O and Q, the loops try 33 * 33 = 1089 pairs.
    const std::string characters = "0123456789ABCDEFGHJKLMNPRSTUVWXYZ";
    int unassigned = 0;
    for (const char first : characters) {
        for (const char second : characters)
            unassigned += !canBeValid(std::string{first, second} + "8GDM9A_KP042788");
    }
    EXPECT_EQ(unassigned, 341);
}

TEST(Hash, DependsOnOrderAndLength)
{
    EXPECT_NE(TQHash64("0000000010000002"), TQHash64("0000000020000001"));
    EXPECT_NE(TQHash64(std::string(1, '\0')), TQHash64(std::string(2, '\0')));
    // The byte counts as -1, which wraps to 0xFFFFFFFF.
    EXPECT_EQ(RSHash("\xFF"), 0xFFFFFFFF);
    // The first byte is multiplied once, modulo 2^32, and the last is only added.
    EXPECT_EQ(RSHash("\x01\x02"), 63689u * 378551u + 2);
}

} // namespace
} // namespace skaldo
