/*
 * Draws linear barcodes in many sizes, positions and surroundings, scans them and checks the text,
 * the outline and which of several symbols is reported. A table holds one sample for each family;
 * most tests loop over it or pick entries from it, and scan with the families of the whole table
 * switched on. Options such as flags, level and direction are set through calls before the scan
 * that they should affect. Tests that turn a picture keep a box in step with it, so that the
 * expected outline stays on the bars.
 */
#include "engine/image/turn.h"
#include "support/engine/bars.h"
#include "support/engine/scan.h"

#include <random>

namespace skaldo::test {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

struct Sample {
    TQCodeMask family;
    int symbology;
    const char* data;
    // Set where the reading differs from the data: Codabar loses its start and stop letters,
    // EAN-13 gains its check digit. The default works because data is declared first and so is
    // initialised first.
    const char* text = data;
    int option2 = 0;

    GrayImage draw(const RenderOptions& options) const
    {
        return drawBars(encodeBars(symbology, data, {.option2 = option2}), options);
    }
};

// Tests pick entries by index, 0 for Code 39, 4 for Code 128 and 8 for EAN-13, so a new entry
// belongs at the end.
constexpr Sample kSamples[] = {
    {kCodeMaskCode39, BARCODE_CODE39, "CODE39"},
    {kCodeMaskCode93, BARCODE_CODE93, "CODE 93"},
    {kCodeMaskCodabar, BARCODE_CODABAR, "A123456B", "123456"},
    {kCodeMaskTelepen, BARCODE_TELEPEN, "Tele"},
    {kCodeMaskCode128, BARCODE_CODE128, "Code 128"},
    {kCodeMaskCode25, BARCODE_C25INTER, "0123456789"},
    {kCodeMaskCode11, BARCODE_CODE11, "123-45", "123-45", 1},
    {kCodeMaskMSI, BARCODE_MSI_PLESSEY, "98765", "98765", 1},
    {kCodeMaskEanUpc, BARCODE_EANX, "400638133393", "4006381333931"},
};

// Built from the table at compile time, so the family of a new sample is scanned for without a
// change here.
constexpr TQCodeMask kLinear = [] {
    TQCodeMask families = 0;
    for (const Sample& sample : kSamples)
        families |= sample.family;
    return families;
}();

constexpr std::uint32_t kTraceAndVerify = kGlobalFlagCalculateLocation | kGlobalFlagVerifyLocation;

GrayImage code128(std::string_view text, const RenderOptions& options = {.moduleSize = 2})
{
    return render(BARCODE_CODE128, text, options);
}

TEST(LineScan, OutlinesEveryFamilyWithAndWithoutTheLocationSearch)
{
    for (const Sample& sample : kSamples) {
        for (const int turns : {0, 1, 2, 3}) {
            const GrayImage picture = sample.draw({.height = 30, .moduleSize = 3, .quarterTurns = turns});
            for (const std::uint32_t flags : {0u, kTraceAndVerify}) {
                // With flags 0 the outline has to come from the scanning lines alone, and must
                // still lie within the same 5 pixels.
                TQB_setFlags(kCodeMaskNone, flags);
                EXPECT_THAT(scan(picture, kLinear), AllOf(IsRead(sample.text), IsOutlinedAt(inkBounds(picture), 5)))
                    << turns << " quarter turns, flags " << flags;
            }
        }
    }
}

/** Every corner on the picture, of pixels `size` wide and high, and the middle on the symbol. */
MATCHER_P2(IsOutlinedWithin, size, symbol, "")
{
    if (!arg || !arg->locationPoints)
        return false;
    TQPointF middle;
    for (const auto [x, y] : arg->locationPoints->points) {
        // Pixel centres have whole coordinates, so a picture 100 pixels wide reaches from -0.5 to
        // 99.5.
        if (x < -0.5 || y < -0.5 || x > size.x - 0.5 || y > size.y - 0.5)
            return false;
        // A quarter of each of the four corners adds up to their mean.
        middle = middle + TQPointF{static_cast<float>(x), static_cast<float>(y)} / 4;
    }
    return symbol.contains(toPointI(middle));
}

/** Each family's own quiet zones before and after the symbol, in modules. */
PointI quietZonesOf(const Sample& sample)
{
    // The result is a pair of widths and no position: x is the zone before the symbol and y the
    // one after it. EAN-13 at 3 pixels a module gets 33 and 21 pixels.
    switch (sample.family) {
    case kCodeMaskEanUpc: return {11, 7};
    case kCodeMaskMSI: return {12, 12};
    default: return {10, 10};
    }
}

TEST(LineScan, ReadsAndOutlinesASymbolWhosePictureOrLightEndsAtItsQuietZones)
{
    // No light above and below the bars: the standards ask for none.
    TQB_setFlags(kCodeMaskNone, kTraceAndVerify);
    for (const Sample& sample : kSamples) {
        for (const int moduleSize : {2, 3, 8}) {
            const GrayImage symbol =
                sample.draw({.height = 50, .moduleSize = static_cast<float>(moduleSize), .margin = 0});
            const PointI zones{quietZonesOf(sample).x * moduleSize, quietZonesOf(sample).y * moduleSize};
            // With 0 the picture itself ends at the quiet zones; otherwise three modules of black
            // surround them.
            for (const int dark : {0, 3 * moduleSize}) {
                // Starts out black; the light area pasted next leaves only the dark border, and
                // the symbol then goes on top, behind its leading quiet zone.
                GrayImage picture(symbol.width() + zones.x + zones.y + 2 * dark, symbol.height() + 2 * dark, kBlack);
                paste(picture, GrayImage(symbol.width() + zones.x + zones.y, symbol.height(), kWhite), {dark, dark});
                paste(picture, symbol, {dark + zones.x, dark});
                RectI box{dark + zones.x, dark, symbol.width(), symbol.height()};
                for (int turns = 0; turns < 4; ++turns) {
                    EXPECT_THAT(
                        scan(picture, kLinear),
                        AllOf(IsRead(sample.text), IsOutlinedWithin(PointI{picture.width(), picture.height()}, box)))
                        << sample.text << " at " << moduleSize << " px, " << turns << " quarter turns, dark from "
                        << dark;
                    picture = turnedClockwise(picture);
                    // Needs the width of the picture after the turn, so the picture has to be
                    // turned first.
                    box = {picture.width() - box.bottom(), box.left, box.height, box.width};
                }
            }
        }
    }
}

TEST(LineScan, OutlinesSymbolsOfBarsWiderThanTheLinesThatFollowTheirEdges)
{
    // The location search leaves a corner wherever a line leaves the last bar, in the middle of it as often as not,
    // and dark print beyond the quiet zone can look like a bar that the first one runs into.
    TQB_setFlags(kCodeMaskNone, kTraceAndVerify);
    for (const Sample& sample : kSamples) {
        for (const int moduleSize : {7, 16}) {
            const GrayImage symbol =
                sample.draw({.height = 30, .moduleSize = static_cast<float>(moduleSize), .margin = 0});
            const PointI zones{quietZonesOf(sample).x * moduleSize, quietZonesOf(sample).y * moduleSize};
            // Beyond the quiet zones there are four modules of either light or dark, but not both.
            for (const int dark : {0, 4 * moduleSize}) {
                // The first bar of Code 93 is not measured, and is the one that runs into print.
                if (dark > 0 && sample.family != kCodeMaskCode93)
                    continue;
                const int light = dark == 0 ? 4 * moduleSize : 0;
                GrayImage picture(symbol.width() + zones.x + zones.y + 2 * (dark + light),
                                  symbol.height() + 2 * (dark + light), kBlack);
                paste(picture,
                      GrayImage(symbol.width() + zones.x + zones.y + 2 * light, symbol.height() + 2 * light, kWhite),
                      {dark, dark});
                paste(picture, symbol, {dark + light + zones.x, dark + light});
                RectI box{dark + light + zones.x, dark + light, symbol.width(), symbol.height()};
                for (int turns = 0; turns < 4; ++turns) {
                    for (const int level : {2, 3}) {
                        TQB_setLevel(level);
                        // The tolerance is one module, so a corner left in the middle of a wide
                        // bar or moved out into the print fails.
                        EXPECT_THAT(scan(picture, kLinear),
                                    AllOf(IsRead(sample.text), IsOutlinedAt(box, static_cast<float>(moduleSize))))
                            << sample.text << " at " << moduleSize << " px, " << turns << " quarter turns, level "
                            << level << ", dark from " << dark;
                    }
                    picture = turnedClockwise(picture);
                    box = {picture.width() - box.bottom(), box.left, box.height, box.width};
                }
            }
        }
    }
}

/** Turns a picture a quarter turn clockwise, and a box on it with it. */
void turnClockwise(GrayImage& picture, RectI& box)
{
    picture = turnedClockwise(picture);
    // The new left is the old distance from the bottom. In a picture 68 high, a box at (33, 9) of
    // 200 by 50 ends at 59 and moves to (9, 33), now 50 by 200.
    box = {picture.width() - box.bottom(), box.left, box.height, box.width};
}

TEST(LineScan, OutlinesSymbolsAtTheirBarsWhereEvenedOutLightingLeavesTheQuietZoneGreyBesideThem)
{
    // Between the bars and dark print beyond the quiet zone, evening out the lighting leaves the quiet zone darker
    // near the bars than farther out, which is no bar for a corner to move across.
    constexpr int kModule = 13;
    TQB_setFlags(kCodeMaskNone, kTraceAndVerify);
    const Sample& sample = kSamples[0];
    const GrayImage symbol = sample.draw({.height = 20, .moduleSize = kModule, .margin = 0});
    // Code 39 has the same zone on both sides, 10 * 13 = 130 pixels, so one value serves for both.
    const int zone = quietZonesOf(sample).x * kModule;
    const int dark = 4 * kModule;
    // Print on the left and above; the picture ends on the right and below.
    GrayImage picture(dark + symbol.width() + 2 * zone, dark + symbol.height(), kBlack);
    paste(picture, GrayImage(symbol.width() + 2 * zone, symbol.height(), kWhite), {dark, dark});
    paste(picture, symbol, {dark + zone, dark});
    RectI box{dark + zone, dark, symbol.width(), symbol.height()};
    // Picture and box turn together after each round, which brings the dark sides to every edge in
    // turn.
    for (int turns = 0; turns < 4; ++turns, turnClockwise(picture, box)) {
        for (const int level : {2, 3, 4, 5}) {
            TQB_setLevel(level);
            EXPECT_THAT(scan(picture, kLinear), AllOf(IsRead(sample.text), IsOutlinedAt(box, kModule)))
                << turns << " quarter turns, level " << level;
        }
    }
}

TEST(LineScan, OutlinesASymbolAlongItsBarsWhereTheLocationSearchFindsNoHeightAtOneEnd)
{
    // Where the bars run into dark print, the lines of the location search may leave one end of the symbol through a
    // few pixels, whose short side there tells nothing of the way the bars run.
    constexpr int kModule = 13;
    TQB_setFlags(kCodeMaskNone, kTraceAndVerify);
    TQB_setLevel(5);
    const GrayImage symbol =
        render(BARCODE_DBAR_LTD, "0950110153000", {.height = 20, .moduleSize = kModule, .margin = 0});
    // Cropping to the ink makes sure that no light is left between the ends of the bars and the
    // dark.
    const RectI ink = inkBounds(symbol);
    // One module of light to the left and right and none above or below, so the bars run straight
    // into the dark.
    const PointI light{kModule, 0};
    const int dark = 4 * kModule;
    GrayImage picture = onDarkSurface(GrayView(symbol).cropped(ink), light, dark);
    RectI box{light.x + dark, dark, ink.width, ink.height};
    for (int turns = 0; turns < 4; ++turns, turnClockwise(picture, box)) {
        // The reading is the application identifier 01, the 13 digits of the data and their check
        // digit 3.
        EXPECT_THAT(scan(picture, kCodeMaskDataBar), AllOf(IsRead("0109501101530003"), IsOutlinedAt(box, 2 * kModule)))
            << turns << " quarter turns";
    }
}

TEST(LineScan, ReadsSymbolsPrintedLargeWhoseWidestElementsCoverATileOfTheLighting)
{
    // Evening out the lighting takes each 64 px tile to mid grey by its own range: a bar or space of four modules
    // that covers one turns grey inside, and the margin turns grey too. Some of these margins put one on a tile.
    constexpr int kModule = 16;
    TQB_setFlags(kCodeMaskNone, kTraceAndVerify);
    for (const Sample& sample : {kSamples[4], kSamples[8]}) {
        // The margins of 160, 176, 192 and 208 pixels start the symbol 32, 48, 0 and 16 pixels
        // into a 64 pixel tile, which covers all the offsets that whole modules can have.
        for (int margin = 10 * kModule; margin < 14 * kModule; margin += kModule) {
            for (const int turns : {0, 1, 2, 3}) {
                const GrayImage picture =
                    sample.draw({.height = 30, .moduleSize = kModule, .margin = margin, .quarterTurns = turns});
                for (const int level : {2, 3}) {
                    TQB_setLevel(level);
                    EXPECT_THAT(scan(picture, kLinear), IsRead(sample.text))
                        << sample.text << " with " << margin << " px of margin, " << turns << " quarter turns, level "
                        << level;
                }
            }
        }
    }
}

TEST(LineScan, MeasuresTheSymbolAndStartsItsOutlineAtItsStart)
{
    const auto read = scan(code128("AB", {.height = 20, .moduleSize = 3, .quarterTurns = 2}), kLinear);
    ASSERT_TRUE(read && read->locationPoints);
    // Start, A, B and the check character take 11 modules each and the stop pattern takes 13,
    // which makes 57.
    EXPECT_EQ(read->modulesCountX, 4 * 11 + 13);
    EXPECT_NEAR(read->moduleSizeX, 3, 0.1);
    // A linear symbol counts as one row, so its module is as high as the bars: 20 * 3 pixels.
    EXPECT_NEAR(read->moduleSizeY, 60, 3);
    EXPECT_LT(read->skew, 20);
    // The symbol stands upside down, so its start is on the right and the first corner has the
    // larger x.
    EXPECT_GT(read->locationPoints->p1().x, read->locationPoints->p2().x);
}

TEST(LineScan, VerificationDropsASymbolUnderTenPixelsHigh)
{
    // Three modules of 2 pixels make bars 6 pixels high.
    const GrayImage picture = kSamples[4].draw({.height = 3, .moduleSize = 2});
    EXPECT_THAT(scan(picture, kLinear), IsRead("Code 128"));
    // Asking for the location is enough to lose the read. Turning off verification for the family
    // brings it back with this flag still set.
    TQB_setFlags(kCodeMaskNone, kGlobalFlagCalculateLocation);
    EXPECT_THAT(scan(picture, kLinear), IsNotRead());
    TQB_setParam(kCodeMaskCode128, kParamVerifyLocation, 0);
    EXPECT_THAT(scan(picture, kLinear), IsRead("Code 128"));
}

TEST(LineScan, LaysLinesInTheChosenDirectionsOnly)
{
    // The four results belong to the tilts below in the same order. At 27 degrees only
    // autodetection reads the symbol.
    constexpr std::pair<std::uint32_t, std::array<bool, 4>> kCases[] = {
        {kDirectionHorizontal, {true, false, false, false}},
        {kDirectionVertical, {false, false, false, true}},
        {kDirectionOmni, {true, false, true, true}},
        {kDirectionAutodetect, {true, true, true, true}},
    };
    constexpr std::array<float, 4> kTilts{0, 27, 45, 90};
    for (std::size_t i = 0; i < kTilts.size(); ++i) {
        // The 13 letters make 178 modules, or 534 pixels, with bars 75 pixels high. A line crosses
        // them all only when it is within about 8 degrees of the symbol's direction, so other
        // directions cannot read it by chance.
        const GrayImage picture =
            code128("a long symbol", {.height = 25, .moduleSize = 3, .margin = 120, .tilt = kTilts[i]});
        for (const auto& [direction, reads] : kCases) {
            TQB_setDirection(direction);
            EXPECT_EQ(scan(picture, kLinear).has_value(), reads[i]) << kTilts[i] << " degrees, direction " << direction;
        }
    }
}

TEST(LineScan, HigherLevelsFindWhatLiesBetweenTheLines)
{
    GrayImage page(900, 900, kWhite);
    // The bars are only 12 pixels high on a page of 900, so the lines of the default level miss
    // them.
    paste(page, code128("low", {.height = 6, .moduleSize = 2, .margin = 0}), {300, 50});
    EXPECT_THAT(scan(page, kLinear), IsNotRead());
    TQB_setLevel(5);
    EXPECT_THAT(scan(page, kLinear), IsRead("low"));
}

TEST(LineScan, StaysWithinTheScanningRectangle)
{
    const GrayImage page = sideBySide(code128("west"), code128("east"));
    // The numbers are left, top, width and height in percent: this is the right half, the next the
    // left half, and the last a strip from 49 to 51.5 percent of the height.
    TQB_setScanningRect(kCodeMaskCode128, 50, 0, 50, 100);
    EXPECT_THAT(scan(page, kCodeMaskCode128), IsRead("east"));
    TQB_setScanningRect(kCodeMaskCode128, 0, 0, 50, 100);
    EXPECT_THAT(scan(page, kCodeMaskCode128), IsRead("west"));
    TQB_setScanningRect(kCodeMaskCode128, 0, 49, 100, 2.5f);
    EXPECT_THAT(scan(page, kCodeMaskCode128), IsNotRead());
}

TEST(LineScan, CentricScanningLeavesOutDistantLines)
{
    GrayImage page(600, 600, kWhite);
    // The symbol is 202 pixels wide and so ends at column 232, well short of the page's middle at
    // 300.
    paste(page, code128("corner", {.moduleSize = 2, .margin = 0}), {30, 100});
    EXPECT_THAT(scan(page, kLinear), IsRead("corner"));
    TQB_setFlags(kCodeMaskNone, kGlobalFlagCentric);
    EXPECT_THAT(scan(page, kLinear), IsNotRead());
}

TEST(LineScan, GoesOnPastADuplicate)
{
    const GrayImage page = oneAboveTheOther(code128("upper"), code128("lower"));
    TQB_setDuplicatesTimeout(60);
    // Makes the upper symbol count as already reported, so the scan has to pass over it and not
    // end there with nothing.
    TQB_setDuplicate(reinterpret_cast<const std::uint8_t*>("upper"), 5);
    EXPECT_THAT(scan(page, kLinear), IsRead("lower"));
}

TEST(LineScan, ASavedReadWinsOverALaterOneThatEndsTheLines)
{
    const RenderOptions options{.moduleSize = 2, .margin = 30};
    // On both pages the upper symbol is reported. Here that is Code 39, although Code 128 comes
    // before it when several codes are asked for, as the next test shows.
    EXPECT_THAT(scan(oneAboveTheOther(kSamples[0].draw(options), kSamples[4].draw(options)), kLinear),
                IsRead("CODE39"));
    EXPECT_THAT(scan(oneAboveTheOther(kSamples[8].draw(options), kSamples[0].draw(options)), kLinear),
                IsRead("4006381333931"));
}

TEST(LineScan, ReportsSeveralCodesByTheirFamiliesPriority)
{
    const RenderOptions options{.moduleSize = 2, .margin = 30};
    const GrayImage page = oneAboveTheOther(oneAboveTheOther(kSamples[0].draw(options), kSamples[8].draw(options)),
                                            kSamples[4].draw(options));
    // From the top the page holds Code 39, EAN-13 and Code 128. The expected order is the reverse,
    // so it cannot come from the position.
    EXPECT_THAT(bytesOf(scanAll(page, kLinear)), ElementsAre("Code 128", "4006381333931", "CODE39"));
}

TEST(LineScan, ReportsEachOfSeveralCodesOfOneFamilyOnce)
{
    const RenderOptions options{.moduleSize = 2, .margin = 40};
    for (const Sample& sample : kSamples) {
        const GrayImage twins = sideBySide(sample.draw(options), sample.draw(options));
        // Both twins have the same text, so they have to be told apart by their place: one result
        // would mean they were merged, three that one was counted twice.
        EXPECT_THAT(bytesOf(scanAll(twins, kLinear)), ElementsAre(sample.text, sample.text));
    }

    TQB_setLevel(5);
    const GrayImage page =
        oneAboveTheOther(render(BARCODE_CODABAR, "A1234567B", options), render(BARCODE_CODABAR, "A98765B", options));
    // The order of two codes of one family is left open.
    EXPECT_THAT(bytesOf(scanAll(page, kLinear)), UnorderedElementsAre("1234567", "98765"));
}

TEST(LineScan, SurvivesDamagedSymbolsThatRunOffTheImage)
{
    // The default seed is fixed, so each run damages the symbols in the same way.
    std::minstd_rand random;
    TQB_setFlags(kCodeMaskNone, kGlobalFlagCalculateLocation);
    for (const Sample& sample : kSamples) {
        // Lets short fragments through, which a minimum length might otherwise refuse before the
        // decoders have dealt with them.
        TQB_setMinLength(sample.family, 0);
        const std::string whole = encodeBars(sample.symbology, sample.data, {.option2 = sample.option2});
        // Bars and spaces alternate from a first bar, so odd lengths end with a bar as well.
        for (std::size_t length = 17; length < whole.size(); length += 2) {
            std::string bars = whole.substr(0, length);
            // The new width may equal the old one; the symbol is then damaged only by being cut
            // short.
            bars[random() % length] = static_cast<char>('1' + random() % 9);
            const GrayImage picture = drawBars(bars, {.height = 8, .moduleSize = 2, .margin = 24});
            // The bars cover rows 24 to 39, within the 24 rows kept from row 20. Up to 29 columns
            // go from the right, 5 more than the margin, so some cuts reach into the last bars.
            const GrayImage cut(picture.view().cropped({0, 20, picture.width() - static_cast<int>(random() % 30), 24}));
            // Another reading or none at all is accepted; what matters is that the scan returns
            // and does not report the full text.
            EXPECT_THAT(scan(cut, kLinear), testing::Not(IsRead(sample.text))) << bars;
        }
    }
}

} // namespace
} // namespace skaldo::test
