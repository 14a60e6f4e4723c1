#pragma once

#include "engine/oned/widths.h"

#include <string_view>

namespace skaldo::code39 {

constexpr int kCharElements = 9;
constexpr char kStartStop = '*';

/** The character with this pattern of narrow and wide elements. Labels of vehicles may carry a second kind of stop. */
std::optional<char> characterOf(unsigned pattern, bool vinMode);

/** Whether the start character begins here, after a quiet zone. */
bool isStart(const Elements& elements, int at, bool vinMode);

struct Character {
    char letter;
    /** 0 when all narrow elements are equal, and all wide ones. */
    float deviation;
    float narrowWidth;
    float narrowBarWidth;
};

std::optional<Character> C39_checkChar(const std::array<int, kCharElements>& widths, bool vinMode);

} // namespace skaldo::code39
