#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace skaldo::telepen {

/** A bar and the space after it. */
enum class Pair : std::uint8_t { NarrowNarrow, NarrowWide, WideNarrow, WideWide };

/** How values become text. The character DLE changes between the last two. */
enum class Mode { AsciiOnly, Numeric, Ascii };

/** The values that the pairs between start and stop hold, the check value last. */
std::optional<std::vector<std::uint8_t>> decodeValues(std::span<const Pair> pairs);

std::optional<std::string> decodeText(std::span<const std::uint8_t> values, Mode mode);

} // namespace skaldo::telepen
