#pragma once

#include "engine/code25/digits.h"

// The variants differ in their start and stop patterns. Each has:
//   kSubcodes, kType, kLayout
//   kStartElements, kStopElements  from the first element to the first digit, and from the last digit to the quiet zone
//   isStart(elements, at), isStop(elements, at, start)
//   kMargin  the light that a read needs before and after its bars where they are seen across, in narrow modules:
//            more than the widest space of the data, which a line that enters the bars from above may take for a quiet
//            zone

namespace skaldo::code25 {

constexpr Limits kFrameLimits{0.6f, 1.8f};
constexpr Limits kFrameWideToNarrow{1.4f, 5};

constexpr bool isQuiet(int quietZone, float factor, float width)
{
    return static_cast<float>(quietZone) >= factor * width;
}

/** The limits alone would also let elements of one width pass, as the start of Interleaved 2 of 5 has them. */
template <std::size_t N>
constexpr bool fitsFrame(const std::array<int, N>& widths, const std::array<int, N>& modules)
{
    if (!fitsPattern(widths, modules, kFrameLimits))
        return false;
    const TwoWidths split(widths, midRange(widths));
    return split.pattern == TwoWidths(modules, 1).pattern &&
           split.wideMean >= kFrameWideToNarrow.low * split.narrowMean;
}

/** Also the frame of ITF-14 and IATA 2 of 5. */
struct Interleaved {
    static constexpr std::uint32_t kSubcodes = kSubcodeCode25Interleaved | kSubcodeCode25Itf14 | kSubcodeCode25Iata;
    static constexpr TQResultType kType = kTypeCode25Interleaved;
    static constexpr Layout kLayout = Layout::Interleaved;
    static constexpr int kStartElements = 4;
    static constexpr int kStopElements = 3;
    static constexpr float kQuietZone = 5;
    static constexpr float kMargin = 5;

    /**
     * Also against the start's mean module, unless the line begins in the light before the start, which may go on
     * beyond it, as where the picture's edge crops the quiet zone: blur thins a narrow bar beside a wide space of the
     * data until that space passes against the bar alone, and the four narrow elements after it for a start, while it
     * widens the spaces as much as it thins the bars.
     */
    static bool isStart(const Elements& e, int at)
    {
        if (!isQuiet(e[at - 1], kQuietZone, e[at]))
            return false;
        constexpr std::array kModules{1, 1, 1, 1};
        const auto start = e.take<4>(at);
        return (e.beginsTheLine(at - 1) || isQuiet(e[at - 1], kQuietZone, moduleOf(start, kModules))) &&
               fitsPattern(start, kModules, kFrameLimits);
    }

    static bool isStop(const Elements& e, int at, int /*start*/)
    {
        const float narrow = static_cast<float>(e[at + 1] + e[at + 2]) / 2;
        return isQuiet(e[at + 3], kQuietZone, narrow) && kFrameLimits.admit(e[at + 2], e[at + 1]) &&
               kFrameWideToNarrow.admit(e[at], narrow);
    }
};

/** Three bars, two of them wide, with narrow spaces: a start or a stop of Standard 2 of 5. */
class StandardFrame {
public:
    static std::optional<StandardFrame> ofStart(const Elements& elements, int at);
    static std::optional<StandardFrame> ofStop(const Elements& elements, int at);

    /** Whether a start and a stop can belong to one symbol. */
    static bool match(const std::optional<StandardFrame>& start, const std::optional<StandardFrame>& stop);

private:
    static std::optional<StandardFrame> of(int firstWide, int secondWide, int narrow, std::span<const int> spaces);

    float space_ = 0;
    float wideBar_ = 0;
    float wideToNarrow_ = 0;
};

struct Standard {
    static constexpr std::uint32_t kSubcodes = kSubcodeCode25Standard;
    static constexpr TQResultType kType = kTypeCode25Standard;
    static constexpr Layout kLayout = Layout::Bars;
    static constexpr int kStartElements = 6;
    static constexpr int kStopElements = 5;
    static constexpr float kQuietZone = 2.5f;
    static constexpr float kMargin = 5;

