#pragma once

#include "parsers/aamva/card.h"

#include <string_view>

namespace skaldo::aamva {

/**
 * Finds the subfiles in the data itself, since many cards state wrong offsets and lengths, and corrects the card's
 * designators with a warning for each disagreement. False when no subfile follows the designators.
 */
bool locateSubfiles(std::string_view data, CardData& card);

/** How often a character other than NUL occurs in the text. */
std::size_t count_Char(std::string_view text, char c);

} // namespace skaldo::aamva
