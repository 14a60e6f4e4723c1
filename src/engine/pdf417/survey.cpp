#include "engine/pdf417/survey.h"

#include <algorithm>
#include <set>
#include <vector>

namespace skaldo::pdf417 {
namespace {

constexpr int kLines[kEffortLevelCount] = {15, 15, 19, 33, 43};
/** How many readings one line counts for. */
constexpr int kReadingsPerLine[kEffortLevelCount] = {1, 1, 2, 2, 2};
/** Evenly spaced lines can all fall on rows of one cluster, or between rows. Then other spacings are tried. */
constexpr int kExtraLines[] = {0, 2, 8, 32};

constexpr float kLineMargin = 20; // pixels
constexpr int kLastOneSidedRow = 31;
/** A pattern and its indicator. */
constexpr int kMinElements = 16;

Segment lineOverIndicator(Side side, Segment pattern)
{
    const TQPointF width = pattern.end - pattern.start;
    const TQPointF margin = normalized(width) * kLineMargin;
    if (side == Side::Left)
        pattern.end += width;
    else
        pattern.start -= width;
    return {pattern.start - margin, pattern.end + margin};
}

class Surveyor {
public:
    Surveyor(LineProbe& probe, std::span<const PDFTrace> traces, Sampling sampling)
        : probe_(probe), traces_(traces), sampling_(sampling)
    {
        sampling_.withShifts = true;
    }

    std::optional<Survey> run()
    {
        std::optional<Dimensions> settled;
        for (const int extra : kExtraLines) {
            readLines(kLines[probe_.level()] * (isOneSided() ? 2 : 1) + extra);
            settled = votes_.settle();
            if ((settled && isBorneOut(*settled)) || !readLastTime())
                break;
        }
        return settled ? std::optional(conclude(*settled)) : std::nullopt;
    }

private:
    bool isOneSided() const { return traces_.size() == 1; }
    bool readLastTime() const { return previousRows_[0] || previousRows_[1]; }

    /**
     * Whether each third of the dimensions was read on two lines at least. Lines that all cross rows of one cluster
     * leave a third to the lines at the ends, where a single misread indicator, counted for every reading of its line,
     * can outweigh the true one.
     */
    bool isBorneOut(const Dimensions& dimensions) const
    {
        std::array<std::set<int>, kSubjectCount> lines;
        for (const auto& [line, indicator] : readings_) {
            if (indicator.agreesWith(dimensions))
                lines[static_cast<std::size_t>(indicator.subject())].insert(line);
        }
        return std::ranges::all_of(lines, [](const std::set<int>& subjectLines) { return subjectLines.size() >= 2; });
    }

    void readLines(int count)
    {
        previousRows_ = {};
        const int beyond = isOneSided() ? 1 : 0;
        for (int k = -beyond; k < count + beyond; ++k) {
            for (const PDFTrace& trace : traces_) {
                ++line_;
                const Segment pattern = trace.at(static_cast<float>(k) / static_cast<float>(count));
                readLine(trace.side, pattern, static_cast<float>(k) / static_cast<float>(count - 1));
            }
        }
    }

    void readLine(Side side, const Segment& pattern, float position)
    {
        probe_.forEachCut(lineOverIndicator(side, pattern), sampling_, [&](const Elements& elements) {
            if (elements.size() < kMinElements)
                return Next::Smoothing;
            const auto indicator = findIndicator(side, elements);
            if (!indicator)
                return Next::Threshold;

            readings_.emplace_back(line_, *indicator);
            const bool usable = !isOneSided() || indicator->row() <= kLastOneSidedRow;
            for (int i = 0; i < kReadingsPerLine[probe_.level()]; ++i) {
                votes_.PDF_getInfoFromIndicator(*indicator);
                if (usable)
                    record({*indicator, position});
            }
            return usable ? Next::Smoothing : Next::Threshold;
        });
    }

    void record(const Sighting& sighting)
    {
        const int row = sighting.indicator.row();
        // Across a slanted symbol, the lines meet the stop pattern a row or so away from where they meet the start: the
        // rows are compared along one trace only.
        std::optional<int>& previousRow = previousRows_[static_cast<std::size_t>(sighting.indicator.side)];
        if (previousRow && row != *previousRow)
            directionVote_ += row > *previousRow ? 1 : -1;
        previousRow = row;

        if (sighting.indicator.side == traces_.front().side && std::exchange(rowToConfirm_, row) == row)
            confirmed_.push_back(sighting);
    }

    Survey conclude(const Dimensions& dimensions)
    {
        Survey survey{dimensions, directionVote_ < 0};
        std::erase_if(confirmed_, [&](const Sighting& sighting) { return !sighting.indicator.agreesWith(dimensions); });
        if (!confirmed_.empty()) {
            const auto [lowest, highest] = std::ranges::minmax(confirmed_, {}, [&](const Sighting& sighting) {
                return std::pair(sighting.indicator.row(), survey.reversed ? -sighting.position : sighting.position);
            });
            survey.confirmed = {lowest, highest};
        }
        return survey;
    }

    LineProbe& probe_;
    std::span<const PDFTrace> traces_;
    Sampling sampling_;

    DimensionVotes votes_;
    /** Each line read once, whatever it counts for; by the line's number. */
    std::vector<std::pair<int, RowIndicator>> readings_;
    int line_ = 0;
    int directionVote_ = 0;
    /** On the last lines read, by side. */
    std::array<std::optional<int>, 2> previousRows_{};
    std::optional<int> rowToConfirm_;
    std::vector<Sighting> confirmed_;
};

} // namespace

std::optional<Survey> surveyIndicators(LineProbe& probe, std::span<const PDFTrace> traces, Sampling sampling)
{
    return Surveyor(probe, traces, sampling).run();
}

} // namespace skaldo::pdf417
