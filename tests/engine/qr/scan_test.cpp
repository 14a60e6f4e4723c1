/*
 * Runs the QR scan on rendered pictures, from plain symbols of each size to turned, tilted,
 * leaning, stained and crowded ones. Most tests render a picture, pass it through the scan helper
 * and match the text, type or outline of the result. Tests of parameters, subcodes and scanning
 * rectangles change engine settings first, and the last one drives the scan on a context of its
 * own to look at the alignment points.
 */
#include "engine/qr/scan.h"

#include "engine/finder/pre_pass.h"
#include "engine/geometry/perspective.h"
#include "engine/image/pixel.h"
#include "support/engine/render.h"
#include "support/engine/scan.h"

#include <skaldo/engine.h>

namespace skaldo::test {
namespace {

using namespace std::string_literals;
using testing::UnorderedElementsAre;

std::optional<TQResult> scanQR(const GrayImage& picture)
{
    return scan(picture, kCodeMaskQR);
}

/** Narrows the picture's top edge by this fraction at each end. */
GrayImage leaningBack(const GrayImage& picture, float fraction)
{
    const auto side = static_cast<float>(picture.width());
    // The transform runs from the leaning picture back to the flat one, so the loop can visit each
    // target pixel once and leave no holes. For a side of 100 and a fraction of 0.2, the point
    // (20, 20) fetches the flat picture's top left corner. The picture must be square, as its
    // width serves for both sides.
    const auto toSource = quadrilateralToQuadrilateral(
        {{{side * fraction, side * fraction}, {side * (1 - fraction), side * fraction}, {side, side}, {0, side}}},
        cornersOf({0, 0, side, side}));
    GrayImage leaning(picture.width(), picture.height());
    for (int y = 0; y < leaning.height(); ++y) {
        for (int x = 0; x < leaning.width(); ++x)
            leaning(x, y) = static_cast<std::uint8_t>(G_getPixel_f(picture, toSource(toPointF({x, y}))));
    }
    return leaning;
}

TEST(QR, ReadsEveryVersion)
{
    // At 3.6 and 5.4 pixels, few rows cross the centre of an alignment pattern.
    constexpr float kModuleSizes[] = {2, 3.6f, 5.4f};
    for (int version = 1; version <= 40; ++version) {
        // The length grows with the version but stays within what level L can hold: 11 letters for
        // version 1 and 1610 for version 40.
        const std::string data(version * version + 10, static_cast<char>('A' + version % 26));
        // The module size repeats after three versions and the turn after four, so twelve versions
        // in a row try each pairing of the two.
        const RenderOptions options{
            .option1 = 1, .option2 = version, .moduleSize = kModuleSizes[version % 3], .quarterTurns = version % 4};
        EXPECT_THAT(scanQR(render(BARCODE_QRCODE, data, options)), IsRead(data, kTypeQR)) << version;
    }
}

TEST(QR, ReadsEveryMicroSizeAtSmallModuleSizes)
{
    for (int size = 1; size <= 4; ++size) {
        for (int pixels = 2; pixels <= 6; ++pixels) {
            // The text has five digits because that is all the smallest size, M1, can hold.
            const RenderOptions options{
                .option2 = size, .moduleSize = static_cast<float>(pixels), .quarterTurns = (size + pixels) % 4};
            EXPECT_THAT(scanQR(render(BARCODE_MICROQR, "31415", options)), IsRead("31415", kTypeMicroQR))
                << "M" << size << " at " << pixels;
        }
    }
}

TEST(QR, ReadsSymbolsWithNoMoreLightAroundThemThanTheirQuietZone)
{
    // As label software and generators hand them over: the picture ends where the quiet zone does, or dark print
    // follows it.
    constexpr float kTolerance = 1.5f; // modules
    const struct {
        int symbology;
        int size;
        int quietZone; // modules
        TQResultType type;
    } symbols[] = {
        {BARCODE_MICROQR, 1, 2, kTypeMicroQR}, {BARCODE_MICROQR, 2, 2, kTypeMicroQR},
        {BARCODE_MICROQR, 3, 2, kTypeMicroQR}, {BARCODE_MICROQR, 4, 2, kTypeMicroQR},
        {BARCODE_QRCODE, 1, 4, kTypeQR},       {BARCODE_QRCODE, 7, 4, kTypeQR},
    };
    for (const auto& s : symbols) {
        for (const int pixels : {2, 3, 5, 8, 16}) {
            for (int turns = 0; turns < 4; ++turns) {
                const int margin = s.quietZone * pixels;
                const GrayImage picture = render(s.symbology, "12345",
                                                 {.option2 = s.size,
                                                  .moduleSize = static_cast<float>(pixels),
                                                  .margin = margin,
                                                  .quarterTurns = turns});
                // The black page shows one module wide at the left, the right and the bottom. The
                // top is still cut off at the edge of the quiet zone.
                GrayImage onDarkPrint(picture.width() + 2 * pixels, picture.height() + pixels, kBlack);
                paste(onDarkPrint, picture, {pixels, 0});

                const int side = picture.width() - 2 * margin;
                // Pasting moved the symbol right by one module, so the outline expected on the
                // dark page moves with it.
                for (const auto& [page, symbol] : {std::pair{&picture, RectI{margin, margin, side, side}},
                                                   {&onDarkPrint, RectI{margin + pixels, margin, side, side}}}) {
                    const auto read = scanQR(*page);
                    EXPECT_THAT(read, IsRead("12345", s.type));
                    EXPECT_THAT(read, IsOutlinedAt(symbol, kTolerance * static_cast<float>(pixels)))
                        << s.symbology << " size " << s.size << " at " << pixels << " turned " << turns
                        << (page == &picture ? ", cut" : ", on dark print");
                }
            }
        }
    }
}

TEST(QR, ReadsTiltedMirroredAndInvertedSymbols)
{
    for (const int symbology : {BARCODE_QRCODE, BARCODE_MICROQR}) {
        for (int i = 0; i < 32; ++i) {
            // Bit 0 of i mirrors the symbol and bit 1 inverts it, which gives all four
            // combinations, while the tilt climbs to 11.5 * 31 = 356.5 degrees. Sizes start at 2
            // because M1 holds digits only and could not store the letters.
            const RenderOptions options{.option2 = 2 + i % 3,
                                        .moduleSize = 6,
                                        .mirrored = i % 2 == 1,
                                        .tilt = 11.5f * static_cast<float>(i),
                                        .inverted = i % 4 >= 2,
                                        .blur = 1,
                                        .noise = 5};
            EXPECT_THAT(scanQR(render(symbology, "TILT", options)), IsRead("TILT")) << symbology << " case " << i;
        }
    }
}

TEST(QR, ReadsSymbolsInSteepPerspective)
{
    for (const int version : {1, 3, 8}) {
        const GrayImage flat = render(BARCODE_QRCODE, "LEANING", {.option2 = version, .moduleSize = 8, .margin = 30});
        for (const float fraction : {0.1f, 0.2f})
            EXPECT_THAT(scanQR(leaningBack(flat, fraction)), IsRead("LEANING")) << version << " by " << fraction;
    }
}

TEST(QR, ReadsAStainedSymbolWithinItsErrorCorrectionOnly)
{
    // The stain's side is in modules, of 45 across the symbol. A side of 11 covers 121 of 2025
    // modules, about 6%. A side of 26 covers 676, a third, which is beyond the quarter or so that
    // level Q can restore.
    for (const auto& [stain, readable] : {std::pair{11, true}, {26, false}}) {
        // The stain covers the middle alignment pattern too.
        GrayImage picture = render(BARCODE_QRCODE, "STAINED", {.option1 = 3, .option2 = 7});
        // Half the stain's side in pixels is 2 * stain, as a module has 4 pixels, so this centres
        // it on the picture.
        paste(picture, GrayImage(4 * stain, 4 * stain, kBlack), PointI{1, 1} * (picture.width() / 2 - 2 * stain));
        EXPECT_THAT(scanQR(picture), readable ? IsRead("STAINED") : IsNotRead());
    }
}

TEST(QR, ReadsEveryDataMode)
{
    // Two Shift JIS characters, one from each of the two code ranges that Kanji mode packs with
    // different offsets.
    const std::string kanji = "\x93\x5f\xe4\xaa";
    // The cases change the segment types and also the width of the count fields, which grows at
    // versions 10 and 27. The 7089 digits are the most that any QR symbol holds. Texts with a zero
    // byte need the s suffix, without which the string would end there.
    const struct {
        int symbology;
        std::string data;
        RenderOptions options;
        // The flag expected in the result. It stays false for the Micro QR cases, although their
        // data begins with the same characters.
        bool kanji = false;
    } cases[] = {
        {BARCODE_QRCODE, std::string(7089, '7'), {.option1 = 1, .moduleSize = 3}},
        {BARCODE_QRCODE, "0123456789012ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:lower\0\xff"s},
        {BARCODE_QRCODE, "\xe9t\xe9", {.configure = [](zint_symbol& symbol) { symbol.eci = 899; }}},
        {BARCODE_QRCODE,
         "PART",
         {.configure =
              [](zint_symbol& symbol) {
                  // Marks the symbol as the second of three in a set. The header must not appear
                  // in the bytes read, which are still just PART.
                  symbol.structapp = {2, 3, "77"};
              }}},
        {BARCODE_QRCODE, kanji, {.option3 = ZINT_FULL_MULTIBYTE}, true},
        {BARCODE_QRCODE,
         kanji + kanji + kanji + kanji + "AB-CD-EF-GH-IJ-KL-MNab",
         {.option2 = 10, .option3 = ZINT_FULL_MULTIBYTE},
         true},
        {BARCODE_QRCODE,
         kanji + kanji + kanji + kanji + "AB-CD-EF-GH-IJ-KL-MNab",
         {.option2 = 27, .option3 = ZINT_FULL_MULTIBYTE},
         true},
        {BARCODE_MICROQR, kanji + "ab", {.option2 = 3, .option3 = ZINT_FULL_MULTIBYTE}},
        {BARCODE_MICROQR, kanji + "a\0"s + "123456789", {.option2 = 4, .option3 = ZINT_FULL_MULTIBYTE}},
    };
    for (const auto& c : cases) {
        const auto read = scanQR(render(c.symbology, c.data, c.options));
        // This has to be an ASSERT, because the next line dereferences the result.
        ASSERT_THAT(read, IsRead(c.data, Gs1::No));
        EXPECT_EQ(read->isKanji, c.kanji) << c.data;
    }
}

TEST(QR, PrefixesTheSymbologyIdentifierOnRequest)
{
    const GrayImage plain = render(BARCODE_QRCODE, "AB");
    const GrayImage gs1 = render(BARCODE_QRCODE, "[10]AB[21]7", {.gs1 = true});
    // Runs before a prefix is set, so it shows the bare data. An octal escape takes at most three
    // digits, so "\035217" is the separator followed by 217.
    EXPECT_THAT(scanQR(gs1), IsRead("10AB\035217", Gs1::Yes));

    TQB_setParam(kCodeMaskQR, kParamResultPrefix, kResultPrefixAlways);
    EXPECT_THAT(scanQR(plain), IsRead("]Q1AB"));
    EXPECT_THAT(scanQR(gs1), IsRead("]Q310AB\035217"));

    // The plain symbol carries no ECI, so the prefix goes away again.
    TQB_setParam(kCodeMaskQR, kParamResultPrefix, kResultPrefixWithEci);
    EXPECT_THAT(scanQR(plain), IsRead("AB"));
}

TEST(QR, ReadsOnlyTheActiveSubcodes)
{
    // Both kinds are on one page, so a subcode setting that had no effect would let the other text
    // through.
    const GrayImage page = sideBySide(render(BARCODE_QRCODE, "FULL"), render(BARCODE_MICROQR, "MICRO"));
    TQB_setActiveSubcodes(kCodeMaskQR, kSubcodeQR);
    EXPECT_THAT(bytesOf(scanAll(page, kCodeMaskQR)), UnorderedElementsAre("FULL"));
    TQB_setActiveSubcodes(kCodeMaskQR, kSubcodeMicroQR);
    EXPECT_THAT(bytesOf(scanAll(page, kCodeMaskQR)), UnorderedElementsAre("MICRO"));
}

TEST(QR, OutlinesTheSymbolInsideTheScanningRectangle)
{
    // Takes percentages: the right half of the page, from 5% down. Both symbols are rendered at
    // the same size, so they meet at 50% and LEFT lies wholly outside.
    TQB_setScanningRect(kCodeMaskQR, 50, 5, 50, 95);
    for (const int symbology : {BARCODE_QRCODE, BARCODE_MICROQR}) {
        const GrayImage symbol = render(symbology, "RIGHT", {.option2 = 2, .moduleSize = 8, .quarterTurns = 1});
        const GrayImage page = sideBySide(render(symbology, "LEFT", {.option2 = 2, .moduleSize = 8}), symbol);
        RectI expected = inkBounds(symbol);
        // The ink was measured in the symbol's own picture, which forms the right end of the page,
        // so its left edge moves by the width of what stands before it.
        expected.left += page.width() - symbol.width();

        const auto read = scanQR(page);
        ASSERT_THAT(read, IsRead("RIGHT"));
        EXPECT_THAT(read, IsOutlinedAt(expected, symbology == BARCODE_QRCODE ? 1.5f : 6.0f));
        // Modules are 8 pixels wide, so the version 2 symbol's 200 pixels must be reported as 25
        // modules.
        EXPECT_EQ(read->modulesCountX, expected.width / 8);
        EXPECT_NEAR(read->moduleSizeX, 8, 0.3);
    }
}

TEST(QR, ReadsSeveralSymbolsEachWithItsOwnFlags)
{
    const RenderOptions tight{.margin = 16};
    const GrayImage page = oneAboveTheOther(
        sideBySide(render(BARCODE_QRCODE, "ONE", tight),
                   render(BARCODE_QRCODE, "[10]TWO", {.gs1 = true, .margin = 16})),
        sideBySide(render(BARCODE_QRCODE, "THREE", tight), render(BARCODE_MICROQR, "FOUR", {.margin = 30})));
    const auto results = scanAll(page, kCodeMaskQR);
    EXPECT_THAT(bytesOf(results), UnorderedElementsAre("ONE", "10TWO", "THREE", "FOUR"));
    // Exactly one symbol is GS1, so a flag carried over from one symbol to another would show
    // here.
    for (const TQResult& result : results)
        EXPECT_EQ(result.isGS1, result.bytes == "10TWO");
}

TEST(QR, ReportsTheAlignmentPatterns)
{
    // The alignment points are kept in the context rather than in the results, so the test owns
    // the context and runs the pre-pass and then the scan itself.
    TQDECCtx ctx({.g_activeCodes = kCodeMaskQR}, render(BARCODE_QRCODE, "A", {.option2 = 7}));
    runFinderPrePass(ctx);
    QR_scanGrayscale(ctx);

    // Version 7 has alignment coordinates 6, 22 and 38. Of the nine pairs, three fall on finders
    // and have no pattern. The points are compared by index, so this order, by column and then by
    // row, is part of the check.
    const PointI modules[] = {{6, 22}, {22, 6}, {22, 22}, {22, 38}, {38, 22}, {38, 38}};
    ASSERT_EQ(ctx.qrPoints.size(), std::size(modules));
    // The middle of module 6 lies at 60 + 6 * 4 + 2 = 86 pixels: the margin, six whole modules and
    // half of one.
    for (std::size_t i = 0; i < std::size(modules); ++i)
        EXPECT_LE(distanceF(ctx.qrPoints[i], toPointF(modules[i] * 4 + PointI{62, 62})), 0.5f) << i;
}

} // namespace
} // namespace skaldo::test
