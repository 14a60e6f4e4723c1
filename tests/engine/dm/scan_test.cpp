#include "engine/dm/scan.h"

#include "engine/dm/corners.h"
#include "engine/dm/symbols.h"
#include "engine/dm/versions.h"
#include "engine/geometry/perspective.h"
#include "engine/image/pixel.h"
#include "support/engine/scan.h"

#include <gmock/gmock.h>

#include <random>

namespace skaldo::test {
namespace {

using namespace std::string_literals;
using testing::UnorderedElementsAre;

constexpr TQCodeMask kDataMatrix = kCodeMaskDataMatrix;

std::optional<TQResult> read(const GrayImage& picture)
{
    return scan(picture, kDataMatrix);
}

GrayImage picture(std::string_view data, const RenderOptions& options = {})
{
    return render(BARCODE_DATAMATRIX, data, options);
}

/** Each dark module as a square dot in the middle of its place. */
GrayImage dotted(const BitMatrix& modules, int pitch, int dot)
{
    constexpr int kMargin = 60;

    GrayImage page(modules.width() * pitch + 2 * kMargin, modules.height() * pitch + 2 * kMargin, kWhite);
    for (int y = 0; y < modules.height(); ++y) {
        for (int x = 0; x < modules.width(); ++x) {
            if (modules.get(x, y))
                paste(page, GrayImage(dot, dot, kBlack), {kMargin + x * pitch, kMargin + y * pitch});
        }
    }
    return page;
}

/** The picture with its corners moved to the given ones, in a frame of its own size. */
GrayImage warped(const GrayImage& source, const Quad& corners)
{
    const auto size = toPointF({source.width(), source.height()});
    const auto toSource = quadrilateralToQuadrilateral(corners, cornersOf({0, 0, size.x, size.y}));
    GrayImage page(source.width(), source.height());
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x)
            page(x, y) = static_cast<std::uint8_t>(G_getPixel_f(source, toSource(toPointF({x, y}))));
    }
    return page;
}

TEST(DataMatrix, ReadsEverySizeAndTellsItsModules)
{
    for (const int size : encoderSizes()) {
        const BitMatrix empty = dataMatrix("1", size);
        SCOPED_TRACE(testing::Message() << empty.height() << " x " << empty.width());
        const std::string digits = randomDigits(2 * dm::findVersion(empty.width(), empty.height())->dataCodewords);

        const auto result = read(draw(dataMatrix(digits, size), {.moduleSize = 5, .quarterTurns = size % 4}));
        ASSERT_THAT(result, IsRead(digits, kTypeDataMatrix));
        EXPECT_EQ(result->modulesCountX, empty.width());
        EXPECT_EQ(result->modulesCountY, empty.height());
        EXPECT_NEAR(result->moduleSizeX, 5, 0.2);
        EXPECT_NEAR(result->moduleSizeY, 5, 0.2);
    }
}

TEST(DataMatrix, ReadsWhateverEncodationTheEncoderChooses)
{
    std::string allBytes;
    for (int i = 0; i < 600; ++i)
        allBytes += static_cast<char>(i < 300 ? 255 - i % 128 : i);

    for (const std::string& data : {"CAPITALS AND 1 DIGIT GO INTO C40"s, "small letters go into Text, mostly"s,
                                    "X12*SEGMENT>ONE*TWO>3*4>5*6\r*>"s, "E.D.I.F.A.C.T.+:?'E.D.I.F.A.C.T.+:?'"s,
                                    "[)>\x1e"s + "06\x1dP12\x1e\x04", allBytes})
        EXPECT_THAT(read(picture(data)), IsRead(data, Gs1::No));
}

TEST(DataMatrix, ReadsGs1DataWithItsSeparators)
{
    EXPECT_THAT(read(picture("[10]AB[21]X", {.gs1 = true})), IsRead("10AB\x1d"s + "21X", Gs1::Yes));
}

TEST(DataMatrix, ReadsOneOfAStructuredAppendWithoutItsHeader)
{
    const auto secondOfThree = [](zint_symbol& symbol) { symbol.structapp = {2, 3, "17023"}; };
    EXPECT_THAT(read(picture("middle", {.configure = secondOfThree})), IsRead("middle"));
}

