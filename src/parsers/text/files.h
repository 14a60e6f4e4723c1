#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace skaldo::inline parsing {

/** None when the path names no regular file, or the file cannot be read to its end. */
std::optional<std::string> readWholeFile(const std::filesystem::path& path);

} // namespace skaldo::inline parsing
