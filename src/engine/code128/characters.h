#pragma once

#include "engine/oned/widths.h"

namespace skaldo::code128 {

constexpr int kCharElements = 6;
constexpr int kCharModules = 11;
constexpr int kStopElements = 7;
constexpr int kStopModules = 13;

/** Whether one of the three start characters begins here, after a quiet zone. */
bool isStart(const Elements& elements, int at, Limits limits);

/** Whether the stop character begins here, with a quiet zone after it. */
bool C128_checkStop(const Elements& elements, int at, Limits limits);

/** The value of a character, from 0 to 105. It is measured from edge to similar edge, which cancels ink spread. */
std::optional<std::uint8_t> C128_checkCharNew(const std::array<int, kCharElements>& widths);

} // namespace skaldo::code128
