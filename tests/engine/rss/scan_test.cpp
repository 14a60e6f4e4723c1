#include "engine/checks/check_digit.h"
#include "support/engine/bars.h"
#include "support/engine/render.h"
#include "support/engine/scan.h"

#include <fmt/format.h>

#include <cmath>
#include <numbers>
#include <random>

namespace skaldo {
namespace {

using namespace test;
using testing::UnorderedElementsAre;

struct Sample {
    int symbology;
    std::string data;
    std::string text;
    TQResultType type;
    std::uint32_t subcode;
};

const Sample kSamples[] = {
    {BARCODE_DBAR_OMN, "8832363394770", "0188323633947701", kTypeDataBar14, kSubcodeDataBar14},
    {BARCODE_DBAR_OMNSTK, "0033034721342", "0100330347213420", kTypeDataBarStacked, kSubcodeDataBar14},
    {BARCODE_DBAR_LTD, "1501234567890", "0115012345678907", kTypeDataBarLimited, kSubcodeDataBarLimited},
    {BARCODE_DBAR_EXP, "[10]AB[21]7", "10AB\035217", kTypeDataBarExpanded, kSubcodeDataBarExpanded},
    {BARCODE_DBAR_EXPSTK, "[01]98898765432106[3202]012345[15]991231", "0198898765432106320201234515991231",
     kTypeDataBarExpanded, kSubcodeDataBarExpanded},
};

std::string itemText(const std::string& digits)
{
    return "01" + digits + gs1CheckDigit(digits);
}

TEST(DataBar, ReadsEveryVariantInEveryDirection)
{
    for (const Sample& sample : kSamples) {
        for (const int turns : {0, 1, 2, 3}) {
            for (const bool mirrored : {false, true}) {
                const auto read =
                    scan(render(sample.symbology, sample.data, {.mirrored = mirrored, .quarterTurns = turns}),
                         kCodeMaskDataBar);
                EXPECT_THAT(read, IsRead(sample.text, sample.type)) << turns << " turns, mirrored " << mirrored;
                EXPECT_THAT(read, IsRead(sample.text, Gs1::Yes));
            }
        }
    }
}

TEST(DataBar, ReadsPoorPicturesAndLightPrint)
{
    for (const Sample& sample : kSamples) {
        const auto poor =
            render(sample.symbology, sample.data, {.moduleSize = 2.6f, .tilt = 2, .blur = 0.8f, .noise = 5});
        EXPECT_THAT(scan(poor, kCodeMaskDataBar), IsRead(sample.text));
        const auto light = render(sample.symbology, sample.data, {.inverted = true});
        EXPECT_THAT(scan(light, kCodeMaskDataBar | kCodeMaskCode128), IsRead(sample.text));
    }
}

TEST(DataBar, ReadsLimitedWithNoMoreLightThanItsOwnBeforeADarkSurface)
{
    // The symbol begins with one module of light and ends with five, and asks for no more.
    for (const int module : {2, 3, 5, 8}) {
        for (const int turns : {0, 1, 2, 3}) {
            const auto symbol = render(BARCODE_DBAR_LTD, "1501234567890",
                                       {.moduleSize = static_cast<float>(module), .margin = 0, .quarterTurns = turns});
            const PointI alongBars = turns % 2 == 0 ? PointI{0, module} : PointI{module, 0};
            EXPECT_THAT(scan(onDarkSurface(symbol, alongBars, 24), kCodeMaskDataBar), IsRead("0115012345678907"))
                << module << " px, " << turns << " turns";
        }
    }
}

TEST(DataBar, ObeysItsSubcodesAndPrefixMode)
{
    constexpr std::uint32_t kAllSubcodes = 0xF;
    ASSERT_EQ(TQB_setParam(kCodeMaskDataBar, kParamResultPrefix, kResultPrefixAlways), 0);
    for (const Sample& sample : kSamples) {
        const GrayImage picture = render(sample.symbology, sample.data);
        TQB_setActiveSubcodes(kCodeMaskDataBar, sample.subcode);
        EXPECT_THAT(scan(picture, kCodeMaskDataBar), IsRead("]e0" + sample.text));
        TQB_setActiveSubcodes(kCodeMaskDataBar, kAllSubcodes & ~sample.subcode);
        EXPECT_THAT(scan(picture, kCodeMaskDataBar), IsNotRead()) << sample.data;
    }
}

TEST(DataBar, ReadsRandomNumbersFromBothEnds)
{
    // One symbol in 79 would pass its check with the halves exchanged.
    const std::pair<int, std::uint64_t> variants[] = {{BARCODE_DBAR_OMN, 10'000'000'000'000},
                                                      {BARCODE_DBAR_OMNSTK, 10'000'000'000'000},
                                                      {BARCODE_DBAR_LTD, 2'000'000'000'000}};
    std::mt19937_64 random(1);
    for (const auto& [symbology, limit] : variants) {
        for (int i = 0; i < 400; ++i) {
            const std::string digits = fmt::format("{:013}", random() % limit);
            for (const int turns : {0, 2}) {
                const auto picture =
                    render(symbology, digits, {.height = 23, .moduleSize = 2, .margin = 12, .quarterTurns = turns});
                ASSERT_THAT(scan(picture, kCodeMaskDataBar), IsRead(itemText(digits))) << symbology << ", " << turns;
            }
        }
    }
}

TEST(DataBar, ReadsTheLinearPartOfACompositeSymbol)
{
    const auto withPrimary = [](zint_symbol& symbol) { std::ranges::copy("1501234567890", symbol.primary); };
    for (const int symbology : {BARCODE_DBAR_OMN_CC, BARCODE_DBAR_LTD_CC}) {
        const auto picture = render(symbology, "[10]A", {.gs1 = true, .configure = withPrimary});
        EXPECT_THAT(scan(picture, kCodeMaskDataBar), IsRead("0115012345678907")) << symbology;
    }
}

TEST(DataBar, RefusesPartsOfDifferentSymbols)
{
    // The modules that are taken from the second symbol are whole data characters.
    const std::tuple<int, const char*, const char*, int, int> cases[] = {
        {BARCODE_DBAR_OMN, "0001234567890", "0001234567891", 48, 63},
        {BARCODE_DBAR_LTD, "0001234567890", "0001234567891", 46, 72},
        {BARCODE_DBAR_EXP, "[10]123456", "[10]123457", 51, 100},
    };
    for (const auto& [symbology, first, second, from, to] : cases) {
        BitMatrix mixed = encodeModules(symbology, first);
        ASSERT_TRUE(scan(draw(mixed, {}, 30), kCodeMaskDataBar));
        const BitMatrix other = encodeModules(symbology, second);
        for (int x = from; x < to; ++x)
            mixed.set(x, 0, other.get(x, 0));
        EXPECT_THAT(scan(draw(mixed, {}, 30), kCodeMaskDataBar), IsNotRead()) << symbology;
    }
}

TEST(DataBar, DoesNotPairStackedRowsThatLieApart)
{
    const GrayImage symbol = render(BARCODE_DBAR_OMNSTK, "0033034721342", {.margin = 0});
    const int half = symbol.height() / 2;
    GrayImage page(1000, 700, kWhite);
    paste(page, symbol.view().cropped({0, 0, symbol.width(), half}), {60, 60});
    paste(page, symbol.view().cropped({0, half, symbol.width(), symbol.height() - half}), {700, 500});
    EXPECT_THAT(scan(page, kCodeMaskDataBar), IsNotRead());

    GrayImage together(1000, 700, kWhite);
    paste(together, symbol, {60, 60});
    EXPECT_THAT(scan(together, kCodeMaskDataBar), IsRead("0100330347213420", kTypeDataBarStacked));
}

TEST(DataBar, ReadsNoLimitedFromTheBarsOfAShortTurnedCodabarSymbol)
{
    // Lines along such a symbol cross its bars for the width of a Limited symbol, and round their widths to modules.
    const struct {
        std::string_view data;
        float height;
        float tilt;
    } cases[] = {{"D/1:87010$01+/8A", 9, -14.31f}, {"D3-34132422+3A", 8, 14.63f}};
    TQB_setLevel(5);
    for (const auto& [data, height, tilt] : cases) {
        const GrayImage picture = drawBars(atThreeToOne(encodeBars(BARCODE_CODABAR, data)),
                                           {.height = height, .moduleSize = 4, .margin = 40, .tilt = tilt});
        const std::string whole(data.substr(1, data.size() - 2));
        EXPECT_THAT(scan(picture, kCodeMaskDataBar | kCodeMaskCodabar), testing::AnyOf(IsNotRead(), IsRead(whole)))
            << data;
    }
}

TEST(DataBar, ReadsNoSymbolInATurnedCheckerboard)
{
    // Lines across the squares cut runs of many widths, and the widths of any run can be rounded to modules. Rows of
    // squares also hold a great many half rows, and some pairs of them pass the check of their characters.
    const auto squares = [](int width, int height, int square, double degrees) {
        const double angle = degrees * std::numbers::pi / 180;
        GrayImage board(width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const double u = std::floor((x * std::cos(angle) + y * std::sin(angle)) / square);
                const double v = std::floor((-x * std::sin(angle) + y * std::cos(angle)) / square);
                board(x, y) = std::fmod(u + v, 2) == 0 ? kBlack : kWhite;
            }
        }
        return board;
    };
    TQB_setLevel(5);
    TQB_setDirection(kDirectionOmni);
    for (const auto& [square, degrees] : {std::pair{2, 35.0}, {5, 32.0}}) {
        EXPECT_THAT(scan(squares(640, 480, square, degrees), kCodeMaskDataBar), IsNotRead())
            << square << " px squares, " << degrees << " degrees";
    }
}

TEST(DataBar, DoesNotJoinHalvesOfARowThatLieApart)
{
    // As in the test below, but with the right half moved along the row, further from the left or into it.
    constexpr int kBands = 4;
    const BitMatrix row = encodeModules(BARCODE_DBAR_OMN, "0001234567890");
    for (const int shift : {-16, 16}) {
        BitMatrix halves(row.width() + std::abs(shift), kBands);
        const int left = std::max(-shift, 0);
        const auto copy = [&](int band, int from, int to, int offset) {
            for (int x = from; x < to; ++x)
                halves.set(x + offset, band, row.get(x, 0));
        };
        copy(0, 0, 49, left);
        for (int band = 1; band < kBands - 1; ++band) {
            copy(band, 0, 6, left);
            copy(band, 90, row.width(), left + shift);
        }
        copy(kBands - 1, 42, row.width(), left + shift);
        EXPECT_THAT(scan(draw(halves, {}, 12), kCodeMaskDataBar), IsNotRead()) << shift << " modules";
    }
}

TEST(DataBar, ReadsNoOtherNumberFromASymbolCutByThePictureEdge)
{
    // Lines that leave the picture through its edge, three to five modules into the symbol, read the half there with
    // its outer character cut short. Against the finder beside it, that character measures narrower than any can be,
    // but the module size followed along the row stretched it to its full width, where it read as another, and the
    // two halves passed the check as another number.
    constexpr float kModule = 3.3f;
    const GrayImage symbol = render(BARCODE_DBAR_OMN, "4419475343167",
                                    {.moduleSize = kModule, .margin = 12, .tilt = 2.5f, .blur = 0.4f, .noise = 11});
    const std::string text = itemText("4419475343167");
    const RectI ink = inkBounds(symbol);
    TQB_setLevel(5);
    TQB_setDirection(kDirectionOmni);
    EXPECT_THAT(scan(symbol, kCodeMaskDataBar), IsRead(text));
    for (int modules = 3; modules <= 5; ++modules) {
        const int cut = ink.left + static_cast<int>(std::lround(static_cast<float>(modules) * kModule));
        const GrayImage picture(symbol.view().cropped({cut, 0, symbol.width() - cut, symbol.height()}));
        EXPECT_THAT(scan(picture, kCodeMaskDataBar), testing::AnyOf(IsNotRead(), IsRead(text)))
            << modules << " modules cut off";
    }
}

TEST(DataBar, ReadsTheHalvesOfOneRowAsOneSymbol)
{
    // Lines across the top read the left half and one module of the right, as if it were the top row of a stacked
    // symbol; lines across the bottom read the right half alone. No line reads both.
    constexpr int kBands = 4;
    const BitMatrix row = encodeModules(BARCODE_DBAR_OMN, "0001234567890");
    BitMatrix whole(row.width(), kBands);
    for (int y = 0; y < kBands; ++y) {
        for (int x = 0; x < row.width(); ++x)
            whole.set(x, y, row.get(x, 0));
    }
    BitMatrix halves = whole;
    const auto erase = [&](int band, int from, int to) {
        for (int x = from; x < to; ++x)
            halves.set(x, band, false);
    };
    erase(0, 49, 90);
    for (int band = 1; band < kBands - 1; ++band)
        erase(band, 6, 90);
    erase(kBands - 1, 6, 42);

    for (const int turns : {0, 1}) {
        const RenderOptions options{.quarterTurns = turns};
        const auto read = scan(draw(halves, options, 12), kCodeMaskDataBar);
        EXPECT_THAT(read, IsRead("0100012345678905", kTypeDataBar14)) << turns << " turns";
        EXPECT_THAT(read, IsOutlinedAt(inkBounds(draw(whole, options, 12)), 9)) << turns << " turns";
    }

    // Turned between the angles of the lines, a symbol is often read a half at a time, by lines that leave it through
    // its top or its bottom.
    TQB_setDirection(kDirectionOmni);
    for (const float tilt : {30.0f, 45.0f, 60.0f, 135.0f}) {
        for (const float moduleSize : {2.0f, 3.0f}) {
            const auto picture = render(BARCODE_DBAR_OMN, "0001234567890", {.moduleSize = moduleSize, .tilt = tilt});
            EXPECT_THAT(scan(picture, kCodeMaskDataBar), IsRead("0100012345678905", kTypeDataBar14))
                << tilt << " degrees, " << moduleSize << " pixels a module";
        }
    }
}

TEST(DataBar, ReadsStackedSymbolsAtAnAngleAsStacked)
{
    TQB_setDirection(kDirectionOmni);
    for (const int symbology : {BARCODE_DBAR_OMNSTK, BARCODE_DBAR_STK}) {
        for (const float tilt : {10.0f, 45.0f, 80.0f, 100.0f, 170.0f}) {
            const auto picture = render(symbology, "0033034721342", {.moduleSize = 2, .tilt = tilt});
            EXPECT_THAT(scan(picture, kCodeMaskDataBar), IsRead("0100330347213420", kTypeDataBarStacked))
                << symbology << ", " << tilt << " degrees";
        }
    }
}

TEST(DataBar, ReadsNoStackedSymbolInNoiseWhenTryingHard)
{
    // Checkers of random sizes hold a great many half rows, and some pairs of them pass the check of the characters.
    constexpr int kWidth = 640;
    constexpr int kHeight = 360;
    const GrayImage frame = randomCheckers(kWidth, kHeight, 15);

    TQB_setLevel(4);
    TQB_setDirection(kDirectionOmni);
    EXPECT_THAT(scan(frame, kCodeMaskDataBar), IsNotRead());
}

TEST(DataBar, ReadsNoiseAsNoSymbolAtTheHighestEffort)
{
    // There lines are cut in so many ways that each line passes many half rows and pairs of noise; only those that
    // other lines read again may be joined.
    const struct {
        int size;
        unsigned seed;
    } cases[] = {{400, 27}, {800, 12}};
    TQB_setLevel(5);
    TQB_setDirection(kDirectionOmni);
    for (const auto [size, seed] : cases)
        EXPECT_THAT(scan(uniformNoise(size, seed), kCodeMaskDataBar), IsNotRead()) << size << ", seed " << seed;
    for (const Sample& sample : kSamples)
        EXPECT_THAT(scan(render(sample.symbology, sample.data), kCodeMaskDataBar), IsRead(sample.text, sample.type))
            << sample.data;
}

TEST(DataBar, OutlinesTheSymbol)
{
    for (const bool searchLocation : {false, true}) {
        TQB_setFlags(kCodeMaskNone, searchLocation ? kGlobalFlagCalculateLocation : 0);
        for (const Sample& sample : std::span(kSamples).first(4)) {
            for (const int turns : {0, 1, 2}) {
                const GrayImage picture = render(sample.symbology, sample.data, {.quarterTurns = turns});
                EXPECT_THAT(scan(picture, kCodeMaskDataBar), IsOutlinedAt(inkBounds(picture), 9))
                    << sample.data << ", " << turns << " turns";
            }
        }
    }
}

TEST(DataBar, ReadsSeveralSymbolsOfOneVariant)
{
    for (const int symbology : {BARCODE_DBAR_OMN, BARCODE_DBAR_OMNSTK, BARCODE_DBAR_LTD, BARCODE_DBAR_EXP}) {
        const auto picture = [&](const std::string& digits) {
            return render(symbology, symbology == BARCODE_DBAR_EXP ? "[01]" + digits + gs1CheckDigit(digits) : digits,
                          {.height = 69});
        };
        const GrayImage page = oneAboveTheOther(picture("0001234567890"), picture("1987654321098"));
        EXPECT_THAT(bytesOf(scanAll(page, kCodeMaskDataBar)),
                    UnorderedElementsAre(itemText("0001234567890"), itemText("1987654321098")))
            << symbology;
    }
}

TEST(DataBarExpanded, ReadsEveryLengthInRowsOfAnyWidth)
{
    const std::string digits = "31415926535897932384626433832795028841971693993751058209749445923078";
    TQB_setLevel(4);
    TQB_setDirection(kDirectionHorizontal);
    for (std::size_t length = 1; length <= digits.size(); length += 3) {
        for (const int pairsPerRow : {1, 2, 3, 4, 11}) {
            for (const int turns : {0, 2}) {
                const std::string data = digits.substr(0, length);
                const auto picture =
                    render(BARCODE_DBAR_EXPSTK, "[91]" + data,
                           {.option2 = pairsPerRow, .moduleSize = 2, .margin = 20, .quarterTurns = turns});
                EXPECT_THAT(scan(picture, kCodeMaskDataBar), IsRead("91" + data))
                    << pairsPerRow << " pairs a row, " << turns << " turns";
            }
        }
    }
}

TEST(DataBarExpanded, ReadsSmallBlurredStackedSymbolsAtTheCheapestLevels)
{
    // Modules of two pixels blurred by one leave no room for the lines laid from the picture's edge to blur them more.
    const std::string data = "[01]98898765432106[3202]012345[15]991231";
    for (const int level : {1, 2}) {
        TQB_setLevel(level);
        for (const int pairsPerRow : {1, 2, 3}) {
            for (const int turns : {0, 1, 2, 3}) {
                const auto picture =
                    render(BARCODE_DBAR_EXPSTK, data,
                           {.option2 = pairsPerRow, .moduleSize = 2, .quarterTurns = turns, .blur = 1.1f, .noise = 10});
                EXPECT_THAT(scan(picture, kCodeMaskDataBar), IsRead("0198898765432106320201234515991231"))
                    << "level " << level << ", " << pairsPerRow << " pairs a row, " << turns << " turns";
            }
        }
    }
}

TEST(DataBarExpanded, ReadsEveryEncodationMethodAndMode)
{
    std::vector<std::string> cases = {
        "[01]00012345678905",
        "[01]00012345678905[10]ABC|[21]123",
        "[01]90012345678908[3103]032767",
        "[01]90012345678908[3202]009999",
        "[01]90012345678908[3203]000500",
        "[01]90012345678908[3922]795",
        "[01]90012345678908[3932]0401234",
        "[01]90012345678908[3105]099999",
        "[10]3a746b868",
        "[10]1A*,-./Z|[21]a1|[91]12",
        "[91]a!\"%&'()*+,-./:;<=>?_z",
    };
    for (const int weight : {3102, 3204}) {
        for (const int date : {11, 13, 15, 17})
            cases.push_back(fmt::format("[01]90012345678908[{}]012233[{}]991231", weight, date));
    }
    // The last code ends at every distance from the end of the symbol.
    for (const std::string_view data : {"AB1C23D456E7890123", "ab1c23d456e789F0G1"}) {
        for (std::size_t length = 1; length <= data.size(); ++length)
            cases.push_back(fmt::format("[10]{}", data.substr(0, length)));
    }

    // A bar marks where FNC1 has to end a field.
    for (std::string data : cases) {
        std::string text = data;
        std::erase(data, '|');
        std::erase_if(text, [](char c) { return c == '[' || c == ']'; });
        std::ranges::replace(text, '|', '\x1d');
        EXPECT_THAT(scan(render(BARCODE_DBAR_EXP, data, {.moduleSize = 2}), kCodeMaskDataBar), IsRead(text));
    }
}

} // namespace
} // namespace skaldo
