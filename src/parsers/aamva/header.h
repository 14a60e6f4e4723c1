#pragma once

#include "parsers/aamva/card.h"

#include <string>
#include <string_view>

namespace skaldo::aamva {

/** Reads the header in the card's form. False, with the reason in the card's status, when the data has another. */
bool readHeader(std::string_view data, CardData& card);

/** Reads the subfile designators that follow the header, as they are written. Fails like readHeader. */
bool readDesignators(std::string_view data, CardData& card);

std::string noMatchMessage(std::string_view field, std::size_t position, std::string_view found,
                           std::string_view expected);

} // namespace skaldo::aamva
