#pragma once

#include "engine/oned/line_decoder.h"

namespace skaldo::rss {

/** Searches for DataBar Limited in one direction. */
std::optional<ONEDLineResult> RSSLIM_findCandidate(const Elements& elements);

} // namespace skaldo::rss
