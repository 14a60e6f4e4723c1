#pragma once

#include "camera/aimer/command_frame.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace skaldo::kr7 {

/** An answer's characters: each is kFirstCharacter plus its symbol. */
using KR7ResponseFrame = std::vector<std::uint8_t>;

inline constexpr int kFirstCharacter = '$';

/** An identity has these many characters, or two fewer without the model and the firmware. */
inline constexpr int kIdentityCharacters = 14;

/** The answer to the command in the aimer's light of successive frames, if there is one that passes its check. */
std::optional<KR7ResponseFrame> decodeAnswer(const KR7CommandFrame& command, std::span<const float> intensities);

} // namespace skaldo::kr7
