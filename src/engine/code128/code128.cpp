#include "engine/code128/code128.h"

#include "engine/checks/vin.h"
#include "engine/code128/characters.h"
#include "engine/code128/text.h"
#include "engine/oned/quiet_zones.h"
#include "engine/oned/sightings.h"

namespace skaldo {
namespace code128 {
namespace {

constexpr Limits kStrictLimits{0.65f, 1.7f};
constexpr Limits kLooseLimits{0.45f, 1.9f};
/** Of the widths of neighbouring characters. */
constexpr Limits kWidthChange{0.5f, 1.8f};

/** Start, data and check character. */
constexpr int kMinCharacters = 3;
/**
 * Start, two data characters and check. Their check is one value in 103, which pieces of noise pass now and then where
 * lines are cut in very many ways.
 */
constexpr std::size_t kMaxShortCharacters = 4;
constexpr std::size_t kMaxSightings = 100;
/** Of the outermost bars, as along the line. */
constexpr float kQuietZone = 3;
/** A vehicle identification number takes at least this many, even with its digits in pairs. */
constexpr int kMinVinCharacters = 11;

class CODE128Ctx final : public LineDecoder {
public:
    explicit CODE128Ctx(const ONEDCtx& ctx)
        : settings_(ctx.settings),
          center_(ctx.engine.scanCenter()),
          vinOnly_((settings_.CODE128_flags & kCode128FlagVinOnly) != 0),
          limits_(vinOnly_ || settings_.g_code128_verifyLocation ? kLooseLimits : kStrictLimits),
          sightings_(ctx.params, kMaxSightings),
          quietZoneCheck_(ctx.area.image)
    {
    }

    std::optional<ONEDLineResult> findCandidate(const ScanLine& line) override
    {
        const int shortest = (vinOnly_ ? kMinVinCharacters : kMinCharacters) * kCharElements + kStopElements;
        for (const Elements& elements : line.elements.bothWays()) {
            for (int at = 1; at + shortest < elements.size(); ++at) {
                if (!isStart(elements, at, limits_))
                    continue;
                auto read = readSymbol(elements, at);
                if (read && !line.confirming &&
                    (!hasQuietZones(*read, elements, at) || !isSeenEnough(*read, line.ends)))
                    continue;
                if (read && (line.confirming || !settings_.g_useCentricScanning))
                    return read;
                if (read)
                    addC128Result(std::move(*read));
            }
        }
        return std::nullopt;
    }

    std::optional<ONEDLineResult> savedRead() override { return std::move(nearest_); }

private:
    /** Data can look like the stop character, so a stop that gives no read does not end the walk. */
    std::optional<ONEDLineResult> readSymbol(const Elements& elements, int start)
    {
        values_.clear();
        int previousWidth = elements.sum(start, kCharElements - 1);
        for (int at = start; at + kStopElements < elements.size(); at += kCharElements) {
            if (values_.size() >= kMinCharacters && C128_checkStop(elements, at, limits_) &&
                kWidthChange.admit(previousWidth * kStopModules, elements.sum(at, kStopElements) * kCharModules)) {
                if (auto read = decode(elements, start, at + kStopElements))
                    return read;
            }

            const int width = elements.sum(at, kCharElements - 1);
            const auto value = C128_checkCharNew(elements.take<kCharElements>(at));
            if (!value || !kWidthChange.admit(previousWidth, width) || (*value >= kStartA) != (at == start))
                break;
            values_.push_back(*value);
            previousWidth = width;
        }
        return std::nullopt;
    }

    std::optional<ONEDLineResult> decode(const Elements& elements, int start, int end) const
    {
        auto text = C128_decode(values_);
        if (!text || text->bytes.empty() || (vinOnly_ && !holdsVin(text->bytes)))
            return std::nullopt;
        if (settings_.CODE128_USE_PREFIX_RESULT == kResultPrefixAlways)
            text->bytes.insert(0, text->gs1 ? "]C1" : "]C0");

        const int modules = static_cast<int>(values_.size()) * kCharModules + kStopModules;
        auto read = makeRead(kTypeCode128, std::move(text->bytes), elements, start, end, modules);
        read.code.gs1 = text->gs1;
        return read;
    }

    /** Only other lines count as a second sighting of a short symbol. */
    bool isSeenEnough(const ONEDLineResult& read, const Segment& line)
    {
        return values_.size() > kMaxShortCharacters || sightings_.see(read.code.bytes, line);
    }

    /**
     * A line that enters the bars through their top or bottom takes the margin above or below them for a quiet zone,
     * and a start among the data for the symbol's own. Across the bars, the characters before it show.
     */
    bool hasQuietZones(const ONEDLineResult& read, const Elements& elements, int start)
    {
        const int end = start + static_cast<int>(values_.size()) * kCharElements + kStopElements;
        const int modules = static_cast<int>(values_.size()) * kCharModules + kStopModules;
        ONEDLineResult measured = read;
        measured.code.moduleSizeX = elements.toPixels(static_cast<float>(elements.sum(start, end - start)) / modules);
        return quietZoneCheck_.passes(
            measured, {.leading = elements.toPixels(kQuietZone * static_cast<float>(elements[start])),
                       .trailing = elements.toPixels(kQuietZone * static_cast<float>(elements[end - 1]))});
    }

    static bool holdsVin(std::string text) { return ValidateVIN(text).has_value(); }

    /** In centric scanning, the read nearest to the centre wins. */
    void addC128Result(ONEDLineResult read)
    {
        const auto distance = [&](const ONEDLineResult& r) { return distanceF(r.extent.middle(), center_); };
        if (read.code.bytes.size() > 1 && (!nearest_ || distance(read) < distance(*nearest_)))
            nearest_ = std::move(read);
    }

    const EngineSettings& settings_;
    const TQPointF center_;
    const bool vinOnly_;
    const Limits limits_;
    std::vector<std::uint8_t> values_;
    Sightings<std::string> sightings_;
    QuietZoneCheck quietZoneCheck_;
    std::optional<ONEDLineResult> nearest_;
};

} // namespace
} // namespace code128

std::unique_ptr<LineDecoder> CODE128Ctx_init(const ONEDCtx& ctx)
{
    return std::make_unique<code128::CODE128Ctx>(ctx);
}

} // namespace skaldo
