// The linear families' width decoders: the input chooses a family, its options and an effort level, and then gives
// the widths of the bars and spaces along a few lines.

#include "fuzz_lines.h"

#include "engine/family_options.h"

namespace {

using namespace skaldo;

constexpr TQCodeMask kFamilies[] = {kCodeMaskCode39,  kCodeMaskCode93,  kCodeMaskCodabar,
                                    kCodeMaskTelepen, kCodeMaskCode128, kCodeMaskCode25,
                                    kCodeMaskCode11,  kCodeMaskMSI,     kCodeMaskEanUpc};

} // namespace

int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    test::FuzzInput input(data, size);
    const TQCodeMask family = kFamilies[input.number(0, std::size(kFamilies) - 1)];

    EngineSettings settings;
    settings.g_activeCodes = family;
    const auto flags = static_cast<std::uint32_t>(input.number(0, UINT8_MAX));
    if (const ParamRow* row = findParam(family, kParamFlags))
        settings.*row->setting = flags;
    setSubcodes(settings, family, static_cast<std::uint32_t>(input.number(0, UINT8_MAX)));
    setParam(settings, family, kParamMinLength, static_cast<std::uint32_t>(input.number(0, 31)));
    settings.g_enableMulti = input.flag();
    const int level = input.number(0, 4);
    const int lines = input.number(1, 3);

    test::offerLines(test::hookOf(family), settings, level, input, lines);
    return 0;
}