TEST(DataMatrix, ReadsTiltedBlurredAndNoisySymbolsAtEveryLevel)
{
    for (int level = 1; level <= 5; ++level) {
        TQB_setLevel(level);
        for (const float tilt : {4.0f, 30.0f, 45.0f, 160.0f, 260.0f}) {
            const RenderOptions look{.option2 = kSize24x24, .moduleSize = 6, .tilt = tilt, .blur = 1, .noise = 6};
            EXPECT_THAT(read(picture("tilted", look)), IsRead("tilted")) << "level " << level << ", " << tilt;
        }
    }
}

TEST(DataMatrix, ReadsInPerspective)
{
    const GrayImage flat = picture("perspective", {.option2 = kSize24x24, .moduleSize = 8, .blur = 0.7f});
    EXPECT_THAT(read(warped(flat, {{{40, 10}, {280, 30}, {310, 290}, {0, 310}}})), IsRead("perspective"));
}

TEST(DataMatrix, ReadsTheLargestSymbolInTheSmallestModulesAtEveryLevelFromTwo)
{
    // The outline grows across a light corner module of 2 px in steps finer than that, however long its edges.
    const GrayImage symbol =
        picture("the largest symbol, in the smallest modules", {.option2 = kSize144x144, .moduleSize = 2});
    for (int level = 2; level <= 5; ++level) {
        TQB_setLevel(level);
        EXPECT_THAT(read(symbol), IsRead("the largest symbol, in the smallest modules")) << "level " << level;
    }
}

TEST(DataMatrix, ReadsALargeSymbolWithARoughEdge)
{
    GrayImage page = draw(dataMatrix("rough", kSize24x24), {.moduleSize = 30});
    const RectI ink = inkBounds(page);
    paste(page, GrayImage(10, 100, kBlack), {ink.left - 10, ink.top + 300});
    paste(page, GrayImage(100, 10, kBlack), {ink.left + 300, ink.bottom()});
    TQB_setLevel(3);
    EXPECT_THAT(read(page), IsRead("rough"));
}

struct PrintedCase {
    EncoderSize size;
    int moduleSize;
    int level;
    /** Where dark print follows the quiet zone; the picture ends at it on the other sides. */
    std::string_view printedSides;
};

/** A case whose print before the symbol is wider by some pixels, which moves the symbol against the seeds. */
struct ShiftedCase {
    PrintedCase printed;
    int shift;
};

/** Reads the symbol in every quarter turn with one module of quiet zone; the print before it is wider by the shift. */
void expectReadWithPrintAround(const PrintedCase& c, int shift = 0)
{
    constexpr std::uint8_t kPrint = 40;
    constexpr int kPrintWidth = 50; // pixels

    TQB_setLevel(c.level);
    for (const int turns : {0, 1, 2, 3}) {
        const GrayImage symbol = picture("1234", {.option2 = c.size,
                                                  .moduleSize = static_cast<float>(c.moduleSize),
                                                  .margin = c.moduleSize,
                                                  .quarterTurns = turns});
        const auto printWidth = [&](char side, int extra) {
            return c.printedSides.find(side) != std::string_view::npos ? kPrintWidth + extra : 0;
        };
        const PointI at{printWidth('L', shift), printWidth('T', shift / 2)};
        GrayImage page(at.x + symbol.width() + printWidth('R', 0), at.y + symbol.height() + printWidth('B', 0), kPrint);
        paste(page, symbol, at);
        RectI ink = inkBounds(symbol);
        ink.left += at.x;
        ink.top += at.y;

        const auto result = read(page);
        SCOPED_TRACE(testing::Message() << c.size << " at " << c.moduleSize << " px, level " << c.level << ", " << turns
                                        << " quarter turns, print on '" << c.printedSides << "', shifted by " << shift);
        ASSERT_THAT(result, IsRead("1234"));
        EXPECT_THAT(result, IsOutlinedAt(ink, static_cast<float>(c.moduleSize)));
        for (const auto& corner : result->locationPoints->points) {
            EXPECT_TRUE(corner.x >= 0 && corner.x < page.width() && corner.y >= 0 && corner.y < page.height());
        }
    }
}

