#include "engine/telepen/telepen.h"

#include "engine/oned/line_reader.h"
#include "engine/oned/quiet_zones.h"
#include "engine/oned/sightings.h"
#include "engine/oned/two_widths.h"
#include "engine/telepen/text.h"

#include <algorithm>
#include <limits>

namespace skaldo {
namespace telepen {
namespace {

constexpr int kStartElements = 12;
constexpr int kStopElements = 11;
constexpr int kMinDataElements = 16;
constexpr int kMaxDataElements = 498;
constexpr int kMinElements = kStartElements + kMinDataElements + kStopElements;

// In modules.
constexpr int kWideModules = 3;
constexpr int kQuietZone = 6;
constexpr int kMaxFrameNarrow = 2;
constexpr float kMaxFrameWide = 5;
constexpr float kMinDataWide = 1.8f;
constexpr float kMaxDataWide = 6;
/**
 * Every wide element has three modules, and ink spread widens those of one colour alike. Where they differ by more,
 * the elements are those of other print, which has widths between.
 */
constexpr float kMaxWideSpread = 1.6f;

/** A start and the stop that goes with it, as patterns of narrow and wide elements. */
struct Frame {
    unsigned start;
    unsigned stop;
    Mode mode;
};
constexpr Frame kFrames[] = {
    {0b000000000011, 0b11000000000, Mode::AsciiOnly},
    {0b000000001001, 0b10010000000, Mode::Numeric},
    {0b000000100001, 0b10000100000, Mode::Ascii},
};

/** What may be a start or a stop, both of which have two wide elements. */
struct FrameEnd {
    unsigned pattern;
    float module;
};

template <std::size_t N>
std::optional<FrameEnd> TELEPEN_checkStartStop(const Elements& elements, int at, int quietZoneAt, int outerBarAt)
{
    // The cheap test first: the outer bar is narrow in every frame.
    if (elements[quietZoneAt] * kMaxFrameNarrow < kQuietZone * elements[outerBarAt])
        return std::nullopt;

    const auto widths = elements.take<N>(at);
    const float module = static_cast<float>(sumOf(widths)) / (N + 2 * (kWideModules - 1));
    if (static_cast<float>(elements[quietZoneAt]) < kQuietZone * module ||
        static_cast<float>(std::ranges::max(widths)) > kMaxFrameWide * module)
        return std::nullopt;
    return FrameEnd{TwoWidths(widths, kMaxFrameNarrow * module).pattern, module};
}

/** Whether the wide bars of the data agree in width, and so do its wide spaces. */
bool widesAgree(const Elements& elements, int data, int stop, float module)
{
    for (const int first : {data, data + 1}) {
        int narrowest = std::numeric_limits<int>::max();
        int widest = 0;
        for (int at = first; at < stop; at += 2) {
            if (static_cast<float>(elements[at]) > kMinDataWide * module) {
                narrowest = std::min(narrowest, elements[at]);
                widest = std::max(widest, elements[at]);
            }
        }
        if (static_cast<float>(widest) > kMaxWideSpread * static_cast<float>(narrowest))
            return false;
    }
    return true;
}

/**
 * Noise in a wide element can cut it into two narrow ones with a sliver of the other colour between them. The modules
 * stay where they were and a character's parity holds, and two such cuts can leave the check as it was. A real narrow
 * element, however thin blur leaves it, runs along the bars, and lines beside this one cut it as well.
 */
constexpr float kMaxSliver = 0.75f;                              // modules
constexpr std::array kBesideDistances{1.0f, -1.0f, 2.0f, -2.0f}; // modules along the bars
/**
 * Edges that a line beside it finds nearer than this to the outer edges of the narrow elements around it may be those
 * edges, which another cut moves a little.
 */
constexpr float kSliverEdgeMargin = 0.5f; // modules

/** In pixels along a line from a point on it. */
struct Window {
    float from;
    float to;
};

/**
 * For each thin element between two narrow ones in the data, where a line beside this one must find its two edges,
 * measured from the read's start: inside the narrow elements around it. Across a wide element cut by a speck, such a
 * line finds none there.
 */
std::vector<Window> sliverWindows(const Elements& elements, int data, int stop, float module, const Segment& extent)
{
    const TQPointF direction = normalized(extent.end - extent.start);
    const float margin = kSliverEdgeMargin * elements.toPixels(module);
    const auto distance = [&](int edge) { return dot(elements.edge(edge) - extent.start, direction); };
    const float narrow = kMinDataWide * module;
    std::vector<Window> windows;
    for (int at = data; at < stop; ++at) {
        if (static_cast<float>(elements[at]) < kMaxSliver * module && static_cast<float>(elements[at - 1]) < narrow &&
            static_cast<float>(elements[at + 1]) < narrow)
            windows.push_back({distance(at - 1) + margin, distance(at + 2) - margin});
    }
    return windows;
}

/** How many of a line's edges lie strictly inside the window, measured along `direction` from `origin`. */
int edgesWithin(const Elements& elements, TQPointF origin, TQPointF direction, const Window& window)
{
    int inside = 0;
    for (int edge = 0; edge <= elements.size(); ++edge) {
        const float t = dot(elements.edge(edge) - origin, direction);
        inside += t > window.from && t < window.to ? 1 : 0;
    }
    return inside;
}

/** The values of a symbol, check value included, that parity and check alone do not tell from noise. */
constexpr std::size_t kMaxShortValues = 4;
constexpr std::size_t kMaxSightings = 100;

class TELEPENCtx final : public LineDecoder {
public:
    explicit TELEPENCtx(const ONEDCtx& ctx)
        : settings_(ctx.settings), image_(ctx.area.image), reader_(ctx), sightings_(ctx.params, kMaxSightings)
    {
    }

