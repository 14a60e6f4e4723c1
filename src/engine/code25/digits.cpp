#include "engine/code25/digits.h"

#include "engine/code25/text.h"

namespace skaldo::code25 {
namespace {

constexpr unsigned kPatterns[] = {0b00110, 0b10001, 0b01001, 0b11000, 0b00101,
                                  0b10100, 0b01100, 0b00011, 0b10010, 0b01010};
constexpr unsigned C25_PATTERNS_COOP[] = {0b11000, 0b00011, 0b00101, 0b00110, 0b01001,
                                          0b01010, 0b01100, 0b10001, 0b10010, 0b10100};

constexpr int kDigitElements = 5;
constexpr int kNarrowElements = 3;
using DigitWidths = std::array<int, kDigitElements>;

constexpr Limits kWideToNarrow{1.4f, 5};
constexpr Limits kNarrowLimits{0.6f, 1.8f};
constexpr Limits kWideLimits{0.83f, 1.2f};
constexpr Limits kWidthChange{0.83f, 1.2f};
constexpr float kRescueTolerance = 1.2f;
/**
 * Of the wide spaces' excess over the narrow spaces against the wide bars' over the narrow bars. Only the spaces can
 * fall short: digits in the bars alone leave them narrow.
 */
constexpr float kMinExcessShare = 2.0f / 3;

DigitWidths sorted(DigitWidths widths)
{
    std::ranges::sort(widths);
    return widths;
}

bool isAllNarrow(const DigitWidths& widths)
{
    const DigitWidths w = sorted(widths);
    return static_cast<float>(w.back()) < kWideToNarrow.low * static_cast<float>(w[0] + w[1] + w[2]) / kNarrowElements;
}

/**
 * Where the digits are in the bars alone, the spaces carry nothing and are printed narrow: no wider than the wide bars
 * even where ink spread thins the bars, and as even as the narrow bars. A line along a row of texture finds
 * light runs as wide as the dark ones are wide and narrow together.
 */
bool areBlank(const DigitWidths& spaces, const DigitWidths& bars)
{
    const DigitWidths w = sorted(spaces);
    const float mean = static_cast<float>(sumOf(w)) / kDigitElements;
    const DigitWidths b = sorted(bars);
    const float wideBar = static_cast<float>(b[kDigitElements - 1] + b[kDigitElements - 2]) / 2;
    return mean < wideBar && kNarrowLimits.admit(mean, w[0]) && kNarrowLimits.admit(mean, w[kDigitElements - 1]);
}

struct Digit {
    int value;
    float narrowWidth;
    float wideWidth;
};

std::optional<Digit> readDigit(const DigitWidths& widths, std::span<const unsigned> patterns, float tolerance)
{
    const TwoWidths split(widths, static_cast<float>(sorted(widths)[kNarrowElements - 1]));
    const auto value = valueOf(split.pattern, patterns);
    if (!value || !kWideToNarrow.widened(tolerance).admit(split.wideMean, split.narrowMean) ||
        !split.isEven(kNarrowLimits.widened(tolerance), kWideLimits.widened(tolerance)))
        return std::nullopt;
    return Digit{*value, split.narrowMean, split.wideMean};
}

} // namespace

bool DigitRun::add(const Elements& elements, int at)
{
    const bool hasGap = layout_ == Layout::Matrix || layout_ == Layout::Coop;
    const int width = elements.sum(at, hasGap ? kDigitElements : pitchOf(layout_));
    if (digits_.empty())
        referenceWidth_ = width;
    if (!kWidthChange.admit(referenceWidth_, width))
        return false;
    if (C25_checkChar(elements, at, 1))
        return true;

    rescued_ = true;
    return layout_ == Layout::Interleaved && digits_.size() < kItf14Length &&
           C25_checkChar(elements, at, kRescueTolerance);
}

bool DigitRun::hasEvenExcess() const
{
    return spaceExcess_ >= kMinExcessShare * barExcess_;
}

bool DigitRun::C25_checkChar(const Elements& elements, int at, float tolerance)
{
    const int stride = layout_ == Layout::Interleaved || layout_ == Layout::Bars ? 2 : 1;
    const auto first = readDigit(elements.take<kDigitElements>(at, stride),
                                 layout_ == Layout::Coop ? C25_PATTERNS_COOP : kPatterns, tolerance);
    if (!first)
        return false;
    const auto letter = [](const Digit& digit) { return static_cast<char>('0' + digit.value); };
    const auto spaces = elements.take<kDigitElements>(at + 1, stride);
    const float spaceMean = static_cast<float>(sumOf(spaces)) / kDigitElements;

    // In the Matrix layouts, the five elements are bars and spaces.
    float module = first->narrowWidth;
    if (layout_ == Layout::Bars) {
        if (!areBlank(spaces, elements.take<kDigitElements>(at, stride)))
            return false;
        digits_ += letter(*first);
        module = (first->narrowWidth + spaceMean) / 2;
    } else if (layout_ != Layout::Interleaved) {
        digits_ += letter(*first);
    } else if (allowIata_ && isAllNarrow(spaces)) {
        digits_ += {kNoDigit, letter(*first)};
        module = (first->narrowWidth + spaceMean) / 2;
    } else if (const auto second = readDigit(spaces, kPatterns, tolerance)) {
        digits_ += {letter(*first), letter(*second)};
        module = (first->narrowWidth + second->narrowWidth) / 2;
        barExcess_ += first->wideWidth - first->narrowWidth;
        spaceExcess_ += second->wideWidth - second->narrowWidth;
    } else {
        return false;
    }
    if (firstModule_ == 0)
        firstModule_ = module;
    lastModule_ = module;
    narrowWidth_ = std::min(narrowWidth_, first->narrowWidth);
    return true;
}

} // namespace skaldo::code25