TEST(DataMatrix, ReadsASymbolWhoseLightEndsAtItsQuietZone)
{
    // A Data Matrix asks for one module of light around it: then a picture cut out at that zone ends, or on a label
    // dark print begins.
    const PrintedCase cases[] = {
        {kSize8x32, 3, 3, ""},    {kSize8x32, 4, 2, ""},      {kSize10x10, 3, 4, ""},    {kSize16x48, 2, 5, ""},
        {kSize24x24, 16, 2, ""},  {kSize144x144, 3, 3, ""},   {kSize8x32, 5, 3, "LTRB"}, {kSize16x16, 4, 5, "LT"},
        {kSize24x24, 3, 4, "RB"}, {kSize144x144, 4, 3, "LR"},
    };
    for (const PrintedCase& c : cases)
        expectReadWithPrintAround(c);
}

TEST(DataMatrix, ReadsASmallSymbolWhoseQuietZonePrintFollows)
{
    // A box that starts around a seed near the symbol's edge starts in the print, and a small symbol beside the end of
    // a picture may lie beyond the last seed of the usual grid.
    const PrintedCase cases[] = {
        {kSize8x32, 3, 3, "LTRB"}, {kSize10x10, 3, 4, "LTRB"}, {kSize10x10, 3, 3, "L"},
        {kSize10x10, 4, 4, "LT"},  {kSize8x18, 3, 5, "T"},     {kSize8x18, 3, 3, "L"},
    };
    for (const PrintedCase& c : cases) {
        // Seeds fall on other places of the symbol.
        for (const int shift : {0, 7, 14, 21})
            expectReadWithPrintAround(c, shift);
    }
}

TEST(DataMatrix, ReadsASmallSymbolWhereverTheSideOfItsBoxStandsBesideItsCorner)
{
    // A side that stands a pixel or a few beside the symbol cuts its corner at a small depth: the pixels that lie that
    // deep decide which dark pixel is nearest the corner, and not a line through them, which strays a row inward.
    struct Place {
        int level;
        PointI at;
    };
    const Place places[] = {{1, {520, 450}}, {2, {67, 12}}, {2, {640, 37}}, {2, {67, 62}}, {2, {640, 62}}};
    const GrayImage symbol = draw(dataMatrix("123456", kSize10x10), {.moduleSize = 4, .margin = 0});
    for (const Place& place : places) {
        GrayImage page(730, 520, kWhite);
        paste(page, symbol, place.at);
        TQB_setLevel(place.level);
        EXPECT_THAT(read(page), IsRead("123456"))
            << "level " << place.level << " at " << place.at.x << ", " << place.at.y;
    }
}

TEST(DataMatrix, ReadsASmallSymbolThatLiesBetweenTheSeedsOfItsLevel)
{
    // The seeds of the lower levels lie further apart than these symbols are wide, and here none lies on the symbol:
    // the first box around the nearest ones stops a few pixels short of it.
    struct Case {
        int level;
        EncoderSize size;
        float moduleSize;
        const char* data;
        PointI pageSize;
        PointI at;
    };
    const Case cases[] = {
        {1, kSize10x10, 4, "123456", {730, 520}, {252, 49}}, {1, kSize10x10, 4, "123456", {730, 520}, {471, 123}},
        {2, kSize10x10, 4, "123456", {730, 520}, {84, 468}}, {2, kSize10x10, 4, "123456", {730, 520}, {421, 37}},
        {1, kSize12x12, 3, "98765", {730, 520}, {189, 22}},  {1, kSize8x18, 4, "31415", {800, 600}, {232, 52}},
    };
    for (const Case& c : cases) {
        GrayImage page(c.pageSize.x, c.pageSize.y, kWhite);
        paste(page, draw(dataMatrix(c.data, c.size), {.moduleSize = c.moduleSize, .margin = 0}), c.at);
        TQB_setLevel(c.level);
        EXPECT_THAT(read(page), IsRead(c.data))
            << c.size << " at " << c.moduleSize << " px, level " << c.level << " at " << c.at.x << ", " << c.at.y;
    }
}

