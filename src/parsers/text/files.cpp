/*
 * Reads a file into a string by asking for its size and then reading exactly that many bytes.
 */
#include "parsers/text/files.h"

#include <fstream>

namespace skaldo::inline parsing {

std::optional<std::string> readWholeFile(const std::filesystem::path& path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error)
        return std::nullopt;

    std::string content(size, '\0');
    // Meeting the end too early sets the stream's fail state, so a partial read gives no content.
    if (!std::ifstream(path, std::ios::binary).read(content.data(), static_cast<std::streamsize>(size)))
        return std::nullopt;
    return content;
}

} // namespace skaldo::inline parsing
