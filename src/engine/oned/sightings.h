#pragma once

#include "engine/oned/line_samples.h"
#include "engine/oned/param_set.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace skaldo {

/**
 * How many times lines must read what only a weak check guards before it counts. Past a few thresholds, lines cut so
 * many lists of elements out of anything that some of them pass such a check, now and then; a symbol is read again and
 * again, and a piece of noise seldom.
 */
constexpr int sightingsNeeded(const ONEDParamSet& params)
{
    constexpr std::size_t kFewThresholds = 6;
    return params.thresholds.size() > kFewThresholds ? 2 : 1;
}

/**
 * The lines that have read each of a few things. Thresholds and smoothings cut one line in many ways, and some of them
 * give identical samples, so a line counts once, as laid, however many of its lists read the same.
 */
template <typename Key>
class Sightings {
public:
    Sightings(const ONEDParamSet& params, std::size_t capacity) : needed_(sightingsNeeded(params)), capacity_(capacity)
    {
    }

    /** Records that the line read it, and answers whether enough lines have. */
    bool see(const Key& key, const Segment& line)
    {
        if (needed_ == 1)
            return true;
        const auto same = [&](const Seen& seen) { return seen.key == key; };
        const auto lines = std::ranges::count_if(seen_, same);
        if (lines >= needed_)
            return true;
        if (seen_.size() == capacity_ ||
            std::ranges::any_of(seen_, [&](const Seen& seen) { return same(seen) && seen.line == line; }))
            return false;
        seen_.push_back({key, line});
        return lines + 1 >= needed_;
    }

private:
    struct Seen {
        Key key;
        Segment line;
    };

    const int needed_;
    const std::size_t capacity_;
    std::vector<Seen> seen_;
};

} // namespace skaldo
