/*
 * Tests the check characters at the end of the letters and cuts them off. The results are views
 * into the caller's letters, which must outlive them.
 */
#include "engine/code11/text.h"

#include "engine/checks/check_digit.h"

#include <skaldo/engine.h>

namespace skaldo::code11 {
namespace {

constexpr std::size_t kHighestWeightC = 10;
constexpr std::size_t kHighestWeightK = 9;
/** Longer symbols customarily carry K as well. */
constexpr std::size_t kLongestWithOneCheck = 10;

std::optional<std::string_view> withoutCheck(std::string_view letters, std::size_t highestWeight)
{
    if (!endsInWeightedCheck(letters, kAlphabet, highestWeight))
        return std::nullopt;
    return letters.substr(0, letters.size() - 1);
}

// K comes last and its sum includes C, so it is tested and removed first.
std::optional<std::string_view> withoutBothChecks(std::string_view letters)
{
    const auto withC = withoutCheck(letters, kHighestWeightK);
    return withC ? withoutCheck(*withC, kHighestWeightC) : std::nullopt;
}

} // namespace

// Two checks take precedence if both flags are set. With "123-", C is 3 * 1 + 2 * 2 + 1 * 3 = 10,
// the place of '-', which leaves "123".
std::optional<std::string_view> checkedData(std::string_view letters, std::uint32_t flags)
{
    if (flags & kCode11FlagTwoChecks)
        return withoutBothChecks(letters);
    if (!(flags & kCode11FlagOneCheck))
        return letters;
    if (const auto data = withoutCheck(letters, kHighestWeightC))
        return data;
    return letters.size() > kLongestWithOneCheck ? withoutBothChecks(letters) : std::nullopt;
}

} // namespace skaldo::code11
