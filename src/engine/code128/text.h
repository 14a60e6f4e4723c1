#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace skaldo::code128 {

constexpr int kStartA = 103;
constexpr int kStartB = 104;
constexpr int kStartC = 105;

struct Text {
    std::string bytes;
    bool gs1 = false;
};

/** Decodes the values of a symbol, from its start character to its check character. */
std::optional<Text> C128_decode(std::span<const std::uint8_t> values);

} // namespace skaldo::code128
