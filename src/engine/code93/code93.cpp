#include "engine/code93/code93.h"

#include "engine/code93/text.h"
#include "engine/oned/saving_decoder.h"
#include "engine/oned/two_widths.h"

namespace skaldo {
namespace code93 {
namespace {

constexpr int kCharElements = 6;
constexpr int kCharModules = 9;
/** Start, one character, two check characters, stop and termination bar. */
constexpr int kMinElements = 5 * kCharElements + 1;
constexpr float kMaxWidthChange = 2;
/**
 * Light before the start and after the termination bar: a quarter of the ten modules that printers leave, so that
 * print nearer than that, measured a little short, does not cost the read. Without it, noise on a plain grey area,
 * stretched to the line's range, cuts into widths that pass for a short symbol often enough: nearly every six widths
 * round to some character, and the two check characters hold once in about two thousand reads.
 */
constexpr float kQuietZone = 2.5f; // modules

/** In the order of CHARS93: one bit for each module, set for a dark one. */
constexpr unsigned C93_BIT_TABLE[] = {
    0b100010100, 0b101001000, 0b101000100, 0b101000010, 0b100101000, 0b100100100, 0b100100010, 0b101010000,
    0b100010010, 0b100001010, 0b110101000, 0b110100100, 0b110100010, 0b110010100, 0b110010010, 0b110001010,
    0b101101000, 0b101100100, 0b101100010, 0b100110100, 0b100011010, 0b101011000, 0b101001100, 0b101000110,
    0b100101100, 0b100010110, 0b110110100, 0b110110010, 0b110101100, 0b110100110, 0b110010110, 0b110011010,
    0b101101100, 0b101100110, 0b100110110, 0b100111010, 0b100101110, 0b111010100, 0b111010010, 0b111001010,
    0b101101110, 0b101110110, 0b110101110, 0b100100110, 0b111011010, 0b111010110, 0b100110010,
};
static_assert(std::size(C93_BIT_TABLE) == CHARS93.size());

/** Without its first bar, which may have merged with what lies before the symbol. */
constexpr std::array kStartModules{1, 1, 1, 4, 1};
constexpr std::array kStopModules{1, 1, 1, 1, 4, 1, 1};

template <std::size_t N>
std::array<int, N> roundToModules(std::array<int, N> widths, int modules)
{
    const float module = static_cast<float>(sumOf(widths)) / static_cast<float>(modules);
    for (int& width : widths)
        width = roundF(static_cast<float>(width) / module);
    return widths;
}

template <std::size_t N>
bool matches(const Elements& elements, int at, const std::array<int, N>& modules)
{
    return roundToModules(elements.take<N>(at), sumOf(modules)) == modules;
}

bool isStart(const Elements& elements, int at)
{
    // The cheap test first: what rounds to four modules is more than twice what rounds to one.
    return elements[at + 4] > 2 * std::max({elements[at + 2], elements[at + 3], elements[at + 5]}) &&
           matches(elements, at + 1, kStartModules);
}

/** The width of a module in the start, which leaves out its first bar. */
float moduleOfStart(const Elements& elements, int at)
{
    return static_cast<float>(elements.sum(at + 1, kStartModules.size())) / static_cast<float>(sumOf(kStartModules));
}

/** Whether the start's first bar is wider than a module, having merged with print before the symbol. */
bool hasMergedFirstBar(const Elements& elements, int at)
{
    return roundF(static_cast<float>(elements[at]) / moduleOfStart(elements, at)) > 1;
}

/**
 * Where the first bar begins. Where it has merged with print beyond the quiet zone, that is one module before the
 * rest of the start, and not where the print begins.
 */
TQPointF startOf(const Elements& elements, int at)
{
    if (!hasMergedFirstBar(elements, at))
        return elements.edge(at);
    const TQPointF rest = elements.edge(at + 1);
    return rest - normalized(rest - elements.edge(at)) * elements.toPixels(moduleOfStart(elements, at));
}

std::optional<char> readCharacter(const std::array<int, kCharElements>& widths)
{
    const auto modules = roundToModules(widths, kCharModules);
    if (sumOf(modules) != kCharModules || std::ranges::min(modules) == 0)
        return std::nullopt;

    unsigned pattern = 0;
    for (std::size_t i = 0; i < modules.size(); ++i)
        pattern = pattern << modules[i] | (i % 2 == 0 ? (1u << modules[i]) - 1 : 0);
    const auto value = valueOf(pattern, C93_BIT_TABLE);
    return value ? std::optional(CHARS93[*value]) : std::nullopt;
}

/** Whether the space after the termination bar is as wide as the quiet zone, or the line ends within it. */
bool hasTrailingQuietZone(const Elements& elements, int end, float zone)
{
    return end >= elements.size() || static_cast<float>(elements[end]) >= zone ||
           static_cast<float>(elements.sum(end, elements.size() - end)) < zone;
}

/**
 * The same before the start. Where its first bar has merged with print, the line found no space there, and only the
 * margin across the bars is judged.
 */
bool hasLeadingQuietZone(const Elements& elements, int at, float zone)
{
    return at == 0 || hasMergedFirstBar(elements, at) || static_cast<float>(elements[at - 1]) >= zone ||
           static_cast<float>(elements.sum(0, at)) < zone;
}

/** The characters between the start and the stop. */
std::optional<std::string> readLetters(const Elements& elements, int start)
{
    std::string letters;
    int previousWidth = elements.sum(start + 1, kStartModules.size());
    for (int at = start + kCharElements; at + std::ssize(kStopModules) <= elements.size(); at += kCharElements) {
        const auto widths = elements.take<kCharElements>(at);
        if (spread(previousWidth, sumOf(widths)) >= kMaxWidthChange)
            break;
        const auto letter = readCharacter(widths);
        if (!letter)
            return matches(elements, at, kStopModules) ? std::optional(letters) : std::nullopt;
        letters += *letter;
        previousWidth = sumOf(widths);
    }
    return std::nullopt;
}

class CODE93Ctx final : public SavingDecoder {
public:
    explicit CODE93Ctx(const ONEDCtx& ctx)
        : SavingDecoder(Ties::Last), settings_(ctx.settings), quietZoneCheck_(ctx.area.image)
    {
    }

private:
    void search(const Elements& elements, std::vector<RatedRead>& reads) override
    {
        // From the first element on: where the picture's edge runs along the start's first bar, that bar is the
        // line's first element, or its last one when read backwards, with nothing before it.
        for (int at = 0; at + kMinElements <= elements.size(); ++at) {
            const auto letters = isStart(elements, at) ? readLetters(elements, at) : std::nullopt;
            const auto data = letters ? checkedData(*letters) : std::nullopt;
            if (!data || data->empty() || data->size() < settings_.CODE93_PARAM_MIN_LENGTH)
                continue;

            auto bytes =
                settings_.CODE93_flags & kCode93FlagFullAscii ? CODE93_decodeExtended(*data) : std::string(*data);
            const int length = static_cast<int>(letters->size()) + 2;
            const int end = at + length * kCharElements + 1;
            const float quietZone = kQuietZone * moduleOfStart(elements, at);
            if (!hasLeadingQuietZone(elements, at, quietZone) || !hasTrailingQuietZone(elements, end, quietZone))
                continue;
            auto read = makeRead(kTypeCode93, std::move(bytes), elements, at, end, length * kCharModules + 1);
            read.extent.start = startOf(elements, at);
            const float across = elements.toPixels(quietZone);
            reads.push_back({std::move(read), static_cast<double>(length), {.leading = across, .trailing = across}});
        }
    }

    bool isTrusted(const RatedRead& rated) override { return quietZoneCheck_.passes(rated.read, rated.quietZones); }

    const EngineSettings& settings_;
    QuietZoneCheck quietZoneCheck_;
};

} // namespace
} // namespace code93

std::unique_ptr<LineDecoder> CODE93Ctx_init(const ONEDCtx& ctx)
{
    return std::make_unique<code93::CODE93Ctx>(ctx);
}

} // namespace skaldo
