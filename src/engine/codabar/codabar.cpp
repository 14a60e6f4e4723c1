#include "engine/codabar/codabar.h"

#include "engine/oned/quiet_zones.h"
#include "engine/oned/two_widths.h"

#include <cmath>
#include <string_view>
#include <vector>

namespace skaldo {
namespace codabar {
namespace {

constexpr std::string_view CHARS_CODABAR = "0123456789-$:/.+ABCD";
constexpr unsigned CODABAR_BIT_TABLE[] = {3, 6, 9, 96, 18, 66, 33, 36, 48, 72, 12, 24, 69, 81, 84, 21, 26, 41, 11, 14};
constexpr int kFirstStartStop = 16;

constexpr int kCharElements = 7;
/** A character and the gap after it. */
constexpr int kPitch = kCharElements + 1;
/** Whatever the minimum length is set to: there is no check character. */
constexpr int kMinDataLength = 3;
constexpr int kMinElements = (kMinDataLength + 2) * kPitch - 1;

constexpr int kLeadingQuietZone = 3;       // times the first bar
constexpr float kTrailingQuietZone = 0.3f; // times the stop character
constexpr Limits kWideToNarrow{1.5f, 5};
constexpr Limits kBarToSpace{0.5f, 2};
constexpr float kMaxWidthChange = 1.5f;
/** Of the narrow width, as a line finds each edge a fraction of a pixel off. */
constexpr float kMaxElementDeviation = 1;

/** A character's value and its elements, sorted into narrow and wide. */
struct Character {
    int value;
    TwoWidths<4> bars;
    TwoWidths<3> spaces;

    /** Ink spread widens the bars and narrows the spaces by as much; the narrow width lies between. */
    float narrowWidth() const { return (bars.narrowMean + spaces.narrowMean) / 2; }

    /** Whether each element is about as wide as those of its class in another character. */
    bool fits(const Character& other) const
    {
        // Where the other character has no wide space, its wide bars less the ink spread stand for them.
        const float inkSpread = other.bars.narrowMean - other.spaces.narrowMean;
        const float wideSpace = other.spaces.wideCount > 0 ? other.spaces.wideMean : other.bars.wideMean - inkSpread;
        const float tolerance = kMaxElementDeviation * other.narrowWidth();
        const auto near = [&](int width, float expected) {
            return std::abs(static_cast<float>(width) - expected) <= tolerance;
        };
        for (std::size_t i = 0; i < bars.widths.size(); ++i) {
            if (!near(bars.widths[i], bars.isWide(i) ? other.bars.wideMean : other.bars.narrowMean))
                return false;
        }
        for (std::size_t i = 0; i < spaces.widths.size(); ++i) {
            if (!near(spaces.widths[i], spaces.isWide(i) ? wideSpace : other.spaces.narrowMean))
                return false;
        }
        return true;
    }
};

/** Bars and spaces are sorted apart, because ink spread moves their widths in opposite ways. */
std::optional<Character> CODABAR_checkChar(const Elements& elements, int at)
{
    const auto barWidths = elements.take<4>(at, 2);
    const auto spaceWidths = elements.take<3>(at + 1, 2);
    const auto [narrowBar, wideBar] = std::ranges::minmax(barWidths);
    const auto [narrowSpace, wideSpace] = std::ranges::minmax(spaceWidths);
    const float spaceSpread = spread(wideSpace, narrowSpace);
    if (!allHold(kWideToNarrow.admit(wideBar, narrowBar), !(spaceSpread > kWideToNarrow.high),
                 kBarToSpace.admit(narrowBar, narrowSpace)))
        return std::nullopt;

    const TwoWidths bars(barWidths, midRange(barWidths));
    const TwoWidths spaces(spaceWidths,
                           spaceSpread < kWideToNarrow.low ? static_cast<float>(wideSpace) : midRange(spaceWidths));
    const auto value = valueOf(interleave(bars, spaces), CODABAR_BIT_TABLE);
    return value ? std::optional(Character{*value, bars, spaces}) : std::nullopt;
}

/** The characters from the start to the stop, both included. */
struct Run {
    std::string letters;
    float narrowWidth = std::numeric_limits<float>::max();
};

/**
 * How wide a character is, to compare it with its neighbours. The start is measured from its first space, as print just
 * before it can pass for its first bar. The others are measured whole: from their first space, a '3', '5' or '9' at
 * three to one is eight narrow widths wide and a start, a stop or a '+' twelve, which the limit on the change refuses.
 */
int extentOf(const Elements& elements, int at, bool isStart)
{
    return isStart ? elements.sum(at + 1, kCharElements - 1) : elements.sum(at, kCharElements);
}

std::optional<Run> readRun(const Elements& elements, int start)
{
    Run run;
    int previousWidth = elements.sum(start, kCharElements);
    std::optional<Character> previous;
    for (int at = start; at + kPitch <= elements.size(); at += kPitch) {
        const auto character = CODABAR_checkChar(elements, at);
        const int width = extentOf(elements, at, at == start);
        if (!character || spread(previousWidth, width) >= kMaxWidthChange)
            break;
        const bool startOrStop = character->value >= kFirstStartStop;
        if (at == start && !startOrStop)
            break;
        // Print just before the start or just after the stop that the line took for part of it, or that joined one of
        // its bars, leaves an element of it unlike those of the data character beside it. So does a line that passed
        // beyond the end of its outermost bar.
        if (at == start + kPitch && !previous->fits(*character))
            break;
        if (at != start && startOrStop && !character->fits(*previous))
            break;

        run.letters += CHARS_CODABAR[character->value];
        run.narrowWidth = std::min(run.narrowWidth, character->bars.narrowMean);
        previousWidth = width;
        previous = character;
        if (at != start && startOrStop) {
            const bool quiet = static_cast<float>(elements[at + kCharElements]) >=
                               kTrailingQuietZone * static_cast<float>(elements.sum(at + 1, kCharElements - 1));
            return quiet ? std::optional(run) : std::nullopt;
        }
    }
    return std::nullopt;
}

float medianOf(std::vector<float> values)
{
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::ranges::nth_element(values, middle);
    return *middle;
}

/** The middle narrow width and the middle width of the data characters of a read. */
struct DataWidths {
    float narrow;
    float character;
};

/**
 * Where a slanting line enters or leaves the bars through their top or bottom, it can read the ends of the bars as a
 * start or a stop far narrower than the symbol, whose margins would then be as narrow. Between them the line crossed
 * the bars whole.
 */
DataWidths measureData(const Elements& elements, int start, std::size_t dataCharacters)
{
    std::vector<float> narrow;
    std::vector<float> characters;
    for (std::size_t k = 1; k <= dataCharacters; ++k) {
        const int at = start + static_cast<int>(k) * kPitch;
        // The run decoded it.
        const Character character = *CODABAR_checkChar(elements, at);
        narrow.push_back(character.narrowWidth());
        characters.push_back(static_cast<float>(elements.sum(at, kCharElements)));
    }
    return {medianOf(std::move(narrow)), medianOf(std::move(characters))};
}

class CODABARCtx final : public LineDecoder {
public:
    explicit CODABARCtx(const ONEDCtx& ctx)
        : keepsStartStop_(ctx.settings.CODABAR_flags & kCodabarFlagKeepStartStop),
          minDataLength_(std::max<std::size_t>(ctx.settings.CODABAR_PARAM_MIN_LENGTH, kMinDataLength)),
          quietZoneCheck_(ctx.area.image)
    {
    }

