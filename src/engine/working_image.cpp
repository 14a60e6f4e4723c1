#include "engine/working_image.h"

#include "engine/image/turn.h"

namespace skaldo {
namespace {

GrayImage turnedCopy(const GrayView& input, std::uint32_t flags)
{
    if (flags & kGlobalFlagRotate90)
        return turnedClockwise(input);
    if (flags & kGlobalFlagRotate180)
        return turnedUpsideDown(input);
    return GrayImage(input);
}

} // namespace

std::optional<GrayImage> makeWorkingImage(const GrayView& input, const EngineSettings& settings)
{
    return turnedCopy(input, settings.globalFlags);
}

} // namespace skaldo
