#pragma once

#include "parsers/iuid/record.h"

#include <string_view>

namespace skaldo::iuid {

/** Reads a message's elements up to the first error and, when there is none, builds the UII. */
IUIDRecord IUID_parse(std::string_view data);

} // namespace skaldo::iuid