TEST(DataMatrix, ReadsASmallTiltedSymbolInASmallPictureWhereverItsMarginsPutTheSeeds)
{
    // A picture this small holds only a few seeds, which for some margins fall only near the symbol's edge.
    struct Case {
        int level;
        EncoderSize size;
        float moduleSize;
        float tilt;
    };
    const Case cases[] = {{1, kSize10x10, 4, 3}, {2, kSize12x12, 3, 6}, {2, kSize8x18, 3, 6}, {2, kSize8x18, 4, 6}};
    for (const Case& c : cases) {
        TQB_setLevel(c.level);
        const GrayImage symbol =
            draw(dataMatrix("31415", c.size), {.moduleSize = c.moduleSize, .margin = 0, .tilt = c.tilt});
        for (int left = 0; left < 40; left += 3) {
            for (int top = 0; top < 40; top += 5) {
                constexpr int kQuietZone = 4; // pixels
                GrayImage page(symbol.width() + left + 2 * kQuietZone, symbol.height() + top + 2 * kQuietZone, kWhite);
                paste(page, symbol, {left + kQuietZone, top + kQuietZone});
                EXPECT_THAT(read(page), IsRead("31415"))
                    << c.size << " at " << c.moduleSize << " px turned by " << c.tilt << ", level " << c.level
                    << ", margins " << left << " and " << top;
            }
        }
    }
}

TEST(DataMatrix, ReadsALargeSymbolAwayFromThePicturesCentreWhereverTheSeedsFallOnIt)
{
    // Only a few seeds, spread far apart, reach across a symbol this wide; the one nearest the centre lies outside it.
    struct Case {
        EncoderSize size;
        float moduleSize;
        float tilt;
    };
    const Case cases[] = {{kSize24x24, 8, 0}, {kSize24x24, 6, 30}, {kSize144x144, 3, 0}, {kSize144x144, 2, 17}};
    for (const int level : {2, 3, 5}) {
        TQB_setLevel(level);
        for (const Case& c : cases) {
            const GrayImage symbol =
                picture("far", {.option2 = c.size, .moduleSize = c.moduleSize, .margin = 8, .tilt = c.tilt});
            for (const int shift : {0, 29, 58}) {
                GrayImage page(1500, 1500, kWhite);
                paste(page, symbol, {40 + shift, 60 + shift / 2});
                SCOPED_TRACE(testing::Message() << c.size << " at " << c.moduleSize << " px, turned by " << c.tilt
                                                << ", level " << level << ", shifted by " << shift);
                const auto result = read(page);
                EXPECT_THAT(result, IsRead("far"));
                if (c.tilt == 0) {
                    EXPECT_THAT(result, IsOutlinedAt(inkBounds(page), 2));
                }
            }
        }
    }
}

/** The modules and two of quiet zone, turned about their centre, which lies there on a grey page with sensor noise. */
GrayImage onGreyPage(const BitMatrix& modules, float moduleSize, float degrees, TQPointF centre, int side)
{
    constexpr int kQuietZone = 2; // modules
    constexpr float kSensorNoise = 6;

    GrayImage page(side, side);
    const TQPointF axis = unitVector(toRadians(degrees));
    const TQPointF size = toPointF({modules.width(), modules.height()});
    std::mt19937 random(5);
    std::normal_distribution<float> noise(0, kSensorNoise);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const TQPointF offset = (toPointF({x, y}) - centre) / moduleSize;
            const TQPointF at = TQPointF{dot(offset, axis), cross(axis, offset)} + size / 2;
            const bool inside =
                at.x >= -kQuietZone && at.y >= -kQuietZone && at.x < size.x + kQuietZone && at.y < size.y + kQuietZone;
            const bool isDark = inside && at.x >= 0 && at.y >= 0 && at.x < size.x && at.y < size.y &&
                                modules.get(toInt(at.x), toInt(at.y));
            const float grey = !inside ? 128.f + noise(random) : isDark ? 20.f : 235.f;
            page(x, y) = static_cast<std::uint8_t>(std::clamp(grey, 0.f, 255.f));
        }
    }
    return page;
}

