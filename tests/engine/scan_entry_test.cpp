/*
 * The scanner is driven through its C functions, which keep settings and the last result outside
 * any object the caller holds. Settings therefore have to be made before a scan, and questions
 * about type, GS1 flag and location asked after it and before the next. scanRaw exposes the plain
 * answer and output pointer, while scan and scanAll serve where only the results matter.
 */
#include "support/engine/render.h"
#include "support/engine/scan.h"

#include <atomic>
#include <cstdlib>
#include <thread>

namespace skaldo::test {
namespace {

using testing::AnyOf;
using testing::Eq;
using testing::Gt;
using testing::HasSubstr;

// A positive answer is the number of bytes. At zero, handedOut still tells an empty result from an
// untouched output pointer.
struct RawScan {
    int answer;
    std::string bytes;
    bool handedOut;
};

RawScan scanRaw(const GrayImage& picture)
{
    std::uint8_t* out = nullptr;
    const int answer = TQB_scanGrayscaleImage(picture.pixels().data(), picture.width(), picture.height(), &out);
    // The length comes from the answer, not from a terminator, and the bytes are copied before the
    // caller's duty to free the buffer is met. If nothing was handed out, the pointer is still
    // null and free does nothing.
    RawScan scan{answer, answer > 0 ? std::string(reinterpret_cast<const char*>(out), answer) : "", out != nullptr};
    std::free(out);
    return scan;
}

TEST(ScanEntry, RefusesUnusableImagesAndLeavesTheOutputAlone)
{
    const std::vector<std::uint8_t> pixels(5001 * 10, kWhite);
    // Sides of 9 and 5001 are refused while 10 by 10 is scanned and merely holds no symbol. The
    // two negative sides multiply to a plausible 10000, so checking the product alone would let
    // them through.
    struct Case {
        const std::uint8_t* image;
        int width;
        int height;
        int answer;
    } const kCases[] = {
        {nullptr, 100, 100, kStatusBadValue},         {pixels.data(), 9, 100, kStatusBadValue},
        {pixels.data(), 100, 9, kStatusBadValue},     {pixels.data(), 5001, 10, kStatusBadValue},
        {pixels.data(), -100, -100, kStatusBadValue}, {pixels.data(), 10, 10, kStatusNotFound},
    };

    TQB_setActiveCodes(kCodeMaskAll);
    for (const Case& c : kCases) {
        // This address is only compared, never read. Starting from null would hide a call that
        // writes null on failure.
        auto* const untouched = reinterpret_cast<std::uint8_t*>(0x1);
        std::uint8_t* out = untouched;
        EXPECT_EQ(TQB_scanGrayscaleImage(c.image, c.width, c.height, &out), c.answer) << c.width << " x " << c.height;
        EXPECT_EQ(out, untouched);
    }
    EXPECT_EQ(TQB_scanGrayscaleImage(pixels.data(), 100, 100, nullptr), kStatusBadValue);
}

TEST(ScanEntry, NeverWritesTheCallersImage)
{
    const GrayImage picture = render(BARCODE_QRCODE, "blank me", {.moduleSize = 3});
    const std::vector<std::uint8_t> original(picture.pixels().begin(), picture.pixels().end());
    // Sharpening alters pixels, so doing it in place would show in the comparison below. Finding
    // one symbol proves that the scan really ran.
    TQB_setFlags(kCodeMaskNone, kGlobalFlagMultiCode | kGlobalFlagSharpenEdges);
    EXPECT_EQ(scanAll(picture, kCodeMaskQR).size(), 1u);
    EXPECT_TRUE(std::ranges::equal(picture.pixels(), original));
}

TEST(ScanEntry, TellsTheTypeGs1FlagAndLocationOfWhatItHandedOut)
{
    const GrayImage picture = render(BARCODE_GS1_128, "[10]AB12", {.height = 20, .moduleSize = 2});
    TQB_setActiveCodes(kCodeMaskCode128);
    const RawScan read = scanRaw(picture);
    EXPECT_EQ(read.bytes, "10AB12");
    EXPECT_EQ(read.answer, 6);
    EXPECT_EQ(TQB_getLastType(), kTypeCode128);
    EXPECT_EQ(TQB_isLastGS1(), 1);
    float corners[8];
    ASSERT_EQ(TQB_getBarcodeLocation(corners), kStatusOk);
    EXPECT_LT(corners[0], static_cast<float>(picture.width()) / 2);

    // A scan that finds nothing must also clear the type, flag and location left by the successful
    // one before it.
    EXPECT_EQ(scanRaw(GrayImage(100, 100, kWhite)).answer, kStatusNotFound);
    EXPECT_EQ(TQB_getLastType(), kTypeNone);
    EXPECT_EQ(TQB_isLastGS1(), 0);
    EXPECT_EQ(TQB_getBarcodeLocation(corners), kStatusNotFound);
}

TEST(ScanEntry, HandsOutASymbolWithoutDataInEveryForm)
{
    // A MaxiCode symbol that programs the reader carries no message for the application.
    const GrayImage programming = render(BARCODE_MAXICODE, "ABC", {.option1 = 6, .moduleSize = 10});
    TQB_setActiveCodes(kCodeMaskMaxiCode);
    const RawScan read = scanRaw(programming);
    // Zero means success with no bytes, unlike kStatusNotFound, so a buffer is still handed out
    // and has to be freed.
    EXPECT_EQ(read.answer, 0);
    EXPECT_TRUE(read.handedOut);
    EXPECT_EQ(TQB_getLastType(), kTypeMaxiCode);
    float corners[8];
    EXPECT_EQ(TQB_getBarcodeLocation(corners), kStatusOk);

    EXPECT_THAT(scan(programming, kCodeMaskMaxiCode), IsRead("", kTypeMaxiCode));
    const GrayImage page = sideBySide(programming, render(BARCODE_MAXICODE, "DATA", {.moduleSize = 10}));
    EXPECT_THAT(bytesOf(scanAll(page, kCodeMaskMaxiCode)), testing::UnorderedElementsAre("", "DATA"));
}

TEST(ScanEntry, ASymbolOutsideTheTargetIsNotFoundInEitherForm)
{
    GrayImage page(400, 200, kWhite);
    paste(page, render(BARCODE_QRCODE, "left", {.moduleSize = 3, .margin = 12}), {10, 40});
    TQB_setTargetRect(60, 0, 40, 100);
    TQB_setActiveCodes(kCodeMaskQR);
    for (const int form : {kResultFormBytes, kResultFormRecords}) {
        TQB_setResultType(form);
        EXPECT_EQ(scanRaw(page).answer, kStatusNotFound) << "form " << form;
    }
    TQB_setTargetRect(0, 0, 40, 100);
    // Reading the same page with a target that takes in the left side shows that the target, not
    // the picture, caused the refusals above.
    EXPECT_THAT(scan(page, kCodeMaskQR), IsRead("left"));
}

TEST(ScanEntry, SettingsChangedDuringScansNeverHarmThem)
{
    const GrayImage picture = render(BARCODE_QRCODE, "steady", {.moduleSize = 3});
    TQB_setActiveCodes(kCodeMaskQR);

    std::atomic<bool> done = false;
    // The thread is joined when it goes out of scope, before the flag it watches is destroyed. The
    // flag must be set by then, or the join would wait for ever.
    std::jthread setter([&] {
        for (int i = 0; !done; ++i) {
            // Odd rounds open the full area and even rounds shrink it to zero width, so a scan may
            // meet either, or a mixture of old and new settings.
            TQB_setScanningRect(kCodeMaskAll, 0, 0, i % 2 ? 100 : 0, 100);
            TQB_setTargetRect(0, 0, i % 2 ? 100 : 0, 100);
            TQB_enableCode(i % 2 ? kCodeMaskAll : kCodeMaskNone);
            TQB_setActiveCodes(i % 2 ? kCodeMaskAll : kCodeMaskQR);
            TQB_setFlags(kCodeMaskNone, i % 2 ? kGlobalFlagMultiCode : 0);
        }
    });
    for (int scan = 0; scan < 10; ++scan) {
        const RawScan read = scanRaw(picture);
        // Finding nothing is allowed, as the area may be empty, but any other status fails. An
        // ASSERT here would return before done is set and leave the test hanging.
        EXPECT_THAT(read.answer, AnyOf(Eq(kStatusNotFound), Gt(0)));
        if (read.answer > 0) {
            EXPECT_THAT(read.bytes, HasSubstr("steady"));
        }
    }
    done = true;
}

} // namespace
} // namespace skaldo::test
