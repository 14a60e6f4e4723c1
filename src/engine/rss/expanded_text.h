#pragma once

#include <optional>
#include <span>
#include <string>

namespace skaldo::rss {

/**
 * The GS1 element string in the data characters of DataBar Expanded, which are all but the check character and carry
 * 12 bits each. FNC1 becomes the group separator.
 */
std::optional<std::string> decodeExpandedText(std::span<const int> dataCharacters);

} // namespace skaldo::rss