TEST(DataMatrix, ReadsASymbolOfLargeModulesOnAGreyPage)
{
    // A seed whose window lies inside one module shows no direction and is passed over, however far it might reach;
    // another seed near it reaches across the symbol instead.
    struct Case {
        float moduleSize;
        TQPointF centre;
    };
    const Case cases[] = {{90, {1230, 1070}}, {100, {1283, 1167}}, {90, {1038, 1262}}, {100, {1039, 1111}}};
    TQB_setLevel(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.moduleSize << " px modules about " << c.centre.x << ", " << c.centre.y);
        const GrayImage page = onGreyPage(dataMatrix("1234", kSize12x12), c.moduleSize, 17, c.centre, 2200);
        EXPECT_THAT(read(page), IsRead("1234"));
    }
}

TEST(DataMatrix, ReadsASmallSymbolWhoseQuietZoneIsNarrowerThanTheStepOfItsLevel)
{
    // Boxes grow 4 px a step at level 2 and 3 px at level 3, and so pass over one module of 2 or 3 px into the print.
    const ShiftedCase cases[] = {
        {{kSize16x16, 2, 3, "LTRB"}, 7},  {{kSize16x48, 2, 3, "RB"}, 0},   {{kSize24x24, 2, 3, "LTRB"}, 14},
        {{kSize16x16, 3, 2, "LTRB"}, 21}, {{kSize10x10, 3, 2, "LTRB"}, 0}, {{kSize8x18, 3, 2, "LTRB"}, 0},
        {{kSize16x48, 2, 2, "LTRB"}, 0},
    };
    for (const ShiftedCase& c : cases)
        expectReadWithPrintAround(c.printed, c.shift);
}

TEST(DataMatrix, ReadsASmallSymbolWhosePrintLiesAcrossTheSeedsOfItsLevel)
{
    // A small picture has a seed in every cell: at level 2 they lie two cells apart, and the window of each one that
    // the symbol holds takes in print too, or the quiet zone, and shows no direction. Where a box's step passes over
    // one module of quiet zone into the print only after its first pass, the near box's finer steps stop in it; and a
    // near box that closes inside the light modules of 2 px grows on.
    const ShiftedCase cases[] = {
        {{kSize8x32, 3, 2, "LTRB"}, 10},  {{kSize8x32, 3, 2, "TB"}, 18}, {{kSize10x10, 3, 2, "LTRB"}, 8},
        {{kSize26x26, 3, 2, "LTRB"}, 26}, {{kSize40x40, 2, 3, "LR"}, 2}, {{kSize16x16, 2, 4, "L"}, 6},
    };
    for (const ShiftedCase& c : cases)
        expectReadWithPrintAround(c.printed, c.shift);
}

TEST(DataMatrix, ReadsWithTheThoroughFlagWhatItReadsWithout)
{
    // A thorough search crosses gaps inside a symbol, and so also one module of quiet zone, into the print beyond.
    const PrintedCase cases[] = {
        {kSize16x16, 4, 3, "LTRB"},
        {kSize8x32, 3, 4, "LTRB"},
        {kSize24x24, 3, 4, "RB"},
        {kSize16x48, 2, 3, "RB"},
    };
    TQB_setFlags(kDataMatrix, kDataMatrixFlagThorough);
    for (const PrintedCase& c : cases)
        expectReadWithPrintAround(c);
}

