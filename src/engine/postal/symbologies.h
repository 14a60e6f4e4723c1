#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

// From the classes of a symbol's bars, in reading order, to its text. Each decoder takes any list of bars.

namespace skaldo::postal {

/** One bit for reaching above the tracker, and one for reaching below it. */
enum class PostalBarClass : std::uint8_t {
    Tracker = 0,
    Ascender = 1,
    Descender = 2,
    Full = 3,
    // Of the two-state codes.
    Short = Tracker,
    Tall = Ascender,
};

constexpr bool ascends(PostalBarClass bar)
{
    return bar == PostalBarClass::Ascender || bar == PostalBarClass::Full;
}

constexpr bool descends(PostalBarClass bar)
{
    return bar == PostalBarClass::Descender || bar == PostalBarClass::Full;
}

using Bars = std::span<const PostalBarClass>;

constexpr bool isPostnetSize(std::size_t bars)
{
    return bars == 32 || bars == 37 || bars == 52 || bars == 62;
}

constexpr bool isPlanetSize(std::size_t bars)
{
    return bars == 62 || bars == 72;
}

constexpr bool isIntelligentMailSize(std::size_t bars)
{
    return bars == 65;
}

constexpr bool isRoyalMailSize(std::size_t bars)
{
    return bars >= 26 && bars % 4 == 2;
}

constexpr bool isAustraliaPostSize(std::size_t bars)
{
    return bars == 37 || bars == 52 || bars == 67;
}

/** Without the check digit. */
std::optional<std::string> decode_POSTNET(Bars bars);
std::optional<std::string> decode_PLANET(Bars bars);

/** The 20 digits of the tracking code, then the routing code with zeros in front to make 11. */
std::optional<std::string> decode_IMB(Bars bars);

/** Without the check character. */
std::optional<std::string> decode_ROYAL(Bars bars);

/** The format control code, the sorting code and any customer information. Damage is detected, not corrected. */
std::optional<std::string> decode_AUSTRALIAN(Bars bars);

} // namespace skaldo::postal
