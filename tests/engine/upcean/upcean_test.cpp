#include "engine/image/turn.h"
#include "engine/upcean/edge_cut.h"
#include "engine/upcean/halves.h"
#include "engine/upcean/text.h"
#include "support/engine/bars.h"
#include "support/engine/scan.h"

#include <fmt/format.h>

namespace skaldo::test {
namespace {

std::optional<TQResult> read(int symbology, std::string_view data, const RenderOptions& options = {.moduleSize = 2})
{
    return scan(render(symbology, data, options), kCodeMaskEanUpc);
}

/** Lays a band of the other picture, this many twentieths high, where the lines nearest the centre of the scan run. */
void crossMiddle(GrayImage& picture, const GrayImage& otherwise, int twentieths)
{
    const RectI band{0, picture.height() * (20 - twentieths) / 40, picture.width(), picture.height() * twentieths / 20};
    paste(picture, otherwise.view().cropped(band), band.origin());
}

/** Scans the picture at every level, with lines across and along the bars and then in every direction. */
void expectAtEveryLevelAndDirection(const GrayImage& picture, const ReadMatcher& matcher, std::string_view what)
{
    for (const int direction : {kDirectionHorizontal | kDirectionVertical,
                                kDirectionHorizontal | kDirectionVertical | kDirectionOmni | kDirectionAutodetect}) {
        TQB_setDirection(direction);
        for (int level = 1; level <= 5; ++level) {
            TQB_setLevel(level);
            EXPECT_THAT(scan(picture, kCodeMaskEanUpc), matcher)
                << what << ", directions " << direction << ", level " << level;
        }
    }
}

TEST(EanUpc, ReadsEveryDigitBehindEveryLeadingDigit)
{
    // The encoder adds the check digit.
    const std::string digits = "0123456789012345678901";
    for (std::size_t lead = 0; lead < 10; ++lead) {
        const std::string number = digits.substr(lead, 12);
        const auto result = read(BARCODE_EANX, number);
        ASSERT_TRUE(result) << number;
        EXPECT_EQ(result->type, lead == 0 ? kTypeUpcA : kTypeEan13);
        EXPECT_EQ(result->bytes.substr(0, result->bytes.size() - 1), number.substr(lead == 0 ? 1 : 0));
    }
}

TEST(EanUpc, ReadsEachVariantByItsOwnSubcodeOnly)
{
    constexpr std::tuple<int, const char*, const char*, std::uint32_t, TQResultType> kVariants[] = {
        {BARCODE_EANX, "400638133393", "4006381333931", kSubcodeEan13, kTypeEan13},
        {BARCODE_EANX, "9638507", "96385074", kSubcodeEan8, kTypeEan8},
        {BARCODE_UPCA, "03600029145", "036000291452", kSubcodeUpcA, kTypeUpcA},
        {BARCODE_UPCE, "0425261", "042100005264", kSubcodeUpcE, kTypeUpcE},
    };
    const std::uint32_t all = TQB_getActiveSubcodes(kCodeMaskEanUpc);
    for (const auto& [symbology, data, text, subcode, type] : kVariants) {
        TQB_setActiveSubcodes(kCodeMaskEanUpc, subcode);
        EXPECT_THAT(read(symbology, data), IsRead(text, type));
        EXPECT_THAT(read(symbology, data, {.moduleSize = 15, .margin = 150, .quarterTurns = 2}), IsRead(text, type));
        TQB_setActiveSubcodes(kCodeMaskEanUpc, all & ~subcode);
        EXPECT_THAT(read(symbology, data), IsNotRead());
    }
}

TEST(EanUpc, ExpandsUpcEUnlessToldOtherwise)
{
    EXPECT_THAT(read(BARCODE_UPCE, "0123452"), IsRead("012200003453"));
    EXPECT_THAT(read(BARCODE_UPCE, "0123453"), IsRead("012300000451"));
    EXPECT_THAT(read(BARCODE_UPCE, "0123454"), IsRead("012340000053"));
    EXPECT_THAT(read(BARCODE_UPCE, "0123457"), IsRead("012345000072"));

    TQB_setFlags(kCodeMaskEanUpc, kEanUpcFlagKeepUpcEShort);
    EXPECT_THAT(read(BARCODE_UPCE, "0123457"), IsRead("01234572"));
}

TEST(EanUpc, ReadsUpcEWithEveryCheckDigitAndSystem1OnRequest)
{
    TQB_setFlags(kCodeMaskEanUpc, kEanUpcFlagKeepUpcEShort);
    EXPECT_THAT(read(BARCODE_UPCE, "1123457"), IsNotRead());

    TQB_enableSubcode(kCodeMaskEanUpc, kSubcodeUpcE1);
    for (int i = 0; i < 20; ++i) {
        const std::string number = fmt::format("{}{}23457", i / 10, i % 10);
        const auto result = read(BARCODE_UPCE, number);
        ASSERT_TRUE(result) << number;
        EXPECT_THAT(result->bytes, testing::StartsWith(number));
    }
}

TEST(EanUpc, RefusesAWrongCheckDigit)
{
    const std::string ean13 = encodeBars(BARCODE_EANX, "400638133393");
    const std::string upcE = encodeBars(BARCODE_UPCE, "0425261");
    EXPECT_THAT(scan(drawBars(ean13)), IsRead("4006381333931"));
    EXPECT_THAT(scan(drawBars(std::string(ean13).replace(52, 4, "2122"))), IsNotRead());
    EXPECT_THAT(scan(drawBars(std::string(upcE).replace(3, 4, "1321"))), IsNotRead());
}

TEST(EanUpc, AppendsAddOnsOfEveryParityUnlessToldOtherwise)
{
    std::vector<std::string> addOns{"12", "13", "14", "15"};
    for (int last = 0; last < 10; ++last)
        addOns.push_back(fmt::format("5199{}", last));
    for (const std::string& addOn : addOns)
        EXPECT_THAT(read(BARCODE_EANX, "978020175284+" + addOn), IsRead("9780201752847" + addOn, kTypeEan13));
    EXPECT_THAT(read(BARCODE_UPCE, "0425261+12", {.quarterTurns = 3}), IsRead("04210000526412", kTypeUpcE));

    TQB_setFlags(kCodeMaskEanUpc, kEanUpcFlagNoAddOn);
    EXPECT_THAT(read(BARCODE_EANX, "978020175284+12"), IsRead("9780201752847"));
}

TEST(EanUpc, ReadsTheAddOnsOfLargeSymbolsAtTheLevelsThatTryCheaperOnesFirst)
{
    // A cheaper level can read the symbol and miss its add-on, which would give wrong bytes.
    for (const int level : {4, 5}) {
        TQB_setLevel(level);
        for (const int moduleSize : {10, 13, 16}) {
            for (const int turns : {2, 3}) {
                // An add-on has five modules of quiet zone behind it.
                const RenderOptions options{.option2 = 9,
                                            .moduleSize = static_cast<float>(moduleSize),
                                            .margin = 5 * moduleSize,
                                            .quarterTurns = turns};
                for (const std::string addOn : {"", "12", "12345"}) {
                    const std::string text = "5901234123457" + addOn;
                    const GrayImage picture =
                        render(BARCODE_EANX, "590123412345" + (addOn.empty() ? "" : "+" + addOn), options);
                    EXPECT_THAT(scan(picture, kCodeMaskEanUpc), IsRead(text, kTypeEan13))
                        << text << " at " << moduleSize << " px, " << turns << " turns, level " << level;
                    EXPECT_THAT(bytesOf(scanAll(picture, kCodeMaskEanUpc)), testing::Contains(text))
                        << text << " at " << moduleSize << " px, " << turns << " turns, level " << level;
                }
            }
        }
    }
}

TEST(EanUpc, ReadsTheAddOnsOfShortTiltedSymbolsAtTheLevelsThatTryCheaperOnesFirst)
{
    // An add-on is lower than its symbol's bars, and the few lines of a cheap level that cross these bars pass it by.
    constexpr std::tuple<int, const char*, const char*> kSymbols[] = {
        {BARCODE_EANX, "472840019303+97", "472840019303597"},
        {BARCODE_UPCA, "01412221659+97", "01412221659197"},
        {BARCODE_UPCE, "0081216+52", "00812100006052"},
        {BARCODE_EANX, "501750329595+82538", "501750329595182538"},
    };
    for (const auto& [symbology, data, text] : kSymbols) {
        for (const auto& [moduleSize, tilt] : {std::pair(2.5f, 3.0f), std::pair(3.0f, 4.5f)}) {
            for (const int turns : {0, 1, 2, 3}) {
                const GrayImage picture = render(symbology, data,
                                                 {.height = 10,
                                                  .moduleSize = moduleSize,
                                                  .quarterTurns = turns,
                                                  .tilt = tilt,
                                                  .blur = 0.8f,
                                                  .noise = 8});
                for (const int level : {4, 5}) {
                    TQB_setLevel(level);
                    EXPECT_THAT(scan(picture, kCodeMaskEanUpc), IsRead(text))
                        << data << " at " << moduleSize << " px, " << tilt << " degrees, " << turns << " turns, level "
                        << level;
                }
            }
        }
    }
}

TEST(EanUpc, ReadsTheAddOnOfAUpcEWhoseNearestReadingSlantsAcrossItsBars)
{
    // The outline traced from a line that slants across the bars lies askew to them, and the add-on, or the start of
    // one that a higher level is to read, off its end: of a tall symbol read along a diagonal line, and of a short one
    // that the first levels of a scan in every direction read along a line a few degrees off its bars' normal.
    const std::tuple<const char*, RenderOptions, const char*> kSymbols[] = {
        {"0291369+17",
         {.height = 48, .moduleSize = 1.6f, .quarterTurns = 1, .tilt = -2.5f, .blur = 0.9f, .noise = 14},
         "02913600009817"},
        {"0901727+95415", {.height = 9, .moduleSize = 3, .tilt = 4, .blur = 0.9f, .noise = 14}, "09017200007695415"},
    };
    TQB_setLevel(5);
    for (const auto& [data, options, bytes] : kSymbols) {
        const GrayImage picture = render(BARCODE_UPCE, data, options);
        for (const int directions :
             {kDirectionHorizontal | kDirectionVertical,
              kDirectionHorizontal | kDirectionVertical | kDirectionOmni | kDirectionAutodetect}) {
            TQB_setDirection(directions);
            EXPECT_THAT(scan(picture, kCodeMaskEanUpc), IsRead(bytes)) << data << ", directions " << directions;
        }
    }
}

TEST(EanUpc, DropsAnAddOnWithWrongParitiesOrOfAnotherSymbol)
{
    // 12, with even parity in its second digit.
    EXPECT_THAT(scan(drawBars(encodeBars(BARCODE_EANX, "978020175284") + "9"
                                                                         "112"
                                                                         "2221"
                                                                         "11"
                                                                         "2212")),
                IsRead("9780201752847"));

    GrayImage page(700, 700, kWhite);
    paste(page, render(BARCODE_EANX, "978020175284+12", {.moduleSize = 2, .margin = 0}), {200, 80});
    paste(page, render(BARCODE_EANX, "400638133393", {.moduleSize = 2, .margin = 0}), {250, 300});
    EXPECT_THAT(scan(page, kCodeMaskEanUpc), IsRead("4006381333931"));
    EXPECT_THAT(bytesOf(scanAll(page, kCodeMaskEanUpc)),
                testing::UnorderedElementsAre("4006381333931", "978020175284712"));
}

TEST(EanUpc, ReadsNoUpcEFromTheBarsOfALongerSymbolCutByTheEdge)
{
    // Halves of these symbols, read along a line or cut by the edge, hold the patterns of a UPC-E symbol.
    constexpr std::tuple<int, const char*, const char*> kSymbols[] = {
        {BARCODE_EANX, "978158573057", "9781585730575"},
        {BARCODE_UPCA, "03600029145", "036000291452"},
    };
    for (const auto& [symbology, data, text] : kSymbols) {
        for (const int turns : {0, 1, 2, 3}) {
            const GrayImage whole = render(symbology, data, {.moduleSize = 2, .quarterTurns = turns});
            const RectI ink = inkBounds(whole);
            for (const auto& [modules, first] :
                 {std::pair(1, true), std::pair(2, true), std::pair(1, false), std::pair(2, false)}) {
                // Into the bars at either side; the light beyond them is gone.
                const int in = 2 * modules;
                const int width = whole.width();
                const int height = whole.height();
                RectI cut;
                if (turns % 2 == 0)
                    cut = first ? RectI{ink.left + in, 0, width - ink.left - in, height}
                                : RectI{0, 0, ink.right() - in, height};
                else
                    cut = first ? RectI{0, ink.top + in, width, height - ink.top - in}
                                : RectI{0, 0, width, ink.bottom() - in};
                const GrayImage picture(whole.view().cropped(cut));
                TQB_setLevel(5);
                EXPECT_THAT(scan(picture, kCodeMaskEanUpc), testing::AnyOf(IsNotRead(), IsRead(text)))
                    << data << ", " << turns << " turns, cut " << modules << " modules in at the "
                    << (first ? "start" : "end");
            }
        }
    }
}

TEST(EanUpc, ReadsNoUpcEAlongALineThatCrossesTheBarsOfALongerSymbolFromTheirBottomToTheirTop)
{
    // A line at 45 degrees crosses about as many modules of these bars as a UPC-E symbol has, with the light below and
    // above them on its way in and out. Cut through its end guard, the symbol itself does not read.
    const GrayImage whole = render(BARCODE_EANX, "978158573057", {.moduleSize = 3});
    const RectI ink = inkBounds(whole);
    GrayImage picture(whole.view().cropped({0, 0, ink.right() - 3 * 3, whole.height()}));
    TQB_setLevel(5);
    TQB_setDirection(kDirectionHorizontal | kDirectionVertical | kDirectionOmni | kDirectionAutodetect);
    for (int turns = 0; turns < 2; ++turns, picture = turnedClockwise(picture))
        EXPECT_THAT(scan(picture, kCodeMaskEanUpc), IsNotRead()) << turns << " quarter turns";
}

TEST(EanUpc, ReadsSmallBlurredUpcEWhoseOutermostBarsAreFaint)
{
    // Across the bars, a narrow bar at 1.5 pixels a module is no darker than the mean of bars and spaces.
    constexpr std::tuple<const char*, const char*, float, float, float, int, int> kSymbols[] = {
        {"0289233+00616", "028900000234", -1.1f, 0.8f, 0, 0, 3},
        {"0007896+21", "000789000062", -2.0f, 0.8f, 0, 3, 3},
        {"0562138", "056213000085", 0.1f, 0.7f, 10, 3, 4},
    };
    for (const auto& [data, number, tilt, blur, noise, turns, level] : kSymbols) {
        const GrayImage picture =
            render(BARCODE_UPCE, data,
                   {.moduleSize = 1.5f, .quarterTurns = turns, .tilt = tilt, .blur = blur, .noise = noise});
        TQB_setLevel(level);
        TQB_setDirection(level >= 4 ? kDirectionHorizontal | kDirectionVertical | kDirectionOmni | kDirectionAutodetect
                                    : kDirectionHorizontal | kDirectionVertical);
        const auto result = scan(picture, kCodeMaskEanUpc);
        ASSERT_TRUE(result) << data;
        EXPECT_THAT(result->bytes, testing::StartsWith(number)) << data;
    }
}

TEST(EanUpc, ReadsNoOtherNumberFromSmallBlurredUpcE)
{
    // Blur evens the widths of these symbols' digits so far that a line rounds some of them to other digits, whose
    // number passes the check held in the parities. Cut at its edges, a line evens each width by as much as the
    // elements around its edges make the mean grey differ, beside the end guard otherwise than among the digits.
    struct Symbol {
        const char* data;
        const char* number;
        float moduleSize;
        float blur;
        float tilt;
        int turns;
        float noise = 0;
        float height = 0;
        int margin = 60;
    };
    constexpr Symbol kSymbols[] = {
        {"0181248+96620", "018124000080", 1.5f, 0.8f, 0, 0},
        {"0181248+96620", "018124000080", 1.5f, 0.85f, 0, 1},
        {"0160747+70", "016074000075", 2, 1.05f, 0, 1},
        {"0885134", "088510000031", 2.077f, 1.204f, 3.264f, 1, 7.266f, 41, 30},
        {"0466636", "046663000063", 2.232f, 1.253f, -7.385f, 2, 18.25f, 46, 30},
        {"0749923", "074900000927", 2.125f, 1.239f, -0.024f, 1, 17.049f, 27, 30},
        {"0037392", "003200007398", 1.954f, 1.249f, 5.395f, 3, 6.846f, 44, 30},
    };
    for (const Symbol& symbol : kSymbols) {
        const GrayImage picture = render(BARCODE_UPCE, symbol.data,
                                         {.height = symbol.height,
                                          .moduleSize = symbol.moduleSize,
                                          .margin = symbol.margin,
                                          .quarterTurns = symbol.turns,
                                          .tilt = symbol.tilt,
                                          .blur = symbol.blur,
                                          .noise = symbol.noise});
        for (const int direction :
             {kDirectionHorizontal | kDirectionVertical,
              kDirectionHorizontal | kDirectionVertical | kDirectionOmni | kDirectionAutodetect}) {
            TQB_setDirection(direction);
            for (int level = 1; level <= 5; ++level) {
                TQB_setLevel(level);
                const auto result = scan(picture, kCodeMaskEanUpc);
                if (result) {
                    EXPECT_THAT(result->bytes, testing::StartsWith(symbol.number))
                        << symbol.data << ", direction " << direction << ", level " << level;
                }
            }
        }
    }
}

TEST(EanUpc, TellsDigitsApartByWidthsEvenedAsAlongTheirLine)
{
    using namespace upcean;
    // Odd 1, 8, 1, 2, 4, 8, between the guards; blur takes the line's widths halfway to the mean of their digit.
    const std::string printed = "111 2221 1213 2221 2122 1132 1213 111111";
    const std::string eightsAsOnes = "111 2221 2221 2221 2122 1132 2221 111111";
    const auto countsOf = [](const std::string& modules) {
        std::vector<int> counts;
        for (const char module : modules) {
            if (module != ' ')
                counts.push_back(module - '0');
        }
        return counts;
    };
    const auto widthsOf = [&](float share) {
        std::vector<int> widths = countsOf(printed);
        for (std::size_t i = kNormalGuard.elements; i + kUpcEEndGuard.elements < widths.size(); ++i)
            widths[i] = static_cast<int>(std::lround(20 * (1.75f + share * (static_cast<float>(widths[i]) - 1.75f))));
        return widths;
    };
    for (const float share : {1.0f, 0.5f}) {
        EXPECT_TRUE(isNearestWhenEvened(kUpcE, widthsOf(share), countsOf(printed))) << share;
        EXPECT_FALSE(isNearestWhenEvened(kUpcE, widthsOf(share), countsOf(eightsAsOnes))) << share;
    }
}

TEST(EanUpc, JudgesEachDigitByTheMeanGreyThatItsEdgesWereCutAgainst)
{
    using namespace upcean;
    // The widths of one line cut at its edges across a blurred UPC-E symbol, 0139988 printed, which rounded to 0141009
    // with a check that held: the 3 as a 4, and the 8 beside the end guard as a 1. Evened by one share along the line,
    // the 1 lies nearer than the 8; cut against the mean grey around each edge, the 8 does.
    const std::vector<int> widths{25, 16, 17, 22, 33, 36, 35, 22, 25, 62, 31, 45, 22, 22, 35, 48, 23,
                                  21, 35, 51, 26, 30, 23, 21, 30, 30, 43, 25, 15, 18, 18, 18, 25};
    const std::vector<int> printed{1, 1, 1, 1, 2, 2, 2, 1, 1, 4, 1, 3, 1, 1, 2, 3, 1,
                                   1, 2, 3, 1, 2, 1, 1, 2, 1, 3, 1, 1, 1, 1, 1, 1};
    const std::vector<int> misread{1, 1, 1, 1, 2, 2, 2, 1, 1, 3, 2, 3, 1, 1, 2, 3, 1,
                                   1, 2, 3, 1, 2, 1, 1, 2, 2, 2, 1, 1, 1, 1, 1, 1};
    constexpr float kReach = 3.5f; // samples, of a line sampled once a pixel
    EXPECT_TRUE(isNearestWhenEvened(kUpcE, widths, misread));
    EXPECT_FALSE(isNearestAsCutAtEdges(kUpcE, widths, misread, kReach));
    EXPECT_TRUE(isNearestAsCutAtEdges(kUpcE, widths, printed, kReach));
}

TEST(EanUpc, ReadsATwoDigitAddOnOnlyWhereItsDigitsAreAsSureAsTheSymbols)
{
    // The parities of two digits miss one error in four: blur and noise must give the symbol alone, not other digits.
    for (const char* data : {"0762429+80", "0254336+88", "0886102+27"}) {
        const std::string symbol = data;
        for (const float tilt : {1.2f, -1.2f}) {
            const GrayImage picture =
                render(BARCODE_UPCE, symbol, {.moduleSize = 2, .tilt = tilt, .blur = 0.9f, .noise = 10});
            for (const int level : {2, 3, 4, 5}) {
                TQB_setLevel(level);
                const auto result = scan(picture, kCodeMaskEanUpc);
                ASSERT_TRUE(result) << data << " at level " << level;
                const std::string addOn = symbol.substr(symbol.find('+') + 1);
                EXPECT_THAT(result->bytes, testing::AnyOf(testing::SizeIs(12), testing::EndsWith(addOn)))
                    << data << ", " << tilt << " degrees, level " << level << ": " << result->bytes;
            }
        }
    }
}

TEST(EanUpc, ReadsNoTwoDigitAddOnFromALineThatGrazesTheEndsOfItsBars)
{
    // The line that reads this short symbol runs along the ends of the add-on's bars, where they are faint, and reads
    // 66; a module or two beside it the bars stand out in full, and read 63.
    const GrayImage picture =
        render(BARCODE_UPCE, "0123457+63",
               {.height = 11, .moduleSize = 2.612f, .quarterTurns = 2, .tilt = 2.157f, .blur = 0.562f, .noise = 6.06f});
    TQB_setDirection(kDirectionHorizontal | kDirectionVertical);
    for (const int level : {1, 3, 5}) {
        TQB_setLevel(level);
        EXPECT_THAT(scan(picture, kCodeMaskEanUpc), testing::AnyOf(IsRead("012345000072"), IsRead("01234500007263")))
            << "level " << level;
    }
}

TEST(EanUpc, ReadsNoTwoDigitAddOnThatLinesReadOtherwiseAsOften)
{
    // Lines across about the same place read this add-on once as 32, and once, from widths halfway between two module
    // counts, as 37; both as sure.
    const GrayImage picture =
        render(BARCODE_UPCE, "0470460+32",
               {.height = 9, .moduleSize = 2.525f, .quarterTurns = 1, .tilt = 1.465f, .blur = 0.552f, .noise = 9.4f});
    TQB_setDirection(kDirectionHorizontal | kDirectionVertical);
    for (const int level : {4, 5}) {
        TQB_setLevel(level);
        EXPECT_THAT(scan(picture, kCodeMaskEanUpc), testing::AnyOf(IsRead("047000000463"), IsRead("04700000046332")))
            << "level " << level;
    }
}

TEST(EanUpc, ReadsBlurredTwoDigitAddOnsWhoseWidthsLieFarFromWholeModules)
{
    // Blur moves the edges of a narrow element between wide ones so far that no line gives every width of these
    // add-ons near a whole module count.
    constexpr std::tuple<const char*, float, float> kAddOns[] = {
        {"63", 2.0f, 1.5f},
        {"63", 2.0f, -1.5f},
        {"42", 1.75f, -1.5f},
        {"91", 1.75f, -1.5f},
    };
    for (const auto& [addOn, moduleSize, tilt] : kAddOns) {
        const std::string data = fmt::format("0762429+{}", addOn);
        const GrayImage picture = render(BARCODE_UPCE, data, {.moduleSize = moduleSize, .tilt = tilt, .blur = 0.9f});
        for (const int level : {3, 5}) {
            TQB_setLevel(level);
            EXPECT_THAT(scan(picture, kCodeMaskEanUpc), IsRead(fmt::format("076242000092{}", addOn)))
                << data << " at " << moduleSize << " px, " << tilt << " degrees, level " << level;
        }
    }
}

TEST(EanUpc, ReadsATwoDigitAddOnThatTwoLinesReadWhereTheyCouldNotReadTheSymbol)
{
    // Below, a smudge turns a digit of the right half into one of even parity; above, the add-on is worn away.
    const std::string symbol = encodeBars(BARCODE_EANX, "978020175284");
    const std::string bars = encodeBars(BARCODE_EANX, "978020175284+41");
    // Behind the start guard, six digits and the centre guard.
    constexpr std::size_t kRightDigit = 3 + 6 * 4 + 5;
    const RenderOptions options{.height = 60, .moduleSize = 2};
    GrayImage picture = drawBars(std::string(bars).replace(kRightDigit, 4, "2311"), options);
    const GrayImage whole = drawBars(bars, options);
    const RectI top{0, 0, picture.width(), picture.height() / 2};
    paste(picture, whole.view().cropped(top), top.origin());
    const int addOn = inkBounds(drawBars(symbol, options)).right() + 4;
    paste(picture, GrayImage(picture.width() - addOn, top.height, kWhite), {addOn, 0});
    TQB_setDirection(kDirectionHorizontal);
    for (const int level : {1, 3, 5}) {
        TQB_setLevel(level);
        EXPECT_THAT(scan(picture, kCodeMaskEanUpc), IsRead("978020175284741")) << "level " << level;
    }
}

TEST(EanUpc, ReadsNoOtherFiveDigitAddOnFromABlurredSymbol)
{
    // Blur evens the add-on's widths so that lines that do not read the symbol read other digits whose parities check.
    const GrayImage picture =
        render(BARCODE_UPCA, "43825337993+96620", {.moduleSize = 1.5f, .quarterTurns = 3, .tilt = 3, .blur = 0.66f});
    for (int level = 1; level <= 5; ++level) {
        TQB_setLevel(level);
        const auto result = scan(picture, kCodeMaskEanUpc);
        ASSERT_TRUE(result) << "level " << level;
        EXPECT_THAT(result->bytes, testing::AnyOf("438253379930", "43825337993096620")) << "level " << level;
    }
}

TEST(EanUpc, ReadsNoFiveDigitAddOnWhoseWidthsLieNearerOtherDigitsOnceEvened)
{
    // Only the line that reads the symbol reads the add-on, from widths that blur evened so far that they round to
    // 10510, whose check passes; evened as along that line, they lie nearer other digits.
    const GrayImage picture = render(BARCODE_UPCA, "12565210662+10586",
                                     {.height = 8,
                                      .moduleSize = 2.21967363f,
                                      .quarterTurns = 1,
                                      .tilt = -3.22191978f,
                                      .blur = 1.25244737f,
                                      .noise = 15.9678335f});
    expectAtEveryLevelAndDirection(
        picture, testing::AnyOf(IsNotRead(), IsRead("125652106624"), IsRead("12565210662410586")), "12565210662+10586");
}

TEST(EanUpc, ReadsNoTwoDigitAddOnFromAFiveDigitOneCutByTheEdge)
{
    // As on a photograph of a book whose add-on runs off the picture.
    for (const float tilt : {-2.0f, 2.0f}) {
        const RenderOptions options{.moduleSize = 1.5f, .tilt = tilt};
        const GrayImage whole = render(BARCODE_EANX, "978158573057+51595", options);
        const RectI ink = inkBounds(whole);
        for (const int modules : {10, 14}) {
            const int right = ink.right() - static_cast<int>(static_cast<float>(modules) * options.moduleSize);
            const GrayImage picture(whole.view().cropped({0, 0, right, whole.height()}));
            for (const int level : {4, 5}) {
                TQB_setLevel(level);
                TQB_setDirection(kDirectionHorizontal | kDirectionVertical | kDirectionOmni | kDirectionAutodetect);
                EXPECT_THAT(scan(picture, kCodeMaskEanUpc), testing::AnyOf(IsNotRead(), IsRead("9781585730575")))
                    << tilt << " degrees, cut " << modules << " modules into the add-on, level " << level;
            }
        }
    }
}

TEST(EanUpc, ReadsNoTwoDigitAddOnWhereASlantingLineLeavesAFiveDigitOneAfterTwo)
{
    // A line that leaves the bars through their top or bottom after two digits finds light where the next digits
    // stand, and two digits in five pass its check as an add-on of their own; across the bars the next digits show.
    constexpr float kModule = 2;
    const GrayImage whole = render(BARCODE_EANX, "304869430516+32608", {.height = 40, .moduleSize = kModule});
    const RectI ink = inkBounds(whole);
    TQB_setLevel(4);
    TQB_setDirection(kDirectionHorizontal | kDirectionVertical | kDirectionOmni | kDirectionAutodetect);
    for (const int modules : {1, 2, 5, 8}) {
        const int right = ink.right() - static_cast<int>(static_cast<float>(modules) * kModule);
        GrayImage picture(whole.view().cropped({0, 0, right, whole.height()}));
        for (int turns = 0; turns < 4; ++turns, picture = turnedClockwise(picture)) {
            EXPECT_THAT(scan(picture, kCodeMaskEanUpc), testing::AnyOf(IsNotRead(), IsRead("3048694305169")))
                << "cut " << modules << " modules into the add-on, " << turns << " quarter turns";
        }
    }
}

TEST(EanUpc, ReadsNoTwoDigitAddOnWhereBlurTookTheBarAfterTheSecondDigitOfFive)
{
    // Blur can take away the narrow bar that parts the second digit of five from the third, and leave light as wide as
    // a quiet zone behind two digits that pass the check of two; the bars of the next digits follow it closely.
    const std::string symbol = encodeBars(BARCODE_EANX, "978020175284");
    const std::string bars = encodeBars(BARCODE_EANX, "978020175284+27069");
    // Behind the gap: the add-on's start, two digits, then the space and bar before the third digit and its first
    // space.
    const std::size_t separator = symbol.size() + 1 + 3 + 4 + 2 + 4;
    const auto light = static_cast<char>(bars[separator] + bars[separator + 1] + bars[separator + 2] - 2 * '0');
    const RenderOptions options{.height = 60, .moduleSize = 2};
    GrayImage picture = drawBars(bars, options);
    const GrayImage blurred = drawBars(std::string(bars).replace(separator, 3, 1, light), options);
    // Where noise takes away what blur left of the bar: across the middle of the bars. The picture's edge cuts the
    // last digit, so that no line reads all five.
    const RectI band{0, picture.height() * 2 / 5, picture.width(), picture.height() / 5};
    paste(picture, blurred.view().cropped(band), band.origin());
    const int right = inkBounds(picture).right() - 4 * static_cast<int>(options.moduleSize);
    const GrayImage cut(picture.view().cropped({0, 0, right, picture.height()}));
    for (const int level : {1, 3, 5}) {
        TQB_setLevel(level);
        EXPECT_THAT(scan(cut, kCodeMaskEanUpc), testing::AnyOf(IsNotRead(), IsRead("9780201752847")))
            << "level " << level;
    }
}

TEST(EanUpc, ReadsNoTwoDigitAddOnWhereASlantingLineLeavesTheShortBarsOfFiveBesideTheirMiddle)
{
    // The bars of a short symbol's add-on are a few modules tall: a line slanting across them leaves them after two
    // digits, beside the height where it met the last one, and the next digits lie beside it. Two digits of their own
    // have light behind them at every height of their bars.
    constexpr std::pair<const char*, const char*> kSymbols[] = {
        {"03600029145+44757", "036000291452"},
        {"03600029145+44", "03600029145244"},
    };
    const RenderOptions options{
        .height = 9, .moduleSize = 2.537f, .quarterTurns = 2, .tilt = -3.149f, .blur = 1.141f, .noise = 7.25f};
    TQB_setLevel(5);
    for (const auto& [data, text] : kSymbols) {
        const GrayImage picture = render(BARCODE_UPCA, data, options);
        for (const std::uint32_t direction :
             {kDirectionHorizontal | kDirectionVertical,
              kDirectionHorizontal | kDirectionVertical | kDirectionOmni | kDirectionAutodetect}) {
            TQB_setDirection(direction);
            EXPECT_THAT(scan(picture, kCodeMaskEanUpc), IsRead(text)) << data << ", directions " << direction;
        }
    }
}

TEST(EanUpc, JoinsHalvesThatNoLineCrossesTogether)
{
    constexpr int kMargin = 60;
    GrayImage picture = drawBars(encodeBars(BARCODE_EANX, "400638133393"), {.height = 30, .moduleSize = 3});
    const auto wipe = [&](const RectI& area) {
        paste(picture, GrayImage(area.width, area.height, kWhite), area.origin());
    };
    wipe({kMargin, 0, 90, kMargin + 50});
    wipe({kMargin + 195, kMargin + 40, 90, kMargin + 50});
    TQB_setDirection(kDirectionHorizontal);
    TQB_setLevel(1);
    EXPECT_THAT(scan(picture, kCodeMaskEanUpc), IsRead("4006381333931"));
}

TEST(EanUpc, JoinsHalvesThatALineReadWithOtherModulesBesideTheCentreGuardFirst)
{
    // Where the module size may vary along the symbol, a line can read a half with the same digits but other modules
    // beside the centre guard, which the other half does not share; the reading that it shares must still count.
    constexpr std::tuple<int, const char*, const char*, float, float, float, float, int> kSymbols[] = {
        {BARCODE_UPCA, "32424337496+94363", "324243374965", 40, 1.5f, 2, 0.7f, 0},
        {BARCODE_EANX, "930779592514", "9307795925145", 9, 2, -2, 0.95f, 1},
        {BARCODE_UPCA, "22431352000+44", "224313520004", 9, 2, -2, 0.95f, 0},
    };
    for (const auto& [symbology, data, number, height, moduleSize, tilt, blur, turns] : kSymbols) {
        const GrayImage picture = render(symbology, data,
                                         {.height = height,
                                          .moduleSize = moduleSize,
                                          .quarterTurns = turns,
                                          .tilt = tilt,
                                          .blur = blur,
                                          .noise = 10});
        const std::string_view text = data;
        const std::string addOn = text.find('+') == text.npos ? "" : std::string(text.substr(text.find('+') + 1));
        TQB_setLevel(3);
        EXPECT_THAT(scan(picture, kCodeMaskEanUpc), testing::AnyOf(IsRead(number), IsRead(number + addOn)))
            << data << " at " << moduleSize << " px, " << tilt << " degrees, " << turns << " quarter turns";
    }
}

TEST(EanUpc, TakesTheLeftHalfThatMostLinesRead)
{
    // Both numbers check, and their left halves differ in two digits, away from the centre guard.
    const RenderOptions options{.height = 60, .moduleSize = 3};
    GrayImage picture = drawBars(encodeBars(BARCODE_EANX, "400638133393"), options);
    const GrayImage otherwise = drawBars(encodeBars(BARCODE_EANX, "403538133393"), options);
    ASSERT_THAT(scan(otherwise, kCodeMaskEanUpc), IsRead("4035381333931"));
    // The lines nearest the centre of the scan cross a band that reads otherwise.
    const RectI band{0, picture.height() * 9 / 20, picture.width(), picture.height() / 10};
    paste(picture, otherwise.view().cropped(band), band.origin());

    for (const int level : {1, 4}) {
        TQB_setLevel(level);
        EXPECT_THAT(scan(picture, kCodeMaskEanUpc), IsRead("4006381333931")) << "level " << level;
    }
}

TEST(EanUpc, JoinsNoMisreadHalfThatOnlyLinesRightBesideOneAnotherRead)
{
    // The lines laid round the bars' own angle run a fraction of a pixel beside some of the level's own, and blur and
    // noise give both the same misreading of the left half, whose digits pass the check with the right half.
    const GrayImage picture = render(
        BARCODE_EANX, "882348489740+12",
        {.height = 29, .moduleSize = 2.062f, .quarterTurns = 2, .tilt = -0.085f, .blur = 1.187f, .noise = 14.1f});
    TQB_setDirection(kDirectionHorizontal | kDirectionVertical | kDirectionOmni | kDirectionAutodetect);
    for (int level = 1; level <= 5; ++level) {
        TQB_setLevel(level);
        EXPECT_THAT(scan(picture, kCodeMaskEanUpc),
                    testing::AnyOf(IsNotRead(), IsRead("8823484897407"), IsRead("882348489740712")))
            << "level " << level;
    }
}

TEST(EanUpc, JoinsHalvesThatOnlyLinesRightBesideOneAnotherReadWhereTheirWidthsBearThemOut)
{
    // At the cheaper levels each half is read on one line only, and on the line laid beside it round the bars' angle.
    const GrayImage picture =
        render(BARCODE_UPCA, "27119625606",
               {.height = 16, .moduleSize = 1.914f, .tilt = -0.111f, .blur = 0.924f, .noise = 13.77f});
    TQB_setDirection(kDirectionHorizontal | kDirectionVertical | kDirectionOmni | kDirectionAutodetect);
    for (int level = 1; level <= 5; ++level) {
        TQB_setLevel(level);
        EXPECT_THAT(scan(picture, kCodeMaskEanUpc), IsRead("271196256063", kTypeUpcA)) << "level " << level;
    }
}

TEST(EanUpc, JoinsNoMisreadHalfWithTheOtherHalfOfItsLine)
{
    // A line that runs a little askew to the normal of these small blurred bars reads both halves but not the whole
    // symbol, and the left one wrongly, from widths that lie nearer other digits once evened as along the line; the
    // check digit passes with the right half.
    struct Case {
        const char* data;
        const char* symbol;
        RenderOptions options;
    };
    const Case cases[] = {
        {"784978560976+70421",
         "7849785609762",
         {.height = 11,
          .moduleSize = 2.54777622f,
          .quarterTurns = 1,
          .tilt = -4.42587614f,
          .blur = 1.39806628f,
          .noise = 12.4056406f}},
        {"571584716292+15691",
         "5715847162921",
         {.height = 11,
          .moduleSize = 2.31707478f,
          .quarterTurns = 1,
          .tilt = 3.67877293f,
          .blur = 1.27803516f,
          .noise = 7.26678896f}},
    };
    for (const auto& [data, symbol, options] : cases) {
        const GrayImage picture = render(BARCODE_EANX, data, options);
        const std::string_view text = data;
        const std::string whole = std::string(symbol).append(text.substr(text.find('+') + 1));
        expectAtEveryLevelAndDirection(picture, testing::AnyOf(IsNotRead(), IsRead(symbol), IsRead(whole)), data);
    }
}

TEST(EanUpc, TakesTheHalfThatLinesWhoseWidthsBearItOutRead)
{
    // The smoothed cuts of many lines misread the left half of this small blurred symbol alike, from widths that lie
    // nearer other digits once evened, and outnumber the lines that read it right; their check digit passes.
    const GrayImage picture = render(
        BARCODE_EANX, "158023945084+99731",
        {.height = 10, .moduleSize = 2.27896547f, .tilt = 4.50822163f, .blur = 1.05157948f, .noise = 13.3884583f});
    expectAtEveryLevelAndDirection(picture,
                                   testing::AnyOf(IsNotRead(), IsRead("1580239450849"), IsRead("158023945084999731")),
                                   "158023945084+99731");
}

TEST(EanUpc, ReadsNoEan8FromTheHalvesOfALongerSymbol)
{
    // Where noise gives a line a centre guard after the fourth digit of a UPC-A symbol and an end guard after the
    // fourth digit of its right half, the line holds both halves of an EAN-8 symbol that checks, nine modules apart.
    const BitMatrix symbol = encodeModules(BARCODE_UPCA, "09581868333");
    BitMatrix misread = symbol;
    const auto paint = [&](int from, std::string_view modules) {
        for (std::size_t i = 0; i < modules.size(); ++i)
            misread.set(from + static_cast<int>(i), 0, modules[i] == '1');
    };
    paint(31, "0101010");
    paint(78, "101" + std::string(misread.width() - 81, '0'));
    const RenderOptions options{.moduleSize = 3};
    GrayImage picture = draw(symbol, options, 60);
    const GrayImage otherwise = draw(misread, options, 60);
    crossMiddle(picture, otherwise, 4);

    for (const int level : {1, 3, 5}) {
        TQB_setLevel(level);
        EXPECT_THAT(scan(picture, kCodeMaskEanUpc), IsRead("095818683330", kTypeUpcA)) << "level " << level;
    }
}

TEST(EanUpc, ReadsNoEan8FromTheBarsOfAUpcASymbolWholeOrCutByTheEdge)
{
    // The last bars of each symbol's second digit, a 0, follow a three-module space, and the first ones of its
    // eleventh, a 6, come before a four-module space. With the digits between, they hold an EAN-8 symbol that checks,
    // and a slanting line that enters the bars through their top takes the light above them for its quiet zone.
    constexpr std::pair<const char*, const char*> kSymbols[] = {
        {"40909536686", "409095366860"},
        {"50936356396", "509363563967"},
    };
    constexpr std::tuple<float, float, int, int> kViews[] = {
        // module size, tilt, modules cut off the start of the bars, level
        {3, 3, 0, 4},
        {2, -8, 4, 2},
        {3, -8, 8, 3},
        {2, 8, 8, 5},
    };
    for (const auto& [data, text] : kSymbols) {
        for (const auto& [module, tilt, modules, level] : kViews) {
            const GrayImage whole = render(BARCODE_UPCA, data, {.moduleSize = module, .tilt = tilt});
            const RectI ink = inkBounds(whole);
            const int in = static_cast<int>(static_cast<float>(modules) * module);
            const GrayImage picture(
                whole.view().cropped({ink.left + in, 0, whole.width() - ink.left - in, whole.height()}));
            TQB_setLevel(level);
            TQB_setDirection(level >= 4
                                 ? kDirectionHorizontal | kDirectionVertical | kDirectionOmni | kDirectionAutodetect
                                 : kDirectionHorizontal | kDirectionVertical);
            EXPECT_THAT(scan(picture, kCodeMaskEanUpc), testing::AnyOf(IsNotRead(), IsRead(text)))
                << data << ", " << module << " pixels a module, tilted " << tilt << " degrees, cut " << modules
                << " modules in, level " << level;
        }
    }
}

TEST(EanUpc, ReadsNoEan8FromTheBarsOfAUpcASymbolCutByTheEdgeAtBothEnds)
{
    // A line that slants into the bars through their top clips the two-module bar of the second digit, a 0, to the
    // width of a guard's bar; the eleventh digit, a 6, gives an end guard and a four-module space. No longer half is
    // left to show that the EAN-8 symbol between them is part of another.
    constexpr std::pair<const char*, const char*> kSymbols[] = {
        {"10058654066", "05865406"},
        {"50186593446", "18659344"},
    };
    constexpr std::tuple<float, float, int, int, int> kViews[] = {
        // module size, tilt, modules cut off the start and the end of the bars, quarter turns
        {4, 6, 3, 4, 0},
        {3, 0, 5, 9, 0},
        {4, 0, 2, 11, 1},
        {2, -6, 2, 11, 1},
    };
    for (const auto& [data, ean8] : kSymbols) {
        for (const auto& [module, tilt, start, end, turns] : kViews) {
            const GrayImage whole = render(BARCODE_UPCA, data, {.moduleSize = module, .tilt = tilt});
            const RectI ink = inkBounds(whole);
            const auto modules = [&](int count) { return static_cast<int>(static_cast<float>(count) * module); };
            GrayImage picture(whole.view().cropped(
                {ink.left + modules(start), 0, ink.width - modules(start) - modules(end), whole.height()}));
            for (int turn = 0; turn < turns; ++turn)
                picture = turnedClockwise(picture);
            for (const int level : {2, 4}) {
                TQB_setLevel(level);
                EXPECT_THAT(scan(picture, kCodeMaskEanUpc), IsNotRead())
                    << data << " (EAN-8 " << ean8 << "), " << module << " pixels a module, tilted " << tilt
                    << " degrees, cut " << start << " and " << end << " modules in, " << turns
                    << " quarter turns, level " << level;
            }
        }
    }
}

TEST(EanUpc, ReadsNoEan8FromTheBarsOfASmallUpcASymbolCutByTheEdgeAtBothEnds)
{
    // At a module and a half a pixel, blur thins the bar of the first digit before the 0's three-module space, and
    // the line that clips the 0's bar runs so close to its end that across the bars, beside the line, there is too
    // little of it to measure. Where the tilt leaves both guards at some height, the whole symbol may read.
    constexpr std::tuple<const char*, const char*, float, int, int, int> kViews[] = {
        // data, the whole symbol's text, tilt, modules cut off the start and the end of the bars, quarter turns
        {"10796611336", "107966113369", -7.7f, 5, 4, 2}, {"10796611336", "107966113369", 5, 5, 4, 0},
        {"50936356396", "509363563967", -7.7f, 5, 4, 2}, {"50260181576", "502601815767", -3, 3, 10, 1},
        {"90083016666", "900830166665", 7.7f, 1, 11, 3}, {"10318609186", "103186091869", 5, 3, 10, 0},
    };
    constexpr float kModule = 1.5f;
    TQB_setLevel(5);
    TQB_setDirection(kDirectionHorizontal | kDirectionVertical | kDirectionOmni | kDirectionAutodetect);
    for (const auto& [data, text, tilt, start, end, turns] : kViews) {
        const GrayImage whole = render(BARCODE_UPCA, data, {.moduleSize = kModule, .tilt = tilt});
        const RectI ink = inkBounds(whole);
        const auto modules = [](int count) { return static_cast<int>(static_cast<float>(count) * kModule); };
        GrayImage picture(whole.view().cropped(
            {ink.left + modules(start), 0, ink.width - modules(start) - modules(end), whole.height()}));
        for (int turn = 0; turn < turns; ++turn)
            picture = turnedClockwise(picture);
        EXPECT_THAT(scan(picture, kCodeMaskEanUpc), testing::AnyOf(IsNotRead(), IsRead(text)))
            << data << ", tilted " << tilt << " degrees, cut " << start << " and " << end << " modules in, " << turns
            << " quarter turns";
    }
}

TEST(EanUpc, ReadsAnEan8SymbolWithALongerSymbolPrintedJustAboveIt)
{
    // Along the lines across the EAN-8 symbol, the halves of the other symbol lie over its own and reach beyond them.
    constexpr std::tuple<float, float, int> kViews[] = {
        // module size, tilt, margin in modules around each symbol
        {1.5f, 0, 4},
        {1.5f, 0, 8},
        {2, -5, 4},
    };
    for (const auto& [module, tilt, margin] : kViews) {
        const RenderOptions options{.moduleSize = module, .margin = static_cast<int>(margin * module), .tilt = tilt};
        const GrayImage page =
            oneAboveTheOther(render(BARCODE_EANX, "400638133393", options), render(BARCODE_EANX, "9638507", options));
        for (const int level : {1, 3, 5}) {
            TQB_setLevel(level);
            EXPECT_THAT(scan(page, kCodeMaskEanUpc), IsRead("96385074", kTypeEan8))
                << module << " pixels a module, tilted " << tilt << " degrees, " << margin << " modules apart, level "
                << level;
        }
    }
}

TEST(EanUpc, TakesTheUpcEThatMostLinesRead)
{
    // Both numbers check: blur and noise can give a few lines across a small symbol other digits that do.
    const RenderOptions options{.height = 60, .moduleSize = 3};
    GrayImage picture = drawBars(encodeBars(BARCODE_UPCE, "0425261"), options);
    const GrayImage otherwise = drawBars(encodeBars(BARCODE_UPCE, "0425361"), options);
    ASSERT_THAT(scan(otherwise, kCodeMaskEanUpc), IsRead("042100005363"));
    crossMiddle(picture, otherwise, 2);

    for (const int level : {1, 3, 5}) {
        TQB_setLevel(level);
        EXPECT_THAT(scan(picture, kCodeMaskEanUpc), IsRead("042100005264", kTypeUpcE)) << "level " << level;
    }
}

TEST(EanUpc, DoesNotJoinHalvesThatWereReadInOppositeDirections)
{
    using namespace upcean;
    const Half right{Side::Right, {"5074"}, {}, kEan8Right.elements, {{100, 0}, {200, 0}}};
    const auto joins = [&](const Segment& leftExtent) {
        HalfStore store;
        store.UPC_newHalf(right, kSubcodeEan8);
        return !store.UPC_newHalf({Side::Left, {"9638"}, {}, kEan8Left.elements, leftExtent}, kSubcodeEan8).empty();
    };
    EXPECT_TRUE(joins({{10, 0}, {110, 0}}));
    EXPECT_FALSE(joins({{200, 0}, {100, 0}}));
}

TEST(EanUpc, ReadsSmallUpcEInEveryDirectionWhereSlantingLinesFindAnEan8HalfInItsBarsAndBeyond)
{
    // A line that slants across these bars and the add-on behind them finds the halves of EAN-8 symbols there, with
    // wider modules than the symbol's; they belong to no longer symbol, and the lines of every direction read what the
    // horizontal and vertical ones read.
    constexpr std::tuple<const char*, const char*, float, int> kSymbols[] = {
        {"0288712+23940", "028200008718", 3, 2},
        {"0425261+12345", "042100005264", 4.5f, 3},
        {"0425261+12345", "042100005264", -4.5f, 0},
    };
    for (const auto& [data, number, tilt, turns] : kSymbols) {
        const GrayImage picture = render(
            BARCODE_UPCE, data, {.moduleSize = 1.5f, .quarterTurns = turns, .tilt = tilt, .blur = 0.9f, .noise = 10});
        const std::string withAddOn = number + std::string(data).substr(std::string_view(data).find('+') + 1);
        TQB_setLevel(5);
        TQB_setDirection(kDirectionHorizontal | kDirectionVertical | kDirectionOmni | kDirectionAutodetect);
        EXPECT_THAT(scan(picture, kCodeMaskEanUpc), testing::AnyOf(IsRead(number), IsRead(withAddOn)))
            << data << ", " << tilt << " degrees, " << turns << " quarter turns";
    }
}

} // namespace
} // namespace skaldo::test
