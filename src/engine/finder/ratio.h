#pragma once

#include <algorithm>

namespace skaldo {

/** The larger of two sizes divided by the smaller. */
template <typename Size>
constexpr float sizeRatio(Size a, Size b)
{
    return static_cast<float>(std::max(a, b)) / static_cast<float>(std::min(a, b));
}

} // namespace skaldo