    std::optional<ONEDLineResult> findCandidate(const ScanLine& line) override
    {
        for (const Elements& elements : line.elements.bothWays()) {
            for (int at = 1; at + kMinElements < elements.size(); ++at) {
                auto read = readSymbol(elements, at, line.step);
                if (read && (line.confirming || isSeenEnough(*read, line.ends)))
                    return latest_ = std::move(read->read);
            }
        }
        return std::nullopt;
    }

    std::optional<ONEDLineResult> savedRead() override { return latest_; }

private:
    struct Symbol {
        ONEDLineResult read;
        std::size_t values;
    };

    /** Only other lines count as a second sighting. */
    bool isSeenEnough(const Symbol& symbol, const Segment& line)
    {
        return symbol.values > kMaxShortValues || sightings_.see(symbol.read.code.bytes, line);
    }

    std::optional<Symbol> readSymbol(const Elements& elements, int first, float step)
    {
        const auto start = TELEPEN_checkStartStop<kStartElements>(elements, first, first - 1, first);
        const auto* frame = start ? std::ranges::find(kFrames, start->pattern, &Frame::start) : std::end(kFrames);
        if (frame == std::end(kFrames))
            return std::nullopt;

        pairs_.clear();
        const int data = first + kStartElements;
        for (int at = data; at + kStopElements < elements.size() && at - data <= kMaxDataElements; at += 2) {
            const int end = at + kStopElements;
            const auto stop = TELEPEN_checkStartStop<kStopElements>(elements, at, end, end - 1);
            if (stop && stop->pattern == frame->stop && at - data >= kMinDataElements) {
                if (!widesAgree(elements, data, at, start->module))
                    break;
                auto text = TELEPEN_decodeChars(frame->mode);
                if (!text)
                    break;
                auto read = makeRead(kTypeTelepen, std::move(text->text), elements, first, end, end - first,
                                     (start->module + stop->module) / 2);
                if (!areSliversCutBeside(elements, data, at, start->module, read.extent, step))
                    break;
                return Symbol{std::move(read), text->values};
            }

            const auto pair = elements.take<2>(at);
            if (static_cast<float>(std::ranges::max(pair)) > kMaxDataWide * start->module)
                break;
            pairs_.push_back(static_cast<Pair>(TwoWidths(pair, kMinDataWide * start->module).pattern));
        }
        return std::nullopt;
    }

    /** Whether lines beside this one cut every thin element that lies between two narrow ones in the data. */
    bool areSliversCutBeside(const Elements& elements, int data, int stop, float module, const Segment& extent,
                             float step)
    {
        const std::vector<Window> windows = sliverWindows(elements, data, stop, module, extent);
        if (windows.empty())
            return true;
        const auto along = alongTheBars(image_, extent);
        if (!along)
            return true;

        const TQPointF direction = normalized(extent.end - extent.start);
        const float pixels = elements.toPixels(module);
        std::vector<bool> cut(windows.size(), false);
        std::size_t uncut = windows.size();
        for (const float modules : kBesideDistances) {
            const TQPointF shift = *along * (modules * pixels);
            const TQPointF origin = extent.start + shift;
            const Segment ends{origin - direction * (kQuietZone * pixels),
                               extent.end + shift + direction * (kQuietZone * pixels)};
            reader_.ONED_scanLine({.ends = ends, .step = step}, [&](const ScanLine& line) {
                for (std::size_t k = 0; k < windows.size(); ++k) {
                    if (!cut[k] && edgesWithin(line.elements, origin, direction, windows[k]) >= 2) {
                        cut[k] = true;
                        --uncut;
                    }
                }
                return uncut == 0;
            });
            if (uncut == 0)
                return true;
        }
        return false;
    }

    struct Text {
        std::string text;
        std::size_t values;
    };

    std::optional<Text> TELEPEN_decodeChars(Mode mode) const
    {
        const auto values = decodeValues(pairs_);
        if (!values)
            return std::nullopt;
        auto text = decodeText(*values, settings_.TELEPEN_flags & kTelepenFlagNumeric ? Mode::Numeric : mode);
        if (!text || text->size() < settings_.TELEPEN_PARAM_MIN_LENGTH)
            return std::nullopt;
        return Text{std::move(*text), values->size()};
    }

    const EngineSettings& settings_;
    GrayView image_;
    LineReader reader_;
    std::vector<Pair> pairs_;
    Sightings<std::string> sightings_;
    std::optional<ONEDLineResult> latest_;
};

} // namespace
} // namespace telepen

std::unique_ptr<LineDecoder> TELEPENCtx_init(const ONEDCtx& ctx)
{
    return std::make_unique<telepen::TELEPENCtx>(ctx);
}

} // namespace skaldo
