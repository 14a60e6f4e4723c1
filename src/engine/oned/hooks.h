#pragma once

#include "engine/oned/line_decoder.h"

#include <span>

namespace skaldo {

/** How a family takes part in a scan along lines. */
struct LineHook {
    TQCodeMask family;
    std::unique_ptr<LineDecoder> (*makeDecoder)(const ONEDCtx&);
    /** In multi-code mode, the reads of higher priority are reported first. */
    int priority;
    /** In a scan for a single code, the saved read of the highest rank wins, also over a read that ended the lines. */
    int savedRank;
    /** Whether a read is dropped when the location search finds it implausible; null for never. */
    std::uint32_t EngineSettings::*verifyLocation = nullptr;
};

/** In the order in which each list of elements is offered to the families. */
std::span<const LineHook> lineHooks();

} // namespace skaldo