TEST(DataMatrix, ReadsWithTheThoroughFlagWhatItReadsWithoutOnALabelInAFrame)
{
    // A label in a camera frame, its print a module or a few beyond the quiet zone: the thorough boxes run on into it,
    // and the plain ones stop in the quiet zone.
    struct Case {
        EncoderSize size;
        int moduleSize;
        int quietZone; // modules
        std::string_view printedSides;
    };
    const Case cases[] = {
        {kSize16x16, 3, 1, "LT"}, {kSize24x24, 5, 1, "RB"}, {kSize12x12, 4, 2, "LTRB"},
        {kSize26x26, 3, 3, "LR"}, {kSize8x18, 4, 1, "TB"},
    };
    constexpr int kPrintWidth = 50; // pixels
    for (const Case& c : cases) {
        const GrayImage symbol = picture(
            "1234",
            {.option2 = c.size, .moduleSize = static_cast<float>(c.moduleSize), .margin = c.quietZone * c.moduleSize});
        const auto printWidth = [&](char side) {
            return c.printedSides.find(side) != std::string_view::npos ? kPrintWidth : 0;
        };
        GrayImage label(printWidth('L') + symbol.width() + printWidth('R'),
                        printWidth('T') + symbol.height() + printWidth('B'), 40);
        paste(label, symbol, {printWidth('L'), printWidth('T')});
        GrayImage frame(1280, 720, kWhite);
        paste(frame, label, {700, 200});
        for (const int level : {2, 3, 4, 5}) {
            SCOPED_TRACE(testing::Message()
                         << c.size << " at " << c.moduleSize << " px, " << c.quietZone
                         << " modules of quiet zone, print on '" << c.printedSides << "', level " << level);
            TQB_setLevel(level);
            TQB_setFlags(kDataMatrix, 0);
            EXPECT_THAT(read(frame), IsRead("1234"));
            TQB_setFlags(kDataMatrix, kDataMatrixFlagThorough);
            EXPECT_THAT(read(frame), IsRead("1234"));
        }
    }
}

TEST(DataMatrix, ReadsMirroredSymbols)
{
    EXPECT_THAT(read(picture("mirror", {.option2 = kSize16x16, .mirrored = true})), IsRead("mirror"));

    const auto oblong = read(picture("mirror", {.option2 = kSize12x36, .moduleSize = 6, .mirrored = true}));
    ASSERT_THAT(oblong, IsRead("mirror"));
    EXPECT_EQ(oblong->modulesCountX, 36);
    EXPECT_NEAR(oblong->moduleSizeX, 6, 0.2);
}

TEST(DataMatrix, ReadsThePolaritiesOfTheColorMode)
{
    const GrayImage dark = picture("dark", {.moduleSize = 6});
    const GrayImage light = picture("light", {.moduleSize = 6, .inverted = true});
    EXPECT_THAT(read(light), IsRead("light"));

    TQB_setParam(kDataMatrix, kParamColorMode, kColorModeDarkOnLight);
    EXPECT_THAT(read(dark), IsRead("dark"));
    EXPECT_THAT(read(light), IsNotRead());

    TQB_setParam(kDataMatrix, kParamColorMode, kColorModeLightOnDark);
    EXPECT_THAT(read(dark), IsNotRead());
    EXPECT_THAT(read(light), IsRead("light"));
}

TEST(DataMatrix, ReadsThroughAStainAndAGapInAClockTrack)
{
    BitMatrix modules = dataMatrix("damaged", kSize24x24);
    modules.set(9, 0);
    for (int i = 0; i < 25; ++i)
        modules.set(8 + i % 5, 10 + i / 5);
    EXPECT_THAT(read(draw(modules, {.moduleSize = 6})), IsRead("damaged"));
}

TEST(DataMatrix, ReadsDottedSymbolsOnlyWhenThorough)
{
    const BitMatrix modules = dataMatrix("dots", kSize16x16);
    const GrayImage close = dotted(modules, 8, 6);
    const GrayImage apart = dotted(modules, 12, 7);
    EXPECT_THAT(read(close), IsNotRead());

    TQB_setFlags(kDataMatrix, kDataMatrixFlagThorough);
    EXPECT_THAT(read(close), IsRead("dots"));
    EXPECT_THAT(read(apart), IsRead("dots"));
}

TEST(DataMatrix, TellsADottedFinderFromTheClockTracks)
{
    const GrayImage page = dotted(dataMatrix("dots", kSize16x16), 8, 6);
    const dm::BinaryView view(page, 127, dm::Polarity::DarkOnLight);
    const Quad extremeDots{{{185, 185}, {60, 185}, {60, 60}, {185, 68}}};
    EXPECT_FALSE(dm::correctCorners(view, extremeDots, false));

    const auto outline = dm::correctCorners(view, extremeDots, true);
    ASSERT_TRUE(outline);
    EXPECT_TRUE(outline->dotted);
    EXPECT_LT(distanceF(outline->corners[dm::kFinderCorner], {60, 185}), 2);
    EXPECT_LT(distanceF(outline->corners[dm::kClockCorner], {185, 60}), 2);
}

