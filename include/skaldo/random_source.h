/**
 * The library's random numbers.
 *
 * Any thread may call these functions, and a source is called on any. The library owns a source until it is replaced.
 * Nothing here fails.
 */
#pragma once

#include <skaldo/export.h>

#include <cstdint>
#include <functional>

namespace skaldo {

using RandomSource = std::function<std::uint32_t()>;

SKALDO_EXPORT std::uint32_t randomNumber();

/** Replaces the source; an empty one brings the system's back. */
SKALDO_EXPORT void setRandomSource(RandomSource source);

} // namespace skaldo
