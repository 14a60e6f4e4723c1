/*
 * Verifies the check digits at the end of a digit string and strips them, returning a view into
 * the caller's characters. The flags select one table row, which names up to two check digits.
 * They come off from the end inwards, so each is computed over the digits still in front of it.
 */
#include "engine/msi/text.h"

#include "engine/checks/check_digit.h"

#include <skaldo/engine.h>

#include <algorithm>

namespace skaldo::msi {
namespace {

enum class Check { None, Mod10, Mod11 };

struct Scheme {
    std::uint32_t flags;
    Check last;
    Check lastButOne;
};

/** The first row with a flag that is set applies. */
constexpr Scheme kSchemes[] = {
    {kMsiFlagMod10, Check::Mod10, Check::None},
    {kMsiFlagMod10Mod10, Check::Mod10, Check::Mod10},
    {kMsiFlagMod11 | kMsiFlagMod11Ncr, Check::Mod11, Check::None},
    {kMsiFlagMod11Mod10 | kMsiFlagMod11NcrMod10, Check::Mod10, Check::Mod11},
};

/** No digit for a remainder that would need two. */
char mod11CheckDigit(std::string_view digits, std::uint32_t flags)
{
    const std::size_t highestWeight = flags & (kMsiFlagMod11Ncr | kMsiFlagMod11NcrMod10) ? 9 : 7;
    // A remainder of 4 gives 7, and the outer modulo turns 11 into 0 for a remainder of 0. A
    // remainder of 1 gives 10, which becomes ':' and matches no digit.
    return static_cast<char>('0' + (11 - weightedSum(digits, "0123456789", 2, highestWeight) % 11) % 11);
}

bool removeCheck(std::string_view& digits, Check check, std::uint32_t flags)
{
    if (check == Check::None)
        return true;
    if (digits.empty())
        return false;
    const char given = digits.back();
    digits.remove_suffix(1);
    return given == (check == Check::Mod10 ? luhnCheckDigit(digits) : mod11CheckDigit(digits, flags));
}

} // namespace

std::optional<std::string_view> checkedData(std::string_view digits, std::uint32_t flags)
{
    // Without a matching flag no digit is removed, and only the test for zeros applies, which also
    // refuses an empty text.
    const auto* scheme = std::ranges::find_if(kSchemes, [=](const Scheme& row) { return (row.flags & flags) != 0; });
    if (scheme != std::end(kSchemes) &&
        !(removeCheck(digits, scheme->last, flags) && removeCheck(digits, scheme->lastButOne, flags)))
        return std::nullopt;

    // Evenly spaced thin lines read as zeros, check digits and all.
    if (digits.find_first_not_of('0') == std::string_view::npos)
        return std::nullopt;
    return digits;
}

} // namespace skaldo::msi