TEST(DataMatrix, OutlinesPointsTakingDottedFindersAndNotAtOnceAsEachWayAlone)
{
    // A thorough search takes the outlines of its plain search's points from there.
    const GrayImage dots = dotted(dataMatrix("dots", kSize16x16), 8, 6);
    const GrayImage solid = picture("solid", {.option2 = kSize16x16, .moduleSize = 8});
    const RectI ink = inkBounds(solid);
    const auto [right, bottom] = toPointF({ink.right() - 1, ink.bottom() - 1});
    const auto [left, top] = toPointF({ink.left, ink.top});
    const std::pair<const GrayImage*, Quad> cases[] = {
        {&dots, {{{185, 185}, {60, 185}, {60, 60}, {185, 68}}}},
        {&solid, {{{right, bottom}, {left, bottom}, {left, top}, {right, top + 8}}}},
    };
    const auto cornersOf = [](const std::optional<dm::OrientedOutline>& outline) {
        return outline ? std::optional(outline->corners) : std::nullopt;
    };
    for (const auto& [page, points] : cases) {
        const dm::BinaryView view(*page, 127, dm::Polarity::DarkOnLight);
        const dm::CornersBothWays both = dm::correctCornersBothWays(view, points);
        EXPECT_EQ(cornersOf(both.solid), cornersOf(dm::correctCorners(view, points, false)));
        EXPECT_EQ(cornersOf(both.solidOrDotted), cornersOf(dm::correctCorners(view, points, true)));
        EXPECT_TRUE(both.solidOrDotted);
    }
}

TEST(DataMatrix, OutlinesASymbolFoundInAReducedImageAtFullSize)
{
    const GrayImage coarse = dotted(dataMatrix("coarse", kSize16x16), 40, 22);
    TQB_setFlags(kDataMatrix, kDataMatrixFlagThorough);
    EXPECT_THAT(read(coarse), IsNotRead());

    TQB_setLevel(3);
    const auto result = read(coarse);
    EXPECT_THAT(result, IsRead("coarse"));
    EXPECT_THAT(result, IsOutlinedAt(inkBounds(coarse), 10));
}

TEST(DataMatrix, SearchesItsRectangleAndOutlinesInTheWholeImage)
{
    GrayImage page(1000, 500, kWhite);
    paste(page, picture("inside", {.moduleSize = 6, .margin = 0}), {700, 300});
    const RectI ink = inkBounds(page);
    paste(page, picture("outside", {.moduleSize = 6, .margin = 0}), {420, 200});

    TQB_setScanningRect(kDataMatrix, 62, 45, 38, 55);
    const auto result = read(page);
    ASSERT_THAT(result, IsRead("inside"));
    EXPECT_THAT(result, IsOutlinedAt(ink, 2));
    EXPECT_NEAR(result->locationPoints->p1().x, ink.left, 2);
    EXPECT_NEAR(result->locationPoints->p1().y, ink.top, 2);
}

TEST(DataMatrix, SearchesOnPastASymbolThatMissesTheTarget)
{
    GrayImage page(900, 300, kWhite);
    const GrayImage label = picture("same", {.moduleSize = 8, .margin = 0});
    paste(page, label, {700, 100});
    const RectI ink = inkBounds(page);
    paste(page, label, {400, 100});

    TQB_setTargetRect(75, 0, 25, 100);
    EXPECT_THAT(read(page), IsOutlinedAt(ink, 2));
}

TEST(DataMatrix, ReadsSeveralSymbolsEachOnce)
{
    const GrayImage twin = picture("twin", {.moduleSize = 8});
    const GrayImage page = oneAboveTheOther(sideBySide(twin, picture("1", {.moduleSize = 8, .tilt = 20})),
                                            sideBySide(sideBySide(twin, twin), twin));
    for (const int flags : {0, int{kDataMatrixFlagThorough}}) {
        TQB_setFlags(kDataMatrix, flags);
        for (const int level : {2, 4}) {
            TQB_setLevel(level);
            EXPECT_THAT(bytesOf(scanAll(page, kDataMatrix)), UnorderedElementsAre("twin", "twin", "twin", "twin", "1"));
        }
    }
}

