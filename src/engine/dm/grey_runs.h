#pragma once

#include "engine/image/gray_image.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace skaldo::dm {

/** The darkest and the lightest grey of a group of pixels. */
struct GreyRange {
    int low = 255;
    int high = 0;

    void add(int grey)
    {
        low = std::min(low, grey);
        high = std::max(high, grey);
    }
};

/**
 * The grey ranges of runs of 8 and of 64 pixels down the columns of a picture, each from a row that is a multiple of
 * its length. A run whose range lies wholly on the light side of a threshold holds no dark pixel, and one whose range
 * does not holds one. The ranges hold at every threshold and in both polarities, so one picture's table serves all
 * its seeds. A run is learnt from a test that found it clear, and a long run from its runs: on most textures tests
 * end within a few pixels, and reading further than they do would cost more than it saves.
 */
class ColumnRuns {
public:
    static constexpr int kShift = 3;
    static constexpr int kLongShift = 6;

    explicit ColumnRuns(const GrayView& image) : columns_(image.width()), rows_(image.height()) {}

    /** Rows `index` * 8 to `index` * 8 + 7 of the column, once learnt. */
    std::optional<GreyRange> run(int x, int index) const { return known(runs_[at(x, index, kShift)]); }
    void learn(int x, int index, GreyRange range);
    /** Rows `index` * 64 to `index` * 64 + 63 of the column, once all its runs are learnt. */
    std::optional<GreyRange> longRun(int x, int index);

    /** Before the first look-up: on some pictures no test needs the table. */
    void prepare()
    {
        if (runs_.empty()) {
            runs_.resize(static_cast<std::size_t>(rows_ >> kShift) * columns_);
            longRuns_.resize(static_cast<std::size_t>(rows_ >> kLongShift) * columns_);
        }
    }

private:
    /** Eight bits each: the table of a large picture is large. Not learnt yet where the darkest is the lighter. */
    struct Range {
        std::uint8_t low = 1;
        std::uint8_t high = 0;
    };

    static std::optional<GreyRange> known(Range range)
    {
        return range.low <= range.high ? std::optional(GreyRange{range.low, range.high}) : std::nullopt;
    }

    /** Column by column, as a test reads them. */
    std::size_t at(int x, int index, int shift) const { return static_cast<std::size_t>(x) * (rows_ >> shift) + index; }

    int columns_;
    int rows_;
    std::vector<Range> runs_;
    std::vector<Range> longRuns_;
};

} // namespace skaldo::dm
