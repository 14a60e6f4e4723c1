#include "engine/code39/code39.h"

#include "engine/code39/characters.h"
#include "engine/code39/row_scan.h"
#include "engine/code39/text.h"
#include "engine/oned/saving_decoder.h"

#include <cmath>

namespace skaldo {
namespace code39 {
namespace {

/** A character and the gap after it. */
constexpr int kPitch = kCharElements + 1;
/** Start, one character and stop. */
constexpr int kMinElements = 3 * kPitch - 1;
constexpr float kMaxWidthChange = 1.5f;
constexpr float kQuietZone = 3; // narrow elements

/** The characters from a start character on, that one included. */
struct Run {
    std::string letters;
    bool stopped = false;
    float deviation = 0;
    float narrowBarSum = 0;
    /** Of all narrow elements of the start and of the stop, which ink spread leaves as they are. */
    float startNarrowWidth = 0;
    float stopNarrowWidth = 0;

    /** Above all, longer is better; then more even. */
    double quality() const
    {
        constexpr double kGainPerCharacter = 1.2;
        constexpr double kPerfectDeviation = 0.1;

        const auto length = static_cast<double>(letters.size());
        return std::pow(kGainPerCharacter, length) * (stopped ? 2 : 1) * length /
               (deviation > 0 ? deviation : kPerfectDeviation);
    }
};

class CODE39Ctx final : public SavingDecoder {
public:
    explicit CODE39Ctx(const ONEDCtx& ctx)
        : SavingDecoder(Ties::Last),
          ctx_(ctx),
          flags_(ctx.settings.CODE39_flags),
          vinMode_(flags_ & kCode39FlagVinOnly),
          quietZoneCheck_(ctx.area.image)
    {
    }

    void searchArea() override
    {
        if (vinMode_ && !hasSavedRead())
            CODE39_scanGrayscale(ctx_);
    }

private:
    void search(const Elements& elements, std::vector<RatedRead>& reads) override
    {
        for (int at = 1; at + kMinElements < elements.size(); ++at) {
            if (!isStart(elements, at, vinMode_))
                continue;
            const Run run = readRun(elements, at);
            if (auto text = decodeRun(run)) {
                const int length = static_cast<int>(run.letters.size());
                const int count = length * kPitch - 1;
                // The start's second element is wide, the stop's eighth narrow.
                const QuietZones quietZones{.leading = elements.toPixels(kQuietZone * run.startNarrowWidth),
                                            .trailing = elements.toPixels(kQuietZone * run.stopNarrowWidth),
                                            .leadingSpace = elements.toPixels(static_cast<float>(elements[at + 1]))};
                reads.push_back({makeRead(text->type, std::move(text->bytes), elements, at, at + count, count,
                                          run.narrowBarSum / static_cast<float>(length)),
                                 run.quality(), quietZones});
            }
        }
    }

    bool isTrusted(const RatedRead& rated) override { return quietZoneCheck_.passes(rated.read, rated.quietZones); }

    Run readRun(const Elements& elements, int start) const
    {
        Run run;
        int previousWidth = elements.sum(start, kCharElements);
        for (int at = start; at + kPitch <= elements.size() && !run.stopped; at += kPitch) {
            const auto widths = elements.take<kCharElements>(at);
            const auto character = C39_checkChar(widths, vinMode_);
            if (!character || spread(previousWidth, sumOf(widths)) >= kMaxWidthChange)
                break;
            if (character->letter == kStartStop && run.letters.size() >= 2) {
                if (static_cast<float>(elements[at + kCharElements]) <= kQuietZone * character->narrowWidth)
                    break;
                run.stopped = true;
                run.stopNarrowWidth = character->narrowWidth;
            }
            if (run.letters.empty())
                run.startNarrowWidth = character->narrowWidth;
            run.letters += character->letter;
            run.deviation += character->deviation;
            run.narrowBarSum += character->narrowBarWidth;
            previousWidth = sumOf(widths);
        }
        return run;
    }

    std::optional<Text> decodeRun(const Run& run) const
    {
        const std::size_t length = run.letters.size();
        // The start test looks at a few of the widths alone, and passes a data character now and then: where the
        // picture's edge cuts through the start, or a line comes into the bars through their top, that would begin a
        // read inside the data. Only the start character begins a symbol.
        if (!(run.stopped || (flags_ & kCode39FlagStopOptional)) || length < 2 ||
            length - 2 < ctx_.settings.CODE39_PARAM_MIN_LENGTH || run.letters.front() != kStartStop)
            return std::nullopt;
        // Six characters without a stop may be the beginning of anything.
        const std::uint32_t flags = run.stopped ? flags_ : flags_ & ~std::uint32_t{kCode39FlagCode32};
        return decodeText(std::string_view(run.letters).substr(1, length - (run.stopped ? 2 : 1)), flags);
    }

    const ONEDCtx& ctx_;
    const std::uint32_t flags_;
    const bool vinMode_;
    QuietZoneCheck quietZoneCheck_;
};

} // namespace
} // namespace code39

std::unique_ptr<LineDecoder> CODE39Ctx_init(const ONEDCtx& ctx)
{
    return std::make_unique<code39::CODE39Ctx>(ctx);
}

} // namespace skaldo