    static bool isStart(const Elements& e, int at)
    {
        return isQuiet(e[at - 1], kQuietZone, e[at]) && StandardFrame::ofStart(e, at);
    }

    static bool isStop(const Elements& e, int at, int start)
    {
        return isQuiet(e[at + 5], kQuietZone, e[at + 4]) &&
               StandardFrame::match(StandardFrame::ofStart(e, start), StandardFrame::ofStop(e, at));
    }
};

/**
 * Standard 2 of 5 in the spaces, with one more bar at either end: light bars on a dark ground. Ragged edges of dark
 * bars pass its quiet zone, so the colour of its bars is what tells it from a standard symbol.
 */
struct Inverted {
    static constexpr std::uint32_t kSubcodes = kSubcodeCode25Inverted;
    static constexpr TQResultType kType = kTypeCode25Inverted;
    static constexpr Layout kLayout = Layout::Bars;
    static constexpr int kStartElements = 1 + Standard::kStartElements;
    static constexpr int kStopElements = Standard::kStopElements + 1;
    static constexpr float kQuietZone = 5;
    static constexpr float kMargin = 5;

    static bool isStart(const Elements& e, int at)
    {
        return e.isSpace(at + 1) && isQuiet(e[at - 1], kQuietZone, e[at]) && StandardFrame::ofStart(e, at + 1);
    }

    static bool isStop(const Elements& e, int at, int start)
    {
        return isQuiet(e[at + 6], kQuietZone, e[at + 5]) &&
               StandardFrame::match(StandardFrame::ofStart(e, start + 1), StandardFrame::ofStop(e, at));
    }
};

struct Matrix {
    static constexpr std::uint32_t kSubcodes = kSubcodeCode25Matrix;
    static constexpr TQResultType kType = kTypeCode25Matrix;
    static constexpr Layout kLayout = Layout::Matrix;
    static constexpr int kStartElements = 6;
    static constexpr int kStopElements = 5;
    static constexpr std::array kModules{2, 1, 1, 1, 1};
    static constexpr float kQuietZone = 5; // modules
    static constexpr float kMargin = 5;

    /** Against the start's mean module: encoders draw its wide bar up to four narrow ones wide. */
    static bool isStart(const Elements& e, int at)
    {
        // What the frame's limits leave of the quiet zone's test against the wide bar alone, which is quicker.
        constexpr float kQuietZoneOverWideBar = kQuietZone * kFrameLimits.low / kModules[0];
        if (!isQuiet(e[at - 1], kQuietZoneOverWideBar, e[at]))
            return false;
        const auto start = e.take<5>(at);
        return isQuiet(e[at - 1], kQuietZone, moduleOf(start, kModules)) && fitsFrame(start, kModules);
    }

    static bool isStop(const Elements& e, int at, int /*start*/)
    {
        return isQuiet(e[at + 5], kQuietZone, e[at + 4]) && fitsFrame(e.take<5>(at), kModules);
    }
};

struct Coop {
    static constexpr std::uint32_t kSubcodes = kSubcodeCode25Coop;
    static constexpr TQResultType kType = kTypeCode25Coop;
    static constexpr Layout kLayout = Layout::Coop;
    static constexpr int kStartElements = 4;
    static constexpr int kStopElements = 3;
    static constexpr float kQuietZone = 7.5f;
    static constexpr float kMargin = 7.5f;

    static bool isStart(const Elements& e, int at)
    {
        return isQuiet(e[at - 1], kQuietZone, e[at]) && fitsFrame(e.take<3>(at), {2, 1, 2});
    }

    static bool isStop(const Elements& e, int at, int /*start*/)
    {
        return isQuiet(e[at + 3], kQuietZone, e[at + 2]) && fitsFrame(e.take<3>(at), {1, 2, 2});
    }
};

} // namespace skaldo::code25
