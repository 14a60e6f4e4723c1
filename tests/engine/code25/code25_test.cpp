#include "engine/image/turn.h"
#include "support/engine/bars.h"
#include "support/engine/scan.h"

#include <cmath>

namespace skaldo::test {
namespace {

std::optional<TQResult> read(int symbology, std::string_view data, const RenderOptions& options = {})
{
    return scan(render(symbology, data, options), kCodeMaskCode25);
}

constexpr TQCodeMask kLinearFamilies = kCodeMaskCode39 | kCodeMaskEanUpc | kCodeMaskCode128 | kCodeMaskCode25 |
                                       kCodeMaskCode93 | kCodeMaskCodabar | kCodeMaskCode11 | kCodeMaskMSI |
                                       kCodeMaskTelepen;

std::optional<TQResult> readAtLevel(const GrayImage& picture, int level)
{
    TQB_setLevel(level);
    return scan(picture, kLinearFamilies);
}

/** A checkerboard turned in an editor: each pixel is interpolated between the four nearest of the upright board. */
GrayImage turnedCheckerboard(int width, int height, int square, float degrees)
{
    const float angle = degrees * std::numbers::pi_v<float> / 180;
    const auto upright = [&](float u, float v) {
        const auto cell = [&](float t) { return static_cast<int>(std::floor(t / static_cast<float>(square))); };
        return (cell(u) + cell(v)) % 2 == 0 ? 0.0f : 255.0f;
    };
    GrayImage board(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float dx = static_cast<float>(x) - static_cast<float>(width) / 2;
            const float dy = static_cast<float>(y) - static_cast<float>(height) / 2;
            const float u = 4096 + dx * std::cos(angle) + dy * std::sin(angle);
            const float v = 4096 - dx * std::sin(angle) + dy * std::cos(angle);
            const float fu = u - std::floor(u);
            const float fv = v - std::floor(v);
            const float top =
                upright(std::floor(u), std::floor(v)) * (1 - fu) + upright(std::floor(u) + 1, std::floor(v)) * fu;
            const float bottom = upright(std::floor(u), std::floor(v) + 1) * (1 - fu) +
                                 upright(std::floor(u) + 1, std::floor(v) + 1) * fu;
            board(x, y) = static_cast<std::uint8_t>(std::lround(top * (1 - fv) + bottom * fv));
        }
    }
    return board;
}

/** The encoder has neither COOP nor the inverted variant. */
GrayImage drawCoop(std::string_view digits)
{
    constexpr const char* kDigits[] = {"22111", "11122", "11212", "11221", "12112",
                                       "12121", "12211", "21112", "21121", "21211"};
    std::string bars = "2121";
    for (const char digit : digits)
        bars += kDigits[digit - '0'] + std::string("1");
    return drawBars(bars + "122", {.moduleSize = 3});
}

TEST(Code25, ReadsEachVariantByItsOwnSubcodeOnly)
{
    const std::string digits = "0123456789";
    const std::tuple<GrayImage, std::uint32_t, TQResultType> variants[] = {
        {render(BARCODE_C25INTER, digits), kSubcodeCode25Interleaved, kTypeCode25Interleaved},
        {render(BARCODE_C25IND, digits), kSubcodeCode25Standard, kTypeCode25Standard},
        {render(BARCODE_C25IATA, digits), kSubcodeCode25Iata, kTypeCode25Iata},
        {render(BARCODE_C25STANDARD, digits, {.quarterTurns = 2}), kSubcodeCode25Matrix, kTypeCode25Matrix},
        {drawCoop(digits), kSubcodeCode25Coop, kTypeCode25Coop},
        {drawBars("1" + encodeBars(BARCODE_C25IND, digits) + "1"), kSubcodeCode25Inverted, kTypeCode25Inverted},
    };
    const std::uint32_t all = TQB_getActiveSubcodes(kCodeMaskCode25);
    for (const auto& [picture, subcode, type] : variants) {
        for (const std::uint32_t subcodes : {all, subcode}) {
            TQB_setActiveSubcodes(kCodeMaskCode25, subcodes);
            EXPECT_THAT(scan(picture, kCodeMaskCode25), IsRead(digits, type)) << subcodes;
        }
        TQB_setActiveSubcodes(kCodeMaskCode25, all & ~subcode);
        EXPECT_THAT(scan(picture, kCodeMaskCode25), IsNotRead()) << subcode;
    }
}

TEST(Code25, ReadsMatrixWithItsQuietZoneBeforeADarkSurfaceOrTheEdge)
{
    // Ten modules of light, the quiet zone that the standard asks for; the start opens with a bar four modules wide.
    for (const int module : {2, 3, 5, 8}) {
        for (const int turns : {0, 2}) {
            const auto symbol = render(BARCODE_C25STANDARD, "123456",
                                       {.moduleSize = static_cast<float>(module), .margin = 0, .quarterTurns = turns});
            for (const int dark : {0, 24}) {
                EXPECT_THAT(scan(onDarkSurface(symbol, {10 * module, 0}, dark), kCodeMaskCode25),
                            IsRead("123456", kTypeCode25Matrix))
                    << module << " px, " << turns << " turns, dark " << dark;
            }
        }
    }
}

TEST(Code25, DarkBarsAreNeverReadAsTheInvertedVariant)
{
    // Dark print one module before and after the symbol, across half its height: there the standard variant finds no
    // quiet zone, and the frame of the inverted one would fit it.
    const std::string digits = "616665";
    const std::string bars = encodeBars(BARCODE_C25IND, digits);
    const RenderOptions options{.moduleSize = 3, .tilt = 2};
    const GrayImage picture = oneAboveTheOther(drawBars("71" + bars + "17", options), drawBars(bars, options));
    EXPECT_THAT(scan(picture, kCodeMaskCode25), IsRead(digits, kTypeCode25Standard));

    const GrayImage inverted = drawBars("1" + bars + "1", {.tilt = 3, .noise = 8});
    EXPECT_THAT(scan(inverted, kCodeMaskCode25), IsRead(digits, kTypeCode25Inverted));
}

TEST(Code25, FourteenDigitsWithTheirCheckAreItf14InAnyVariant)
{
    EXPECT_THAT(read(BARCODE_C25INTER, "15400141288763"), IsRead("15400141288763", kTypeItf14));
    EXPECT_THAT(read(BARCODE_C25IND, "15400141288763"), IsRead("15400141288763", kTypeItf14));
    EXPECT_THAT(read(BARCODE_C25INTER, "15400141288764"), IsRead("15400141288764", kTypeCode25Interleaved));

    TQB_setActiveSubcodes(kCodeMaskCode25, kSubcodeCode25Itf14);
    EXPECT_THAT(read(BARCODE_C25INTER, "15400141288763"), IsRead("15400141288763", kTypeItf14));
    EXPECT_THAT(read(BARCODE_C25INTER, "15400141288764"), IsNotRead());
}

TEST(Code25, ChecksAndRemovesTheCheckDigitOnRequest)
{
    TQB_setFlags(kCodeMaskCode25, kCode25FlagCheckDigit);
    const RenderOptions withCheck{.option2 = 1};
    EXPECT_THAT(read(BARCODE_C25INTER, "12345", withCheck), IsRead("12345"));
    EXPECT_THAT(read(BARCODE_C25IND, "12348"), IsRead("1234"));
    EXPECT_THAT(read(BARCODE_C25IATA, "123456", withCheck), IsRead("123456", kTypeCode25Iata));
    EXPECT_THAT(read(BARCODE_C25INTER, "15400141288763"), IsRead("1540014128876", kTypeItf14));
    EXPECT_THAT(read(BARCODE_C25IND, "12347"), IsNotRead());
}

TEST(Code25, KeepsToTheMinimumLength)
{
    for (const int symbology : {BARCODE_C25INTER, BARCODE_C25IATA, BARCODE_C25STANDARD}) {
        TQB_setMinLength(kCodeMaskCode25, 5);
        EXPECT_THAT(read(symbology, "1234"), IsNotRead());
        TQB_setMinLength(kCodeMaskCode25, 4);
        EXPECT_THAT(read(symbology, "1234"), IsRead("1234"));
    }
}

TEST(Code25, ADoubtfulDigitIsTrustedOnlyInItf14)
{
    // The wide bars of the second pair are four and seven modules wide, where they should be six.
    const auto readDistorted = [](std::string_view digits) {
        std::string bars = encodeBars(BARCODE_C25INTER, digits);
        for (char& width : bars)
            width = width == '1' ? '2' : '6';
        bars[18] = '4';
        bars[22] = '7';
        return scan(drawBars(bars, {.moduleSize = 2}), kCodeMaskCode25);
    };
    EXPECT_THAT(readDistorted("15400141288763"), IsRead("15400141288763", kTypeItf14));
    EXPECT_THAT(readDistorted("15400141288764"), IsNotRead());
}

TEST(Code25, NoPieceOfASmallBlurredSymbolThatThePictureCutsIsRead)
{
    // Blur thins the narrow bars beside the wide spaces of the data until such a space measures five times the bar
    // after it, and the four narrow elements there pass for a start.
    const std::string data = "24551455259906";
    constexpr float kModule = 1.5f;
    const GrayImage symbol =
        render(BARCODE_C25INTER, data, {.height = 30, .moduleSize = kModule, .margin = 12, .blur = 0.7f, .noise = 5});
    EXPECT_THAT(readAtLevel(symbol, 5), IsRead(data, kTypeItf14));

    const RectI ink = inkBounds(symbol);
    for (const int cut : {5, 7, 9}) {
        const int from = ink.left + static_cast<int>(static_cast<float>(cut) * kModule);
        GrayImage picture(symbol.view().cropped({from, 0, symbol.width() - from, symbol.height()}));
        for (const int turns : {0, 1}) {
            EXPECT_THAT(readAtLevel(picture, 5), IsNotRead())
                << "cut " << cut << " modules, " << turns << " quarter turns";
            picture = turnedClockwise(picture);
        }
    }
}

TEST(Code25, ReadsASymbolWhoseQuietZoneThePictureCropsShort)
{
    // The light before the start runs into the picture's edge, beyond which it may go on.
    const std::string data = "82847063";
    constexpr int kModule = 2;
    const GrayImage symbol = render(BARCODE_C25INTER, data, {.height = 30, .moduleSize = kModule, .noise = 5});
    const int from = inkBounds(symbol).left - 4 * kModule;
    const GrayImage picture(symbol.view().cropped({from, 0, symbol.width() - from, symbol.height()}));
    for (const int level : {2, 5})
        EXPECT_THAT(readAtLevel(picture, level), IsRead(data, kTypeCode25Interleaved)) << "level " << level;
}

TEST(Code25, ASmallBlurredIataSymbolIsNotReadAsInterleaved)
{
    // Blur and noise leave the narrow spaces between its bars uneven, two in five wide enough to pass for a digit.
    const std::tuple<std::string, float, float> sightings[] = {
        {"671", 1.3f, 0.5f},
        {"2959", 1.7f, 0.5f},
        {"0699", 1.7f, 0.8f},
    };
    for (const auto& [digits, moduleSize, blur] : sightings) {
        const GrayImage picture = render(
            BARCODE_C25IATA, digits, {.height = 30, .moduleSize = moduleSize, .margin = 20, .blur = blur, .noise = 8});
        for (const int level : {4, 5})
            EXPECT_THAT(readAtLevel(picture, level), AnyOf(IsNotRead(), IsRead(digits, kTypeCode25Iata)))
                << digits << " at " << moduleSize << " pixels a module, blur " << blur << ", level " << level;
    }
}

TEST(Code25, ReadsStandardWithItsBarsThinnedOrThickened)
{
    // One pixel a module of four: bars of 2 and 10 pixels with spaces of 6, and bars of 6 and 14 with spaces of 2.
    const std::string digits = "6160582";
    const std::string bars = encodeBars(BARCODE_C25IND, digits);
    for (const auto& [narrowBar, wideBar, space] : {std::tuple{'2', ':', '6'}, std::tuple{'6', '>', '2'}}) {
        std::string widths = bars;
        for (std::size_t i = 0; i < widths.size(); ++i)
            widths[i] = i % 2 == 1 ? space : widths[i] == '1' ? narrowBar : wideBar;
        EXPECT_THAT(scan(drawBars(widths, {.moduleSize = 1}), kCodeMaskCode25), IsRead(digits, kTypeCode25Standard))
            << narrowBar << space;
    }
}

TEST(Code25, NoPieceOfASymbolThatThePictureCutsIsRead)
{
    // Cut through its bars, a symbol has lost its start or its stop, and any read of it is a piece.
    const std::tuple<int, std::string> symbols[] = {
        {BARCODE_C25INTER, "12345678901234"},
        {BARCODE_C25IND, "6160582733"},
        {BARCODE_C25STANDARD, "6160582733"},
    };
    constexpr int kModule = 2;
    for (const auto& [symbology, data] : symbols) {
        const GrayImage symbol = render(symbology, data, {.moduleSize = kModule, .margin = 40});
        const RectI ink = inkBounds(symbol);
        for (const auto& [cut, atStart, turns] : {std::tuple{1, true, 0}, {5, false, 1}, {3, true, 2}}) {
            const int from = atStart ? ink.left + cut * kModule : 0;
            const int to = atStart ? symbol.width() : ink.right() - cut * kModule;
            GrayImage picture(symbol.view().cropped({from, 0, to - from, symbol.height()}));
            for (int turn = 0; turn < turns; ++turn)
                picture = turnedClockwise(picture);
            EXPECT_THAT(readAtLevel(picture, 5), IsNotRead())
                << data << " cut " << cut << " modules into its " << (atStart ? "start" : "end") << ", " << turns
                << " quarter turns";
        }
    }
}

TEST(Code25, AShortTiltedSymbolIsReadWholeOrNotAtAll)
{
    // A slanting line enters or leaves the bars through their top or bottom, where the light above passes for a
    // quiet zone.
    const std::string digits = "12345678901231";
    for (const float height : {6.0f, 9.0f}) {
        for (const float tilt : {-4.0f, -3.0f, 2.0f, 5.0f}) {
            const GrayImage picture =
                render(BARCODE_C25INTER, digits, {.height = height, .moduleSize = 3, .margin = 100, .tilt = tilt});
            EXPECT_THAT(readAtLevel(picture, 5), AnyOf(IsNotRead(), IsRead(digits, kTypeItf14)))
                << height << " modules, " << tilt << " degrees";
        }
    }
}

TEST(Code25, TextureIsNotRead)
{
    // Along a row of squares, a line finds light runs of one width between dark ones of two, as drawn here.
    EXPECT_THAT(readAtLevel(turnedCheckerboard(640, 480, 5, 10), 5), IsNotRead());

    std::string widths = encodeBars(BARCODE_C25IND, "61061");
    for (std::size_t i = 0; i < widths.size(); ++i)
        widths[i] = i % 2 == 1 ? '8' : widths[i] == '1' ? '1' : '2';
    EXPECT_THAT(readAtLevel(drawBars(widths, {.moduleSize = 1}), 5), IsNotRead());
}

TEST(Code25, ASlantingLineDoesNotReadAPieceOfTheSymbol)
{
    const std::string digits = "888652370511";
    for (float tilt = -9; tilt <= 9; tilt += 1.5f)
        EXPECT_THAT(read(BARCODE_C25IATA, digits, {.height = 40, .moduleSize = 2, .tilt = tilt}), IsRead(digits))
            << tilt;
}

TEST(Code25, ReadsSmallBlurredSymbolsWhoseNarrowOuterBarsAreFaint)
{
    // Blurred, a narrow bar among wide ones is nowhere darker than halfway between the line's bars and spaces, yet the
    // light beyond it is still told apart from it.
    const std::string digits = "9808998804";
    for (const auto& [moduleSize, blur] : {std::pair{1.75f, 0.9f}, {2.0f, 1.1f}}) {
        const GrayImage picture =
            render(BARCODE_C25IATA, digits, {.height = 20, .moduleSize = moduleSize, .margin = 20, .blur = blur});
        for (int level = 1; level <= 5; ++level)
            EXPECT_THAT(readAtLevel(picture, level), IsRead(digits, kTypeCode25Iata))
                << moduleSize << " pixels a module, blur " << blur << ", level " << level;
    }
}

TEST(Code25, AShortTiltedStandardSymbolIsReadAsNoOtherSymbol)
{
    // A line that runs along the ends of the tilted bars finds light beyond either end of its path and, between, bars
    // of one and three modules with narrow spaces: the two halves of an EAN-8 symbol.
    const std::string digits = "049702";
    TQB_setDirection(kDirectionHorizontal | kDirectionVertical);
    for (const float tilt : {-14.0f, -12.0f, 12.0f, 14.0f}) {
        for (const int turns : {0, 1}) {
            const GrayImage picture =
                render(BARCODE_C25IND, digits, {.height = 8, .moduleSize = 3, .quarterTurns = turns, .tilt = tilt});
            for (const int level : {4, 5})
                EXPECT_THAT(readAtLevel(picture, level), AnyOf(IsNotRead(), IsRead(digits, kTypeCode25Standard)))
                    << tilt << " degrees, " << turns << " quarter turns, level " << level;
        }
    }
}

} // namespace
} // namespace skaldo::test