    std::optional<ONEDLineResult> findCandidate(const ScanLine& line) override
    {
        for (const Elements& elements : line.elements.bothWays()) {
            for (int at = 1; at + kMinElements < elements.size(); ++at) {
                auto symbol = readSymbol(elements, at);
                if (!symbol || (!line.confirming && (symbol->characters < longest_ ||
                                                     !quietZoneCheck_.passes(symbol->read, symbol->quietZones))))
                    continue;
                longest_ = symbol->characters;
                return std::move(symbol->read);
            }
        }
        return std::nullopt;
    }

private:
    struct Symbol {
        ONEDLineResult read;
        /** Start and stop included. */
        std::size_t characters;
        QuietZones quietZones;
    };

    std::optional<Symbol> readSymbol(const Elements& elements, int at) const
    {
        if (elements[at - 1] < kLeadingQuietZone * elements[at])
            return std::nullopt;
        const auto run = readRun(elements, at);
        if (!run || run->letters.size() - 2 < minDataLength_)
            return std::nullopt;

        const std::size_t length = run->letters.size();
        const int count = static_cast<int>(length) * kPitch - 1;
        // A stop is about as wide as a data character with its first bar.
        const DataWidths data = measureData(elements, at, length - 2);
        return Symbol{makeRead(kTypeCodabar, keepsStartStop_ ? run->letters : run->letters.substr(1, length - 2),
                               elements, at, at + count, count, run->narrowWidth),
                      length,
                      {.leading = elements.toPixels(kLeadingQuietZone * data.narrow),
                       .trailing = elements.toPixels(kTrailingQuietZone * data.character),
                       .passesDots = true}};
    }

    const bool keepsStartStop_;
    const std::size_t minDataLength_;
    /** A shorter read than an earlier one may be a piece of it. If it is not, the next pass finds it. */
    std::size_t longest_ = 0;
    QuietZoneCheck quietZoneCheck_;
};

} // namespace
} // namespace codabar

std::unique_ptr<LineDecoder> CODABARCtx_init(const ONEDCtx& ctx)
{
    return std::make_unique<codabar::CODABARCtx>(ctx);
}

} // namespace skaldo
