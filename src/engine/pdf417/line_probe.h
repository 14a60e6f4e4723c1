#pragma once

#include "engine/oned/line_decoder.h"

namespace skaldo::pdf417 {

enum class Polarity { DarkOnLight, LightOnDark };

inline Elements seenAs(Polarity polarity, const Elements& elements)
{
    return polarity == Polarity::DarkOnLight ? elements : elements.inverted();
}

/** How lines are sampled and cut. */
struct Sampling {
    /** Pixels per sample. */
    float step;
    /** What the edge detector takes for a module, in samples. */
    float module = 1;
    /** Also tries the smoothings that only shift the samples. They repeat a cut, which matters only to a count. */
    bool withShifts = false;
};

/** The number of samples that a pattern is crossed in, where the sampling follows from its width. */
constexpr float kSamplesPerPattern = 40;

/** For the lines through a symbol whose start and stop patterns are so many pixels wide on average. */
inline Sampling samplingOfSymbol(int level, float patternWidth)
{
    constexpr float kSamplesPerPixel[kEffortLevelCount] = {1, 2, 2, 4, 4};
    return {1 / kSamplesPerPixel[level], patternWidth / kSamplesPerPattern * kSamplesPerPixel[level]};
}

/** The height, in rows, of one of `count` lines that are spread evenly over a row. Row r is centred on r. */
constexpr float lineInRow(int row, int index, int count)
{
    return static_cast<float>(row) - 0.5f + (static_cast<float>(index) + 0.5f) / static_cast<float>(count);
}

/** What to go on with after a cut. */
enum class Next { Threshold, Smoothing, Line };

/** Cuts the lines that an area pass lays itself, with the smoothings and thresholds of the effort level. */
class LineProbe {
public:
    LineProbe(const ONEDCtx& ctx, Polarity polarity) : ctx_(ctx), polarity_(polarity) {}

    /** As configured. At the highest efforts, level() rises to it. */
    int effort() const { return ctx_.settings.g_effortLevel; }
    int level() const { return ctx_.g_level; }
    const GrayView& image() const { return ctx_.area.image; }

    /** The visitor takes the Elements of a cut, and answers with a Next. */
    template <typename Visitor>
    void forEachCut(const Segment& line, const Sampling& sampling, Visitor&& visit)
    {
        if (!samples_.ONED_extractLine(ctx_.area, line, sampling.step))
            return;

        for (const int smoothing : ctx_.params.smoothings) {
            if (smoothing < 0 && !sampling.withShifts)
                continue;
            samples_.smooth(smoothing);
            for (const int threshold : ctx_.params.thresholds) {
                const Elements elements = cutter_.ONED_extractElements(samples_, static_cast<float>(threshold),
                                                                       {sampling.module, sampling.module});
                const Next next = visit(seenAs(polarity_, elements));
                if (next == Next::Line)
                    return;
                if (next == Next::Smoothing)
                    break;
            }
        }
    }

private:
    const ONEDCtx& ctx_;
    Polarity polarity_;
    LineSamples samples_;
    ElementCutter cutter_;
};

} // namespace skaldo::pdf417
