#include "engine/code25/code25.h"

#include "engine/code25/text.h"
#include "engine/code25/variants.h"
#include "engine/oned/line_reader.h"

namespace skaldo {
namespace code25 {
namespace {

class CODE25Ctx final : public LineDecoder {
public:
    explicit CODE25Ctx(const ONEDCtx& ctx) : settings_(ctx.settings), reader_(ctx) {}

    std::optional<ONEDLineResult> findCandidate(const ScanLine& line) override
    {
        auto read = readAnyVariant(line.elements);
        if (!read || line.confirming || read->code.bytes == trusted_)
            return read;
        if (!readsAlongside(*read))
            return std::nullopt;
        trusted_ = read->code.bytes;
        return read;
    }

private:
    /**
     * Data often looks like a start or a stop, so a slanting line that leaves the bars early reads a shorter symbol.
     * A parallel line leaves them elsewhere.
     */
    bool readsAlongside(const ONEDLineResult& read)
    {
        // In narrow elements.
        constexpr float kDistance = 2.5f;
        constexpr float kMargin = 15;

        const TQPointF narrow = normalized(read.extent.end - read.extent.start) * read.code.moduleSizeX;
        const auto readsTheSame = [&](const ScanLine& line) {
            const auto other = readAnyVariant(line.elements);
            return other && other->code.bytes == read.code.bytes;
        };
        return std::ranges::any_of(std::array{kDistance, -kDistance}, [&](float distance) {
            const TQPointF shift = perpendicular(narrow) * distance;
            const Segment ends{read.extent.start + shift - narrow * kMargin,
                               read.extent.end + shift + narrow * kMargin};
            return reader_.ONED_scanLine({.ends = ends}, readsTheSame);
        });
    }

    std::optional<ONEDLineResult> readAnyVariant(const Elements& elements) const
    {
        return firstOf<Interleaved, Standard, Inverted, Matrix, Coop>(elements);
    }

    template <typename... Variants>
    std::optional<ONEDLineResult> firstOf(const Elements& elements) const
    {
        std::optional<ONEDLineResult> read;
        static_cast<void>(((read = search<Variants>(elements)) || ...));
        return read;
    }

    template <typename Variant>
    std::optional<ONEDLineResult> search(const Elements& line) const
    {
        constexpr int kMinElements = Variant::kStartElements + pitchOf(Variant::kLayout) + Variant::kStopElements;

        if (!(settings_.g_c25Config & Variant::kSubcodes))
            return std::nullopt;
        for (const Elements& elements : line.bothWays()) {
            for (int at = 1; at + kMinElements < elements.size(); ++at) {
                if (!Variant::isStart(elements, at))
                    continue;
                if (auto read = C25_checkChars<Variant>(elements, at))
                    return read;
            }
        }
        return std::nullopt;
    }

    template <typename Variant>
    std::optional<ONEDLineResult> C25_checkChars(const Elements& elements, int start) const
    {
        constexpr int kPitch = pitchOf(Variant::kLayout);

        DigitRun run(Variant::kLayout, settings_.g_c25Config & kSubcodeCode25Iata);
        int at = start + Variant::kStartElements;
        do {
            if (at + kPitch + Variant::kStopElements >= elements.size() || !run.add(elements, at))
                return std::nullopt;
            at += kPitch;
        } while (!Variant::isStop(elements, at, start));

        if (run.isRescued() && !C25_checkITF14(run.digits()))
            return std::nullopt;
        auto text = C25_decode({Variant::kType, run.digits()}, settings_);
        if (!text)
            return std::nullopt;
        const int end = at + Variant::kStopElements;
        return makeRead(text->type, std::move(text->bytes), elements, start, end, end - start, run.narrowWidth());
    }

    const EngineSettings& settings_;
    LineReader reader_;
    std::string trusted_;
};

} // namespace
} // namespace code25

std::unique_ptr<LineDecoder> CODE25Ctx_init(const ONEDCtx& ctx)
{
    return std::make_unique<code25::CODE25Ctx>(ctx);
}

} // namespace skaldo
