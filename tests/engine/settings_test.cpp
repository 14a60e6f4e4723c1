/*
 * Sets the engine's options through its TQB_ calls, then checks the status codes and what the
 * getters read back. The calls share one group of settings, which two tests also read directly
 * through sharedState(). Within a test the calls build on one another, so their order matters.
 * Several expectations also hold only from starting values, such as no active code, so settings
 * left over from another test would break them.
 */
#include "engine/passes.h"
#include "engine/shared_state.h"
#include "support/engine/scan.h"

#include <skaldo/engine.h>

#include <cmath>

namespace skaldo::test {
namespace {

using testing::ElementsAre;

std::optional<TQRectF> scanningRect(TQCodeMask families)
{
    TQRectF rect;
    if (TQB_getScanningRect(families, &rect.left, &rect.top, &rect.width, &rect.height) != kStatusOk)
        return std::nullopt;
    return rect;
}

TQRectF targetRect()
{
    // The status is dropped, so the -1 values, which no test here expects, show up if the call
    // writes nothing.
    TQRectF rect{-1, -1, -1, -1};
    TQB_getTargetRect(&rect.left, &rect.top, &rect.width, &rect.height);
    return rect;
}

TEST(EngineSettings, VersionNumberAndTextAgree)
{
    EXPECT_EQ(TQB_getLibVersion(), 0x030606);
    EXPECT_STREQ(TQB_getLibVersionText(), "3.6.6");
}

TEST(EngineSettings, ActiveCodesHoldOnlyKnownFamilies)
{
    EXPECT_EQ(TQB_getActiveCodes(), 0);
    EXPECT_EQ(TQB_setActiveCodes(0xFFFFFF), 0);
    EXPECT_EQ(TQB_setActiveCodes(0x20000), -2);
    EXPECT_EQ(TQB_enableCode(0x20000), -2);
    // Bits of unsupported families were dropped from 0xFFFFFF, while 0x20000 alone was refused and
    // changed nothing.
    EXPECT_EQ(TQB_getActiveCodes(), TQB_getSupportedCodes());

    // Clears all but bit 0; adding 0x80 then gives 0x81.
    EXPECT_EQ(TQB_disableCode(0xFFFFFFFE), 0);
    EXPECT_EQ(TQB_enableCode(0x80), 0);
    EXPECT_EQ(TQB_getActiveCodes(), 0x81);
}

TEST(EngineSettings, RefusalsHaveTheirStatedCodes)
{
    EXPECT_EQ(TQB_setActiveSubcodes(0x41, 1), -3);
    EXPECT_EQ(TQB_setActiveSubcodes(kCodeMaskCode39, 1), -2);
    EXPECT_EQ(TQB_setActiveSubcodes(kCodeMaskQR, 4), -2);
    EXPECT_EQ(TQB_getActiveSubcodes(0x20000), -2);
    EXPECT_EQ(TQB_setCodePriority(0x20000, 1), -2);
    // Left 10 plus width 95 makes 105, past the 100 percent edge.
    EXPECT_EQ(TQB_setScanningRect(kCodeMaskQR, 10, 10, 95, 10), -3);
    // NAN compares false with every bound, so a check that only looks for values out of range
    // would let it through.
    EXPECT_EQ(TQB_setScanningRect(kCodeMaskQR, NAN, 10, 10, 10), -3);
    EXPECT_EQ(TQB_getScanningRect(kCodeMaskQR, nullptr, nullptr, nullptr, nullptr), -3);
    EXPECT_EQ(TQB_setTargetRect(100, 0, 10, 10), -3);
    EXPECT_EQ(TQB_setParam(kCodeMaskCode128, kParamResultPrefix, 3), -3);
    EXPECT_EQ(TQB_setParam(kCodeMaskDataMatrix, kParamColorMode, 3), -3);
    EXPECT_EQ(TQB_getParam(kCodeMaskCode39, kParamMinLength), -2);
    EXPECT_EQ(TQB_setMinLength(kCodeMaskCode128, 3), -2);
    EXPECT_EQ(TQB_setMinLength(kCodeMaskNone, 3), -2);
    // The same two-family mask gives -3 when read but -2 when a flag is enabled.
    EXPECT_EQ(TQB_getFlags(0x3), -3);
    EXPECT_EQ(TQB_enableFlag(0x3, 1), -2);
    EXPECT_EQ(TQB_setFlags(kCodeMaskAztec, 1), -2);
    EXPECT_EQ(TQB_setLevel(0), -3);
    EXPECT_EQ(TQB_setLevel(6), -3);
    EXPECT_EQ(TQB_setDirection(16), -3);
    EXPECT_EQ(TQB_setResultType(3), -2);
}

TEST(EngineSettings, DataBarStackedFollowsDataBar14)
{
    TQB_disableSubcode(kCodeMaskDataBar, kSubcodeDataBar14);
    // One subcode is named but two bits move: 12 is 8 + 4, with 1 and 2 both gone, and 3 is 1 + 2.
    EXPECT_EQ(TQB_getActiveSubcodes(kCodeMaskDataBar), 12);
    TQB_setActiveSubcodes(kCodeMaskDataBar, kSubcodeDataBar14);
    EXPECT_EQ(TQB_getActiveSubcodes(kCodeMaskDataBar), 3);
}

TEST(EngineSettings, ScanningRectIsTheBoundingBoxOfTheFamiliesAskedFor)
{
    EXPECT_EQ(scanningRect(kCodeMaskNone), std::nullopt);

    TQB_setActiveCodes(kCodeMaskQR | kCodeMaskCode39);
    TQB_setScanningRect(kCodeMaskQR, 10, 20, 30, 10);
    TQB_setScanningRect(kCodeMaskCode39, 20, 5, 40, 10);
    // QR spans 10 to 40 across and 20 to 30 down, Code 39 20 to 60 and 5 to 15; together 10 to 60
    // and 5 to 30.
    EXPECT_EQ(scanningRect(kCodeMaskNone), (TQRectF{10, 5, 50, 25}));

    TQB_setScanningRect(kCodeMaskQR, 10, 20, 0.005f, 10);
    // A width this close to zero reads back as the whole image.
    EXPECT_EQ(scanningRect(kCodeMaskQR), (TQRectF{0, 0, 100, 100}));
}

TEST(EngineSettings, TargetRectIsCutToTheImage)
{
    TQB_setTargetRect(-10, 60, 50, 50);
    // The left edge moves to 0 but the width stays 50; the height is cut to 40, since 60 + 50
    // passes 100.
    EXPECT_EQ(targetRect(), (TQRectF{0, 60, 50, 40}));
    TQB_setTargetRect(30, 30, 0, 50);
    EXPECT_EQ(targetRect(), TQRectF{});
}

TEST(EngineSettings, FlagsChangeOnlyByTheNamedBits)
{
    TQB_enableFlag(kCodeMaskTelepen, 5);
    TQB_disableFlag(kCodeMaskTelepen, 4);
    EXPECT_EQ(TQB_getFlags(kCodeMaskTelepen), 1);

    EXPECT_EQ(TQB_enableFlag(kCodeMaskDotCode, 2), 0);
    EXPECT_EQ(TQB_getFlags(kCodeMaskDotCode), -2);
    // The getter refuses this family although enabling succeeded, so the stored value is read
    // directly.
    EXPECT_EQ(sharedState().settings.get().DOTCODE_flags, 2u);
}

TEST(EngineSettings, SomeGlobalFlagsActForGood)
{
    TQB_setFlags(kCodeMaskNone, kGlobalFlagCalculateLocation | kGlobalFlagVerifyLocation);
    TQB_setFlags(kCodeMaskNone, kGlobalFlagCentric);
    TQB_setFlags(kCodeMaskNone, kGlobalFlagsExtendedPDF417Results);
    // The second call replaced the first one's flags, and the third neither shows here nor clears
    // Centric.
    EXPECT_EQ(TQB_getFlags(kCodeMaskNone), kGlobalFlagCentric);
    EXPECT_EQ(TQB_getParam(kCodeMaskCode93, kParamVerifyLocation), 1);
}

TEST(EngineSettings, AParameterReachesTheFamiliesThatHaveIt)
{
    EXPECT_EQ(TQB_setParam(kCodeMaskQR | kCodeMaskCode39, kParamVerifyLocation, 0), -2);
    // The -2 speaks for the mask as a whole; Code 39 still takes the value.
    EXPECT_EQ(TQB_getParam(kCodeMaskCode39, kParamVerifyLocation), 0);
}

TEST(EngineSettings, PrioritiesOrderTheDecoders)
{
    const auto order = [] { return decoderOrder(sharedState().settings.get()); };

    TQB_setActiveCodes(kCodeMaskAll);
    EXPECT_THAT(order(), ElementsAre(kCodeMaskQR, kCodeMaskDataMatrix, kCodeMaskLinearGroup, kCodeMaskAztec,
                                     kCodeMaskDotCode, kCodeMaskMaxiCode));

    TQB_setActiveCodes(kCodeMaskQR | kCodeMaskCode128 | kCodeMaskDataMatrix | kCodeMaskAztec);
    TQB_setCodePriority(kCodeMaskCode128, 1);
    TQB_setCodePriority(kCodeMaskQR, 2);
    TQB_setCodePriority(kCodeMaskAztec, 255);
    // Lower numbers run first, the linear group takes its place from Code 128, and 255 leaves
    // Aztec out although it is active.
    EXPECT_THAT(order(), ElementsAre(kCodeMaskDataMatrix, kCodeMaskLinearGroup, kCodeMaskQR));
}

} // namespace
} // namespace skaldo::test
