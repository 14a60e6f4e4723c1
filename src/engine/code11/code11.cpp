#include "engine/code11/code11.h"

#include "engine/code11/text.h"
#include "engine/oned/quiet_zones.h"
#include "engine/oned/saving_decoder.h"
#include "engine/oned/two_widths.h"

namespace skaldo {
namespace code11 {
namespace {

/** In the order of kAlphabet, and then the start and stop character. */
constexpr unsigned kPatterns[] = {0b00001, 0b10001, 0b01001, 0b11000, 0b00101, 0b10100,
                                  0b01100, 0b00011, 0b10010, 0b10000, 0b00100, 0b00110};
constexpr int kStartStop = 11;

constexpr int kCharElements = 5;
/** A character and the gap after it. */
constexpr int kPitch = kCharElements + 1;
constexpr int kMinLength = 2;
constexpr int kMaxLength = 27;
constexpr int kMinElements = (kMinLength + 2) * kPitch - 1;

constexpr int kQuietZone = 5;   // narrow bars
constexpr float kMaxGap = 1.5f; // narrow elements
constexpr Limits kWideToNarrow{1.6f, 7};
constexpr Limits kNarrowLimits{0.7f, 1.5f};
constexpr Limits kWideLimits{0.83f, 1.2f};
/** Of the widths of characters, and of neighbouring gaps. */
constexpr Limits kWidthChange{0.75f, 1.3f};

enum class End { Start, Stop };

bool C11_checkStartStop(const Elements& elements, int at, End end)
{
    const int quietZone = elements[end == End::Start ? at - 1 : at + kCharElements];
    if (quietZone < kQuietZone * elements[at])
        return false;
    const auto e = elements.take<kCharElements>(at);
    const int gap = elements[end == End::Start ? at + kCharElements : at - 1];
    const bool narrowGap = static_cast<float>(gap) <= kMaxGap * static_cast<float>(end == End::Start ? e[1] : e[0]);

    // The three bars span four modules, and so do the two spaces with the gap.
    float bar = static_cast<float>(e[0] + e[2] + e[4]) / 4;
    float space = static_cast<float>(e[1] + e[3] + gap) / 4;
    if (end == End::Stop)
        std::swap(bar, space);
    return allHold(narrowGap, kNarrowLimits.admit(bar, e[0]), kNarrowLimits.admit(space, e[1]),
                   kNarrowLimits.admit(2 * bar, e[2]), kNarrowLimits.admit(2 * space, e[3]),
                   kNarrowLimits.admit(bar, e[4]));
}

template <std::size_t N>
bool isClean(const TwoWidths<N>& kind)
{
    const bool mixed = kind.wideCount > 0 && kind.narrowCount() > 0;
    return (!mixed || kWideToNarrow.admit(kind.wideMean, kind.narrowMean)) && kind.isEven(kNarrowLimits, kWideLimits);
}

std::optional<MeasuredChar> C11_checkChar(const Elements& elements, int at)
{
    const float threshold = midRange(elements.take<kCharElements>(at));
    const TwoWidths bars(elements.take<3>(at, 2), threshold);
    const TwoWidths spaces(elements.take<2>(at + 1, 2), threshold);
    const auto value = valueOf(interleave(bars, spaces), kPatterns);
    if (!value || !isClean(bars) || !isClean(spaces))
        return std::nullopt;
    return MeasuredChar{*value, std::min(bars.narrowMean, spaces.narrowMean)};
}

/** The characters between start and stop. */
struct Run {
    std::string letters;
    float narrowWidth = std::numeric_limits<float>::max();
};

std::optional<Run> C11_checkChars(const Elements& elements, int start)
{
    Run run;
    const int reference = elements.sum(start + kPitch, kPitch);
    for (int at = start; at + kPitch <= elements.size() && std::ssize(run.letters) <= kMaxLength; at += kPitch) {
        const auto character = C11_checkChar(elements, at);
        if (!character)
            break;
        run.narrowWidth = std::min(run.narrowWidth, character->narrowWidth);

        // The stop has the quiet zone in place of a gap, so its width is not compared.
        if (character->value == kStartStop && at != start) {
            const bool stops = std::ssize(run.letters) >= kMinLength && C11_checkStartStop(elements, at, End::Stop);
            return stops ? std::optional(run) : std::nullopt;
        }
        if (!kWidthChange.admit(reference, elements.sum(at, kPitch)))
            break;
        if (at == start) {
            if (character->value != kStartStop)
                break;
            continue;
        }
        if (!kWidthChange.admit(elements[at - 1], elements[at + kCharElements]))
            break;
        run.letters += kAlphabet[character->value];
    }
    return std::nullopt;
}

class CODE11Ctx final : public SavingDecoder {
public:
    explicit CODE11Ctx(const ONEDCtx& ctx)
        : SavingDecoder(Ties::First), settings_(ctx.settings), quietZoneCheck_(ctx.area.image)
    {
    }

private:
    void search(const Elements& elements, std::vector<RatedRead>& reads) override
    {
        for (int at = 1; at + kMinElements < elements.size(); ++at) {
            const auto run = C11_checkStartStop(elements, at, End::Start) ? C11_checkChars(elements, at) : std::nullopt;
            if (!run || run->letters.size() < settings_.CODE11_PARAM_MIN_LENGTH)
                continue;
            const auto data = checkedData(run->letters, settings_.CODE11_flags);
            if (!data || data->empty())
                continue;

            const int length = static_cast<int>(run->letters.size()) + 2;
            const int bars = 3 * length;
            const int stop = at + (length - 1) * kPitch;
            // As along the line: the margins that the start and the stop were tested for.
            const QuietZones quietZones{.leading = elements.toPixels(kQuietZone * static_cast<float>(elements[at])),
                                        .trailing = elements.toPixels(kQuietZone * static_cast<float>(elements[stop])),
                                        .fromBarMiddle = true};
            reads.push_back({makeRead(kTypeCode11, std::string(*data), elements, at, at + length * kPitch - 1, bars,
                                      run->narrowWidth),
                             static_cast<double>(data->size()), quietZones});
        }
    }

    /**
     * A line that enters the bars through their top or bottom takes the margin above or below them for a quiet zone,
     * and a piece of another symbol's bars for a start. Across the bars, the print before it shows.
     */
    bool isTrusted(const RatedRead& rated) override { return quietZoneCheck_.passes(rated.read, rated.quietZones); }

    const EngineSettings& settings_;
    QuietZoneCheck quietZoneCheck_;
};

} // namespace
} // namespace code11

std::unique_ptr<LineDecoder> CODE11Ctx_init(const ONEDCtx& ctx)
{
    return std::make_unique<code11::CODE11Ctx>(ctx);
}

} // namespace skaldo
