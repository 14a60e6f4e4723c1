#include "engine/msi/msi.h"

#include "engine/msi/text.h"
#include "engine/oned/parallel_check.h"
#include "engine/oned/saving_decoder.h"
#include "engine/oned/two_widths.h"

namespace skaldo {
namespace msi {
namespace {

/** Four bits for each digit: a wide bar and a narrow space for a one, a narrow bar and a wide space for a zero. */
constexpr unsigned kPatterns[] = {0b01010101, 0b01010110, 0b01011001, 0b01011010, 0b01100101,
                                  0b01100110, 0b01101001, 0b01101010, 0b10010101, 0b10010110};
constexpr std::array kStartModules{2, 1};
constexpr std::array kStopModules{1, 2, 1};

constexpr int kStartElements = kStartModules.size();
constexpr int kStopElements = kStopModules.size();
constexpr int kDigitElements = 8;
constexpr std::size_t kMinLength = 2;
constexpr std::size_t kMaxLength = 27;
constexpr int kMinElements = kStartElements + kMinLength * kDigitElements + kStopElements;

/** The factor by which a quiet zone is wider than a wide element, and no wide element is. */
constexpr float kClearlyWider = 1.5f;
constexpr int kTrailingQuietZone = 3; // narrow bars
constexpr Limits kWideToNarrow{1.35f, 4};
constexpr Limits kNarrowLimits{0.6f, 1.7f};
constexpr Limits kWideLimits{0.83f, 1.2f};
constexpr Limits kWidthChange{0.75f, 1.3f};

bool isStart(const Elements& elements, int at)
{
    const float clearlyWider = kClearlyWider * static_cast<float>(elements[at]);
    return allHold(static_cast<float>(elements[at - 1]) >= clearlyWider,
                   static_cast<float>(elements[at + kStartElements]) <= clearlyWider,
                   fitsPattern(elements.take<kStartElements>(at), kStartModules, kNarrowLimits));
}

/** The digits 0 to 3 begin like the stop, with a wide space where it has the quiet zone. */
bool isStop(const Elements& elements, int at)
{
    const auto widths = elements.take<kStopElements>(at);
    const int quietZone = elements[at + kStopElements];
    return quietZone >= kTrailingQuietZone * widths[0] &&
           static_cast<float>(quietZone) >= kClearlyWider * static_cast<float>(widths[1]) &&
           static_cast<float>(elements[at - 1]) <= kWideToNarrow.high * static_cast<float>(widths[0]) &&
           fitsPattern(widths, kStopModules, kNarrowLimits);
}

std::optional<MeasuredChar> MSI_checkChar(const std::array<int, kDigitElements>& widths)
{
    const TwoWidths split(widths, midRange(widths));
    const auto value = valueOf(split.pattern, kPatterns);
    if (!value || !kWideToNarrow.admit(split.wideMean, split.narrowMean) || !split.isEven(kNarrowLimits, kWideLimits))
        return std::nullopt;
    return MeasuredChar{*value, split.narrowMean};
}

/** The digits between start and stop. */
struct Run {
    std::string digits;
    float narrowWidth = std::numeric_limits<float>::max();
};

std::optional<Run> MSI_checkChars(const Elements& elements, int first, std::size_t minLength)
{
    Run run;
    const int reference = elements.sum(first, kDigitElements);
    for (int at = first; at + kDigitElements + kStopElements < elements.size() && run.digits.size() < kMaxLength;) {
        const auto widths = elements.take<kDigitElements>(at);
        const auto digit = MSI_checkChar(widths);
        if (!digit || !kWidthChange.admit(reference, sumOf(widths)))
            break;
        run.digits += static_cast<char>('0' + digit->value);
        run.narrowWidth = std::min(run.narrowWidth, digit->narrowWidth);

        at += kDigitElements;
        if (run.digits.size() >= minLength && isStop(elements, at))
            return run;
    }
    return std::nullopt;
}

class MSICtx final : public SavingDecoder {
public:
    explicit MSICtx(const ONEDCtx& ctx)
        : SavingDecoder(Ties::First),
          flags_(ctx.settings.MSI_flags),
          minLength_(std::max<std::size_t>(ctx.settings.MSI_PARAM_MIN_LENGTH, kMinLength)),
          parallelCheck_(ctx)
    {
    }

private:
    void search(const Elements& elements, std::vector<RatedRead>& reads) override
    {
        for (int at = 1; at + kMinElements < elements.size(); ++at) {
            const auto run =
                isStart(elements, at) ? MSI_checkChars(elements, at + kStartElements, minLength_) : std::nullopt;
            const auto data = run ? checkedData(run->digits, flags_) : std::nullopt;
            if (!data)
                continue;

            const int count = kStartElements + static_cast<int>(run->digits.size()) * kDigitElements + kStopElements;
            const int bars = (count + 1) / 2;
            reads.push_back({makeRead(kTypeMSI, std::string(*data), elements, at, at + count, bars, run->narrowWidth),
                             static_cast<double>(data->size())});
        }
    }

    bool isTrusted(const RatedRead& rated) override
    {
        return parallelCheck_.confirms(rated.read,
                                       [&](const Elements& elements) { return findsAgain(elements, rated.read); });
    }

    const std::uint32_t flags_;
    const std::size_t minLength_;
    ParallelCheck parallelCheck_;
};

} // namespace
} // namespace msi

std::unique_ptr<LineDecoder> MSICtx_init(const ONEDCtx& ctx)
{
    return std::make_unique<msi::MSICtx>(ctx);
}

} // namespace skaldo
