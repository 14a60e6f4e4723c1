#pragma once

#include "platform/defaults/defaults_file.h"

#include <optional>
#include <string>
#include <string_view>

namespace skaldo {

/** Leaves letters, digits, '.', '-' and '_', and writes every other byte as %XX. */
std::string percentEncoded(std::string_view text);

/** A header line, a line "type key value" for each entry, and a closing line that shows the file to be whole. */
std::string formatDefaults(const DefaultsTable& table);
std::optional<DefaultsTable> parseDefaults(std::string_view text);

} // namespace skaldo
