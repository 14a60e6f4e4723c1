/*
 * Prepares a grey image in a fixed order: turn, then filter, then equalise, each step working on
 * the result of the one before. The filters thus see the image in its final orientation. No image
 * comes back only when equalisation ran and measured too little contrast.
 */
#include "engine/working_image.h"

#include "engine/image/equalize.h"
#include "engine/image/sharpen.h"
#include "engine/image/turn.h"

#include <algorithm>

namespace skaldo {
namespace {

/** Grey levels within one tile. */
constexpr int kMinContrast = 48;

GrayImage turnedCopy(const GrayView& input, std::uint32_t flags)
{
    if (flags & kGlobalFlagRotate90)
        return turnedClockwise(input);
    if (flags & kGlobalFlagRotate180)
        return turnedUpsideDown(input);
    return GrayImage(input);
}

GrayImage preFiltered(GrayImage image, std::uint32_t flags)
{
    constexpr std::uint32_t kPreFilterField = kGlobalFlagUnsharpMask | kGlobalFlagSharpenVerticalEdges;
    constexpr int kUnsharpAmount = 500; // percent
    constexpr int kSharpenShift = 0;
    constexpr int kSharpenAdd = 2;

    // The masked bits are compared as one value, so with both set neither of the first two cases
    // applies.
    switch (flags & kPreFilterField) {
    case kGlobalFlagUnsharpMask: return unsharpMask2(image, kUnsharpAmount);
    case kGlobalFlagSharpenVerticalEdges: return sharpenEdgesV(image, kSharpenShift, kSharpenAdd);
    case kGlobalFlagSharpenEdges: return sharpenEdges(image, kSharpenShift, kSharpenAdd);
    default: return image;
    }
}

} // namespace

std::optional<GrayImage> makeWorkingImage(const GrayView& input, const EngineSettings& settings)
{
    GrayImage image = preFiltered(turnedCopy(input, settings.globalFlags), settings.globalFlags);

    constexpr EqualizeOptions kEqualization;
    // An image whose shorter side is no longer than a tile skips equalisation and with it the
    // contrast test, so it is never rejected here.
    const bool exceedsTile = std::min(image.width(), image.height()) > kEqualization.tile;
    if (settings.g_equalizeIllumination && exceedsTile && G_equalizeIllumination(image, kEqualization) < kMinContrast)
        return std::nullopt;
    return image;
}

} // namespace skaldo
