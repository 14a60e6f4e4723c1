#pragma once

#include "engine/pdf417/indicators.h"
#include "engine/pdf417/trace.h"

#include <optional>

namespace skaldo::pdf417 {

/** A row indicator that was read beside a traced pattern. */
struct Sighting {
    RowIndicator indicator;
    /** 0 on the first line across the trace, 1 on the last. */
    float position;
};

/** What the row indicators beside the traced patterns tell. */
struct Survey {
    Dimensions dimensions;
    /** The rows are counted from the bottom of the trace, as in a mirror image. */
    bool reversed = false;
    /** The outermost sightings of the lowest and the highest row that were read twice running, beside the first trace.
     */
    std::optional<std::pair<Sighting, Sighting>> confirmed{};
};

/** Takes the start and the stop trace of a symbol, or either alone. Nothing when the dimensions stay unknown. */
std::optional<Survey> surveyIndicators(LineProbe& probe, std::span<const PDFTrace> traces, Sampling sampling);

} // namespace skaldo::pdf417
