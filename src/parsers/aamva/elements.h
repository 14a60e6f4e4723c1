#pragma once

#include "parsers/aamva/card.h"

#include <string_view>

namespace skaldo::aamva {

/**
 * Reads the elements of a located subfile, with a warning for each that departs from its definition. Elements may
 * come in any order, be missing, or have stray characters before their identifier.
 */
Subfile readSubfile(std::string_view data, const SubfileDesignator& designator, int version, ParseStatus& status);

} // namespace skaldo::aamva
