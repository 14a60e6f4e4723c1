#include "camera/aimer/command_results.h"

#include "camera/aimer/link_tables.h"

#include <fmt/core.h>

namespace skaldo::kr7 {
namespace {

constexpr const char* kModelName = "KR7";

int symbolAt(const KR7ResponseFrame& answer, std::size_t index)
{
    return answer.at(index) - kFirstCharacter;
}

std::string serialNumberOf(const KR7ResponseFrame& answer)
{
    constexpr int kCounterBase = 32;

    int counter = 0;
    for (std::size_t index = 6; index < 10; ++index)
        counter = counter * kCounterBase + symbolAt(answer, index);
    return fmt::format("{:c}{:c}{:02}{:02}{:c}{:c}{:06}", answer[0], answer[1], symbolAt(answer, 2),
                       symbolAt(answer, 3), answer[4], answer[5], counter);
}

} // namespace

ConfigResult Outcome::config() const
{
    if (answer.empty())
        return {completion};

    int packed = 0;
    for (int index = 3; index >= 0; --index)
        packed = packed * kSymbolCount + symbolAt(answer, index);
    const auto field = [packed](int lowestBit, int width) { return packed >> lowestBit & ((1 << width) - 1); };

    const int illumination = ILLUMINATION_LOOKUP[field(15, 4)];
    return {completion,
            {.aimerIntensity = AIMER_LOOKUP[field(19, 4)],
             .illuminationIntensity = illumination % kIlluminationOn,
             .illuminationOn = illumination >= kIlluminationOn,
             .modulation = field(11, 4),
             .timeout = field(3, 8)},
            COMSPEED_LOOKUP[field(0, 3)]};
}

ModelResult Outcome::model() const
{
    if (answer.empty())
        return {completion};
    return {completion, symbolAt(answer, 0), symbolAt(answer, 2), kModelName};
}

IdModelResult Outcome::identity() const
{
    if (answer.empty())
        return {{completion}};
    if (answer.size() < kIdentityCharacters)
        return {{completion, kUnknown, kUnknown, kModelName}, serialNumberOf(answer)};
    return {{completion, symbolAt(answer, 11), symbolAt(answer, 10), kModelName}, serialNumberOf(answer)};
}

} // namespace skaldo::kr7