TEST(DataMatrix, ReadsEveryLabelOfAShortSheetOfSmallLabels)
{
    // Labels of 2 px modules hold few seeds each, and where the rows start moves where the seeds fall on them.
    constexpr int kColumns = 10;
    constexpr int kRows = 2;
    constexpr int kGap = 6; // pixels
    std::vector<std::string> labels;
    for (int i = 0; i < kColumns * kRows; ++i)
        labels.push_back(std::to_string(1000 + 7 * i));
    const GrayImage label = draw(dataMatrix(labels.front(), kSize12x12), {.moduleSize = 2, .margin = 2});
    for (const int top : {0, 12, 20}) {
        GrayImage page(20 + kColumns * (label.width() + kGap), top + 10 + kRows * (label.height() + kGap), kWhite);
        for (int i = 0; i < kColumns * kRows; ++i) {
            paste(page, draw(dataMatrix(labels[i], kSize12x12), {.moduleSize = 2, .margin = 2}),
                  {10 + i % kColumns * (label.width() + kGap), top + i / kColumns * (label.height() + kGap)});
        }
        EXPECT_THAT(bytesOf(scanAll(page, kDataMatrix)), testing::UnorderedElementsAreArray(labels)) << "top " << top;
    }
}

TEST(DataMatrix, PutsTheIdentifierInFrontAsAsked)
{
    const GrayImage plain = picture("A", {.moduleSize = 8});
    const GrayImage withEci =
        picture("A", {.configure = [](zint_symbol& symbol) { symbol.eci = 26; }, .moduleSize = 8});

    TQB_setParam(kDataMatrix, kParamResultPrefix, kResultPrefixAlways);
    EXPECT_THAT(read(plain), IsRead("]d1A"));
    EXPECT_THAT(read(withEci), IsRead("]d4A"));

    TQB_setParam(kDataMatrix, kParamResultPrefix, kResultPrefixWithEci);
    EXPECT_THAT(read(withEci), IsRead("A"));
    TQB_setParam(kDataMatrix, kParamEciInResult, 1);
    EXPECT_THAT(read(withEci), IsRead("]d4\\000026A"));
    EXPECT_THAT(read(plain), IsRead("A"));
}

TEST(DataMatrix, ReadsOnlyVehicleNumbersWhenToldTo)
{
    TQB_setFlags(kDataMatrix, kDataMatrixFlagVinOnly);
    EXPECT_THAT(read(picture("I1M8GDM9AXKP042788")), IsRead("1M8GDM9AXKP042788"));
    EXPECT_THAT(read(picture("I1M8GDM9A1KP042788")), IsNotRead());
}

TEST(DataMatrix, DecodesAnImageOtherThanTheScansOwn)
{
    TQDECCtx ctx({}, GrayImage(10, 10, kWhite));
    EXPECT_EQ(decodeDM(ctx.image, ctx), std::nullopt);
    EXPECT_EQ(decodeDM(picture("direct", {.moduleSize = 6}), ctx), "direct");
}

TEST(DataMatrix, ReadsNothingFromLookalikesAndCutSymbols)
{
    std::minstd_rand random;
    TQB_setLevel(3);
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE(round);
        BitMatrix modules = dataMatrix("1", 1 + round % 9);
        for (int y = 1; y < modules.height() - 1; ++y) {
            for (int x = 1; x < modules.width() - 1; ++x)
                modules.set(x, y, random() % 2 == 0);
        }
        const GrayImage whole = draw(modules, {.margin = round, .tilt = 17.0f * round, .inverted = round % 3 == 0});
        const int cut = static_cast<int>(random() % 20);
        TQB_setFlags(kDataMatrix, round % 2 * kDataMatrixFlagThorough);
        EXPECT_THAT(read(whole), IsNotRead());
        EXPECT_THAT(read(GrayImage(whole.view().cropped({cut, cut, whole.width(), whole.height()}))), IsNotRead());
    }
}

} // namespace
} // namespace skaldo::test
