/*
 * Measures the start and stop patterns of Standard 2 of 5 and judges whether two of them belong
 * together. ofStart and ofStop pick out bars and spaces by position for of(), whose means and
 * ratio match() then compares.
 */
#include "engine/code25/variants.h"

namespace skaldo::code25 {
namespace {

constexpr Limits kSpaceLimits{0.66f, 1.5f};
constexpr Limits kWideBarLimits{0.83f, 1.2f};
/** Between start and stop: of the sizes of their elements, and of their wide-to-narrow ratios. */
constexpr Limits kSizeChange{0.5f, 2};
constexpr Limits kRatioChange{0.66f, 1.5f};

} // namespace

// The bars are wide, wide, narrow. The third space is the one before the first digit.
std::optional<StandardFrame> StandardFrame::ofStart(const Elements& elements, int at)
{
    return of(elements[at], elements[at + 2], elements[at + 4], elements.take<3>(at + 1, 2));
}

// Here the narrow bar is in the middle, and the light after the last bar is left out as quiet
// zone.
std::optional<StandardFrame> StandardFrame::ofStop(const Elements& elements, int at)
{
    return of(elements[at], elements[at + 4], elements[at + 2], elements.take<2>(at + 1, 2));
}

std::optional<StandardFrame> StandardFrame::of(int firstWide, int secondWide, int narrow, std::span<const int> spaces)
{
    StandardFrame frame;
    frame.wideBar_ = static_cast<float>(firstWide + secondWide) / 2;
    if (!kWideBarLimits.admit(firstWide, secondWide) || !kFrameWideToNarrow.admit(frame.wideBar_, narrow))
        return std::nullopt;

    frame.wideToNarrow_ = frame.wideBar_ / static_cast<float>(narrow);
    frame.space_ =
        static_cast<float>(std::accumulate(spaces.begin(), spaces.end(), 0)) / static_cast<float>(spaces.size());
    if (!std::ranges::all_of(spaces, [&](int space) { return kSpaceLimits.admit(frame.space_, space); }))
        return std::nullopt;
    return frame;
}

bool StandardFrame::match(const std::optional<StandardFrame>& start, const std::optional<StandardFrame>& stop)
{
    // Spaces and bars must also change size together: spaces from 4 to 6 and wide bars from 12 to
    // 7 each pass alone, but 0.67 / 1.71 = 0.39 is below 0.5.
    return start && stop && kSizeChange.admit(start->space_, stop->space_) &&
           kSizeChange.admit(start->wideBar_, stop->wideBar_) &&
           kSizeChange.admit(start->space_ / stop->space_, start->wideBar_ / stop->wideBar_) &&
           kRatioChange.admit(start->wideToNarrow_, stop->wideToNarrow_);
}

} // namespace skaldo::code25
