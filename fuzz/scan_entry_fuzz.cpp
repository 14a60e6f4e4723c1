/** A scan of any image, with any settings that an application can make. */
#include "fuzz_input.h"

#include <skaldo/engine.h>
#include <skaldo/engine_results.h>

#include <array>
#include <cstring>
#include <memory>

namespace skaldo::test {
namespace {

// Larger images take long to scan and find nothing that smaller ones do not.
constexpr int kLargestSide = 400; // pixels
constexpr int kSideRefused = 5001;
constexpr std::uint8_t kWhite = 255;

/** Settings that the input chooses, and with them all that an earlier input may have set. */
void configure(FuzzInput& input)
{
    TQCodeMask families = static_cast<TQCodeMask>(input.number(0, 0xFFFF));
    if (input.flag())
        families |= kCodeMaskTelepen;
    TQB_setActiveCodes(families);
    TQB_setFlags(kCodeMaskNone, static_cast<std::uint32_t>(input.number(0, 511)));
    TQB_setLevel(input.number(1, 5));
    TQB_setDirection(static_cast<std::uint32_t>(input.number(0, 15)));
    TQB_setResultType(input.number(kResultFormBytes, kResultFormRecords));
    TQB_setDuplicatesTimeout(0);

    // Left, top, width and height, taken in this order: the order in which arguments are evaluated is not.
    const auto rect = [&] {
        std::array<float, 4> percent{};
        for (float& value : percent)
            value = static_cast<float>(input.number(0, 100));
        return percent;
    };
    TQB_setScanningRect(kCodeMaskAll, 0, 0, 0, 0);
    if (input.flag()) {
        const auto rectFamilies = static_cast<TQCodeMask>(input.number(0, 0xFFFF));
        const auto [left, top, width, height] = rect();
        TQB_setScanningRect(rectFamilies, left, top, width, height);
    }
    TQB_setTargetRect(0, 0, 0, 0);
    if (input.flag()) {
        const auto [left, top, width, height] = rect();
        TQB_setTargetRect(left, top, width, height);
    }
}

void requireResultIntact(int answer, const std::uint8_t* out)
{
    require(answer == kStatusNotFound || answer >= 0, "a scan of a usable image answers a length or nothing found");
    if (answer < 0) {
        require(out == nullptr, "nothing is handed out without a result");
        return;
    }
    require(out != nullptr, "a result is handed out");
    require(out[answer] == 0, "a NUL follows what is handed out");

    const bool asRecords =
        TQB_getResultType() == kResultFormRecords || (TQB_getFlags(kCodeMaskNone) & kGlobalFlagMultiCode);
    if (asRecords) {
        const auto results = TQResults::fromBuffer({out, static_cast<std::size_t>(answer)});
        require(results.has_value(), "records read back");
        require(results->count() > 0, "records hold a result");
    }
}

} // namespace
} // namespace skaldo::test

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace skaldo::test;

    FuzzInput input(data, size);
    const bool sizeRefused = input.number(0, 15) == 0;
    const int width = input.number(0, kLargestSide);
    const int height = input.number(0, kLargestSide);
    configure(input);

    // The pixels that the input leaves out are white, so that a seed needs to hold no more than its symbol.
    const auto area = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    const auto given = input.take(area);
    std::vector<std::uint8_t> pixels(given.begin(), given.end());
    pixels.resize(area, kWhite);
    const std::vector<std::uint8_t> original = pixels;

    std::uint8_t* out = nullptr;
    require(TQB_scanGrayscaleImage(nullptr, width, height, &out) == kStatusBadValue && out == nullptr,
            "a missing image is refused");
    require(TQB_scanGrayscaleImage(pixels.data(), width, height, nullptr) == kStatusBadValue,
            "a missing place for the result is refused");
    const int answer = TQB_scanGrayscaleImage(pixels.data(), sizeRefused ? kSideRefused : width, height, &out);
    const std::unique_ptr<std::uint8_t, decltype(&std::free)> owner(out, &std::free);

    require(pixels == original, "the caller's image is never written");
    const bool usable = !sizeRefused && width >= 10 && height >= 10;
    if (!usable) {
        require(answer == kStatusBadValue && out == nullptr, "an unusable size is refused");
        return 0;
    }
    requireResultIntact(answer, out);
    return 0;
}
