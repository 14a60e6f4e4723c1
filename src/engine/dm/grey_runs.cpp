/*
 * Fills the table of grey ranges; prepare() must have run before either method, because both index
 * the vectors directly.
 */
#include "engine/dm/grey_runs.h"

namespace skaldo::dm {

void ColumnRuns::learn(int x, int index, GreyRange range)
{
    runs_[at(x, index, kShift)] = {static_cast<std::uint8_t>(range.low), static_cast<std::uint8_t>(range.high)};
}

std::optional<GreyRange> ColumnRuns::longRun(int x, int index)
{
    Range& range = longRuns_[at(x, index, kLongShift)];
    if (const auto learnt = known(range))
        return learnt;

    GreyRange whole;
    // Eight runs make a long run: long run 1 covers runs 8 to 15. One unlearnt run ends the
    // attempt with nothing stored, so a later call tries again.
    constexpr int kRuns = 1 << (kLongShift - kShift);
    for (int part = index * kRuns; part < (index + 1) * kRuns; ++part) {
        const auto partRange = run(x, part);
        if (!partRange)
            return std::nullopt;
        whole.add(partRange->low);
        whole.add(partRange->high);
    }
    range = {static_cast<std::uint8_t>(whole.low), static_cast<std::uint8_t>(whole.high)};
    return whole;
}

} // namespace skaldo::dm
