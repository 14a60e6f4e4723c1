#pragma once

#include "engine/oned/line_decoder.h"

namespace skaldo {

/** Samples a line once, and cuts it with every smoothing and threshold of the effort level. */
class LineReader {
public:
    explicit LineReader(const ONEDCtx& ctx) : ctx_(ctx) {}

    /** Fills in the elements, threshold and smoothing of the line for each cut, until the visitor answers true. */
    template <typename Visitor>
    bool ONED_scanLine(ScanLine line, Visitor&& visit)
    {
        // The lines laid across the picture sample in step with its edge; the chords of a location search measure
        // from their own start.
        if (!samples_.ONED_extractLine(ctx_.area, line.ends, line.step, 0, !line.confirming))
            return false;

        for (const int smoothing : ctx_.params.smoothings) {
            samples_.smooth(smoothing);
            if (!samples_.hasSwings(kMinSwings))
                continue;
            line.smoothing = smoothing;
            for (const int threshold : ctx_.params.thresholds) {
                line.threshold = threshold;
                line.elements = cutter_.ONED_extractElements(samples_, static_cast<float>(threshold));
                if (threshold == kEdgeMode && line.elements.size() < kMinEdgeElements)
                    return false;
                if (visit(std::as_const(line)))
                    return true;
            }
        }
        return false;
    }

private:
    // A line with fewer of either crosses no symbol.
    static constexpr int kMinSwings = 20;
    static constexpr int kMinEdgeElements = 17;

    const ONEDCtx& ctx_;
    LineSamples samples_;
    ElementCutter cutter_;
};

} // namespace skaldo
