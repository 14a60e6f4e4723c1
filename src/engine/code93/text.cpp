/*
 * Tests and strips the two check characters of Code 93 data, and expands extended data.
 */
#include "engine/code93/text.h"

#include "engine/checks/check_digit.h"
#include "engine/oned/full_ascii.h"

namespace skaldo::code93 {

std::optional<std::string_view> checkedData(std::string_view letters)
{
    // The last character, weighted up to 15, also covers the one before it, so it goes first.
    for (const std::size_t highestWeight : {15, 20}) {
        if (!endsInWeightedCheck(letters, CHARS93, highestWeight))
            return std::nullopt;
        letters.remove_suffix(1);
    }
    return letters;
}

std::string CODE93_decodeExtended(std::string_view data)
{
    return decodeExtended(data, "abcd");
}

} // namespace skaldo::code93
