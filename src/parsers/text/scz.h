/**
 * Reads SCZ, a byte-pair compression. A block is a run of segments:
 *
 *     'e' 'b' passes length(3 bytes, big-endian) body checksum ('[' before another segment, ']' after the last)
 *
 * A body is one header for each pass, then the data. A header is an escape byte, a count, that many triples (code,
 * first byte, second byte) and '['. Each pass has also compressed the headers that follow its own.
 *
 * Faults are reported on standard output. A wrong checksum is only reported; any other fault gives no result.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace skaldo::inline parsing {

/** Undoes the passes of one segment, given as 'e', 'b', the number of passes and the body. */
std::optional<std::vector<std::uint8_t>> Scz_Decompress_Seg(std::span<const std::uint8_t> segment);

/** A block in memory holds a single segment. */
std::optional<std::vector<std::uint8_t>> Scz_Decompress_Buffer2Buffer(std::span<const std::uint8_t> block);

std::optional<std::vector<std::uint8_t>> Scz_Decompress_File2Buffer(const std::filesystem::path& input);

bool Scz_Decompress_File(const std::filesystem::path& input, const std::filesystem::path& output);

/**
 * Unpacks a block of strings, each ended by 0x7F, into pairs. An odd last string is paired with an empty one.
 * A block that cannot be read gives an empty table.
 */
std::vector<std::pair<std::string, std::string>> TQ_deserializeArray(std::span<const std::uint8_t> block);

} // namespace skaldo::inline parsing
