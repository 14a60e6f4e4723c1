#include "engine/dotcode/scan.h"

#include "engine/dotcode/detector.h"
#include "engine/dotcode/reporter.h"
#include "engine/image/blur.h"
#include "engine/image/levels.h"

#include <array>

namespace skaldo::dotcode {
namespace {

/** The thresholds to try, in grey levels. */
struct Sweeps {
    /** To either side of the middle of the image's levels. */
    int reach;
    int step;
    /** Over all levels of the sharpened image; 0 for no such sweep. */
    int sharpenedStep;
};

constexpr std::array<Sweeps, kEffortLevelCount> kSweeps{{
    {0, 1, 0},
    {30, 15, 0},
    {80, 20, 50},
    {100, 10, 25},
    {100, 10, 10},
}};

constexpr int kFirstSharpenedThreshold = 2;
constexpr int kSharpenRadius = 3;
constexpr int kSharpenFineRadius = 1;
constexpr int kSharpenAmount = 600; // percent

/** From the middle fifth each way, where the symbol is expected. */
int centerThreshold(const GrayView& image)
{
    return getThreshold(image, {2 * image.width() / 5, 2 * image.height() / 5, image.width() / 5, image.height() / 5});
}

void search(GrayImage image, Reporter& reporter)
{
    Detector detector(reporter);
    const auto sweep = [&](int first, int last, int step) {
        for (int threshold = first; threshold <= last && !reporter.isComplete(); threshold += step) {
            if (threshold >= kBlack && threshold <= kWhite)
                detector.detectDOTCODE({image, threshold});
        }
    };

    const Sweeps& sweeps = kSweeps[reporter.settings().g_effortLevel];
    const int middle = centerThreshold(image);
    sweep(middle - sweeps.reach, middle + sweeps.reach, sweeps.step);
    if (sweeps.sharpenedStep == 0 || reporter.isComplete())
        return;

    unsharpMaskWithBlur(image, image, kSharpenRadius, kSharpenAmount, kSharpenFineRadius);
    sweep(kFirstSharpenedThreshold, kWhite, sweeps.sharpenedStep);
}

} // namespace
} // namespace skaldo::dotcode

namespace skaldo {

void DOTCODE_scanGrayscale(TQDECCtx& ctx)
{
    const RectI crop = ctx.cropRect(kCodeMaskDotCode);
    if (crop.empty())
        return;

    dotcode::Reporter reporter(ctx, crop.origin());
    dotcode::search(whiteBalanced(ctx.image.view().cropped(crop)), reporter);
    reporter.finish();
}

} // namespace skaldo
