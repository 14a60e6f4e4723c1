#pragma once

#include "engine/oned/line_decoder.h"

#include <algorithm>
#include <span>
#include <vector>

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

        const std::span<const int> smoothings = ctx_.params.smoothings;
        const std::span<const int> thresholds = ctx_.params.thresholds;
        kept_.resize(thresholds.size());
        isKept_.resize(thresholds.size());
        bool swings = false;
        for (std::size_t s = 0; s < smoothings.size(); ++s) {
            // A smoothing that derives the values of the one before gives the same cuts, which are offered again.
            const bool repeats = s > 0 && LineSamples::smoothsAlike(smoothings[s - 1], smoothings[s]);
            if (!repeats) {
                samples_.smooth(smoothings[s]);
                swings = samples_.hasSwings(kMinSwings);
                std::fill(isKept_.begin(), isKept_.end(), false);
            }
            if (!swings)
                continue;
            const bool repeated =
                s + 1 < smoothings.size() && LineSamples::smoothsAlike(smoothings[s], smoothings[s + 1]);
            line.smoothing = smoothings[s];
            for (std::size_t t = 0; t < thresholds.size(); ++t) {
                line.threshold = thresholds[t];
                line.elements = cut(t, repeated);
                if (line.threshold == kEdgeMode && line.elements.size() < kMinEdgeElements)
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

    /** The cut at a threshold of the level, kept where a smoothing repeats it. */
    Elements cut(std::size_t threshold, bool repeated)
    {
        if (isKept_[threshold])
            return kept_[threshold].elements();
        const Elements elements =
            cutter_.ONED_extractElements(samples_, static_cast<float>(ctx_.params.thresholds[threshold]));
        if (!repeated)
            return elements;
        isKept_[threshold] = true;
        return kept_[threshold].keep(elements);
    }

    const ONEDCtx& ctx_;
    LineSamples samples_;
    ElementCutter cutter_;
    std::vector<KeptElements> kept_;
    std::vector<bool> isKept_;
};

} // namespace skaldo
