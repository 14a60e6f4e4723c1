#pragma once

#include <optional>
#include <span>
#include <string>

namespace skaldo::maxicode {

/**
 * Decodes any data words, of which the low six bits count. ECIs, a structured-append header and the padding at the end
 * are dropped. Nothing when a group of nine digits holds a larger number.
 */
std::optional<std::string> MC_getMessage(std::span<const int> words);

/** A word's character in code set A. The function characters give bytes from 240 up. */
char setACharacter(int word);

/** The number with at least that many digits. */
std::string stringLeadingZeros(int number, int digits);

} // namespace skaldo::maxicode
