/*
 * Looks along a scan line, in both directions, for 2 of 5 symbols of the variants that the
 * settings turn on. For each start pattern, C25_checkChars gathers digits up to a stop and has
 * C25_decode turn them into text. A first read must pass the quiet zone check and then be matched
 * alongside; a confirming line needs neither.
 */
#include "engine/code25/code25.h"

#include "engine/code25/text.h"
#include "engine/code25/variants.h"
#include "engine/oned/parallel_check.h"
#include "engine/oned/quiet_zones.h"

namespace skaldo {
namespace code25 {
namespace {

class CODE25Ctx final : public LineDecoder {
public:
    explicit CODE25Ctx(const ONEDCtx& ctx)
        : settings_(ctx.settings), parallelCheck_(ctx), quietZoneCheck_(ctx.area.image)
    {
    }

    std::optional<ONEDLineResult> findCandidate(const ScanLine& line) override
    {
        if (line.confirming)
            return readAnyVariant(line.elements);
        auto read = readAnyVariant(line.elements, &quietZoneCheck_);
        if (!read || readsAlongside(*read))
            return read;
        return std::nullopt;
    }

private:
    bool readsAlongside(const ONEDLineResult& read)
    {
        // Only the bytes are compared, so reads of different types still agree. These reads skip
        // the quiet zone check.
        return parallelCheck_.confirmsOnce(read, [&](const Elements& elements) {
            const auto other = readAnyVariant(elements);
            return other && other->code.bytes == read.code.bytes;
        });
    }

    /**
     * With a check, a read must also find its quiet zones across the bars: a line that leaves them through their top or
     * bottom, or whose smoothing blurs the narrow elements at the picture's edge into one, takes a margin for a quiet
     * zone where the data goes on, and the data's narrow elements for a start or a stop.
     */
    std::optional<ONEDLineResult> readAnyVariant(const Elements& elements, QuietZoneCheck* check = nullptr) const
    {
        return firstOf<Interleaved, Standard, Inverted, Matrix, Coop>(elements, check);
    }

    template <typename... Variants>
    std::optional<ONEDLineResult> firstOf(const Elements& elements, QuietZoneCheck* check) const
    {
        std::optional<ONEDLineResult> read;
        // The fold stops at the first variant that reads, so the order of the list decides between
        // variants that fit the same bars. If none does, read is left empty.
        static_cast<void>(((read = search<Variants>(elements, check)) || ...));
        return read;
    }

    template <typename Variant>
    std::optional<ONEDLineResult> search(const Elements& line, QuietZoneCheck* check) const
    {
        // Room for at least one character: Interleaved needs 4 + 10 + 3 = 17 elements.
        constexpr int kMinElements = Variant::kStartElements + pitchOf(Variant::kLayout) + Variant::kStopElements;

        if (!(settings_.g_c25Config & Variant::kSubcodes))
            return std::nullopt;
        for (const Elements& elements : line.bothWays()) {
            // Begins at 1 because isStart looks at the element before the start as its quiet zone.
            for (int at = 1; at + kMinElements < elements.size(); ++at) {
                if (!Variant::isStart(elements, at))
                    continue;
                // A candidate without its quiet zones does not end the search; later starts are
                // still tried.
                auto read = C25_checkChars<Variant>(elements, at);
                if (read && (!check || check->passes(read->read, read->quietZones)))
                    return std::move(read->read);
            }
        }
        return std::nullopt;
    }

    struct Candidate {
        ONEDLineResult read;
        QuietZones quietZones;
    };

    // Walks from the start one pitch at a time. The stop is tested only after a character, so a
    // run that gets through holds at least one.
    template <typename Variant>
    std::optional<Candidate> C25_checkChars(const Elements& elements, int start) const
    {
        constexpr int kPitch = pitchOf(Variant::kLayout);

        DigitRun run(Variant::kLayout, settings_.g_c25Config & kSubcodeCode25Iata);
        int at = start + Variant::kStartElements;
        do {
            // Leaves room for this character, a stop and the element after it, which isStop reads
            // as the quiet zone.
            if (at + kPitch + Variant::kStopElements >= elements.size() || !run.add(elements, at))
                return std::nullopt;
            at += kPitch;
        } while (!Variant::isStop(elements, at, start));

        // A digit read with wider tolerances counts only in a run of 14 whose check digit fits,
        // whether or not the settings ask for a check digit.
        if (run.isRescued() && !C25_checkITF14(run.digits()))
            return std::nullopt;
        // Layouts other than Interleaved add to neither excess, so they pass here with zero
        // against zero.
        if (!run.hasEvenExcess())
            return std::nullopt;
        auto text = C25_decode({Variant::kType, run.digits()}, settings_);
        if (!text)
            return std::nullopt;
        const int end = at + Variant::kStopElements;
        return Candidate{
            makeRead(text->type, std::move(text->bytes), elements, start, end, end - start, run.narrowWidth()),
            {.leading = elements.toPixels(Variant::kMargin * run.firstModule()),
             .trailing = elements.toPixels(Variant::kMargin * run.lastModule()),
             .followsFaintBar = text->type == kTypeCode25Iata}};
    }

    const EngineSettings& settings_;
    ParallelCheck parallelCheck_;
    QuietZoneCheck quietZoneCheck_;
};

} // namespace
} // namespace code25

std::unique_ptr<LineDecoder> CODE25Ctx_init(const ONEDCtx& ctx)
{
    return std::make_unique<code25::CODE25Ctx>(ctx);
}

} // namespace skaldo
