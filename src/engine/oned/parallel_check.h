#pragma once

#include "engine/oned/line_reader.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace skaldo {

/**
 * For the symbologies whose data often looks like their start or stop. A slanting line that leaves the bars early
 * reads a shorter symbol there; a parallel line leaves them elsewhere, and does not read the same.
 */
class ParallelCheck {
public:
    explicit ParallelCheck(const ONEDCtx& ctx) : reader_(ctx) {}

    /** Whether `readsTheSame` accepts any list of elements of a line just beside the read, which has a module size. */
    template <typename Predicate>
    bool confirms(const ONEDLineResult& read, Predicate readsTheSame)
    {
        const TQPointF module = normalized(read.extent.end - read.extent.start) * read.code.moduleSizeX;
        return std::ranges::any_of(std::array{kDistance, -kDistance}, [&](float distance) {
            const TQPointF shift = perpendicular(module) * distance;
            const Segment ends{read.extent.start + shift - module * kMargin,
                               read.extent.end + shift + module * kMargin};
            return reader_.ONED_scanLine({.ends = ends},
                                         [&](const ScanLine& line) { return readsTheSame(line.elements); });
        });
    }

    /** The same, but the text that it confirmed last is taken on trust, as lines across one symbol read it again. */
    template <typename Predicate>
    bool confirmsOnce(const ONEDLineResult& read, Predicate readsTheSame)
    {
        if (read.code.bytes == confirmed_)
            return true;
        if (!confirms(read, readsTheSame))
            return false;
        confirmed_ = read.code.bytes;
        return true;
    }

private:
    // In modules.
    static constexpr float kDistance = 2.5f;
    static constexpr float kMargin = 25;

    LineReader reader_;
    std::optional<std::string> confirmed_;
};

} // namespace skaldo
