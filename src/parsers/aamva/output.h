#pragma once

#include "parsers/aamva/card.h"

#include <string>

namespace skaldo::aamva {

std::string writeJson(const CardData& card);

/** Empty for a card that has failed. */
std::string writeText(const CardData& card);

} // namespace skaldo::aamva
