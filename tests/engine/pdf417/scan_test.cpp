#include "support/engine/render.h"
#include "support/engine/scan.h"

#include <random>

namespace skaldo::test {
namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;

constexpr int kSymbologies[] = {BARCODE_PDF417, BARCODE_PDF417COMP, BARCODE_MICROPDF417};
const std::string kMessage = "Stacked rows, 0123456789012345678 and \xe9\xff.";

std::optional<TQResult> scanPdf(const GrayImage& picture)
{
    return scan(picture, kCodeMaskPDF417);
}

std::optional<TQResult> scanWithDetails(const GrayImage& picture)
{
    TQB_setFlags(kCodeMaskNone, kGlobalFlagsExtendedPDF417Results);
    return scanPdf(picture);
}

/** Rows, columns, level and whether it is truncated. */
std::tuple<int, int, int, bool> detailsOf(const std::optional<TQResult>& read)
{
    const TQResult result = read.value_or(TQResult{});
    return {result.pdfRowsCount, result.pdfColumnsCount, result.pdfECLevel, result.pdfIsTruncated};
}

std::string randomBytes(int count, int lowest, int highest)
{
    std::minstd_rand random(count);
    std::string bytes(count, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(lowest + random() % (highest - lowest + 1));
    return bytes;
}

void erase(BitMatrix& modules, const RectI& area)
{
    for (int y = area.top; y < area.bottom(); ++y) {
        for (int x = area.left; x < area.right(); ++x)
            modules.set(x, y, false);
    }
}

/** Twenty rows of four columns, with 16 check words. */
BitMatrix sturdySymbol()
{
    return encodeModules(BARCODE_PDF417, kMessage, {.option1 = 3, .option2 = 4, .option3 = 20});
}

TEST(Pdf417, ReadsEveryRowCountWholeAndTruncated)
{
    for (const bool truncated : {false, true}) {
        for (int rows = 3; rows <= 90; ++rows) {
            const int columns = rows < 9 ? 4 : 1 + rows % 3;
            const RenderOptions options{.option1 = 1,
                                        .option2 = columns,
                                        .option3 = rows,
                                        .moduleSize = rows == 3 ? 3.0f : 2.0f,
                                        .margin = 20,
                                        .quarterTurns = rows % 4};
            const auto read = scanWithDetails(render(truncated ? BARCODE_PDF417COMP : BARCODE_PDF417, "ROWS", options));
            EXPECT_EQ(detailsOf(read), std::tuple(rows, columns, 1, truncated));
        }
    }
}

// With level 0 a single wrong pattern fails the read, and this much data uses most of them.
TEST(Pdf417, ReadsFullSymbolsOfEveryLevel)
{
    for (int level = 0; level <= 8; ++level) {
        const std::string bytes = randomBytes((924 - (2 << level)) / 5 * 6, 128, 255);
        const auto read = scanWithDetails(
            render(BARCODE_PDF417, bytes, {.option1 = level, .option2 = 29, .option3 = 32, .moduleSize = 2}));
        EXPECT_THAT(read, IsRead(bytes, kTypePDF417)) << "level " << level;
        EXPECT_EQ(detailsOf(read), std::tuple(32, 29, level, false));
    }
}

TEST(MicroPdf417, ReadsEveryVersion)
{
    const std::vector<int> kRowCounts[] = {{11, 14, 17, 20, 24, 28},
                                           {8, 11, 14, 17, 20, 23, 26},
                                           {6, 8, 10, 12, 15, 20, 26, 32, 38, 44},
                                           {4, 6, 8, 10, 12, 15, 20, 26, 32, 38, 44}};
    for (int columns = 1; columns <= 4; ++columns) {
        std::string letters = "A";
        for (const int rows : kRowCounts[columns - 1]) {
            const RenderOptions options{.option2 = columns, .moduleSize = 3, .quarterTurns = rows % 4};
            while (encodeModules(BARCODE_MICROPDF417, letters, options).height() < rows)
                letters += static_cast<char>('A' + letters.size() * 7 % 26);
            const auto read = scanWithDetails(render(BARCODE_MICROPDF417, letters, options));
            ASSERT_THAT(read, IsRead(letters, kTypeMicroPDF417)) << columns << " x " << rows;
            EXPECT_EQ(read->pdfRowsCount, rows);
            EXPECT_EQ(read->pdfColumnsCount, columns);
        }
    }
}

// Tilted, a line across a row address pattern runs through several rows, so the walk down its column loses it a row or
// two before the symbol's edge, where the walk across the last rows takes it on.
TEST(MicroPdf417, ReadsSymbolsTiltedSoThatALineCrossesSeveralRows)
{
    struct Case {
        int columns;
        int length;
        float moduleSize;
        float tilt;
    };
    constexpr Case kCases[] = {{1, 120, 4, 25}, {2, 120, 3, 30}, {3, 60, 4, 25}, {4, 120, 6, 20}};
    for (const auto& [columns, length, moduleSize, tilt] : kCases) {
        const std::string letters = randomBytes(length, 'A', 'Z');
        const RenderOptions options{.option2 = columns, .moduleSize = moduleSize, .tilt = tilt};
        const GrayImage picture = render(BARCODE_MICROPDF417, letters, options);
        const int rows = encodeModules(BARCODE_MICROPDF417, letters, options).height();
        for (int level = 2; level <= 5; ++level) {
            TQB_setLevel(level);
            const auto read = scanWithDetails(picture);
            EXPECT_THAT(read, IsRead(letters, kTypeMicroPDF417))
                << columns << " columns tilted " << tilt << " degrees, level " << level;
            EXPECT_EQ(std::get<0>(detailsOf(read)), rows) << columns << " columns, level " << level;
        }
    }
}

// Label software and scanned labels give pictures that end at the quiet zone of the standard, and labels print right
// up to it: a module beside MicroPDF417, two beside PDF417. Along the column of a tall symbol at small modules, a line
// between rows may miss its row address, and the blur where the quiet zone meets the picture's edge or print may show
// a pattern a few modules off along the line.
TEST(Pdf417, ReadsSymbolsWhoseQuietZoneEndsAtTheEdgeOrAtPrint)
{
    struct Case {
        int symbology;
        int columns;
        int length;
        int moduleSize;
        int quarterTurns;
    };
    constexpr Case kCases[] = {
        {BARCODE_MICROPDF417, 1, 15, 2, 0},  {BARCODE_MICROPDF417, 2, 24, 3, 1},  {BARCODE_MICROPDF417, 3, 33, 5, 2},
        {BARCODE_MICROPDF417, 4, 42, 8, 3},  {BARCODE_MICROPDF417, 2, 24, 16, 0}, {BARCODE_MICROPDF417, 1, 120, 2, 0},
        {BARCODE_MICROPDF417, 2, 120, 3, 3}, {BARCODE_MICROPDF417, 3, 120, 2, 2}, {BARCODE_MICROPDF417, 4, 60, 2, 0},
        {BARCODE_MICROPDF417, 4, 120, 4, 1}, {BARCODE_PDF417, 2, 24, 2, 1},       {BARCODE_PDF417, 3, 33, 6, 2},
    };
    constexpr int kPrint = 30; // pixels of dark around the quiet zone

    for (const auto& [symbology, columns, length, moduleSize, quarterTurns] : kCases) {
        const bool micro = symbology == BARCODE_MICROPDF417;
        const std::string letters = randomBytes(length, 'A', 'Z');
        const GrayImage cut = render(symbology, letters,
                                     {.option2 = columns,
                                      .moduleSize = static_cast<float>(moduleSize),
                                      .margin = (micro ? 1 : 2) * moduleSize,
                                      .quarterTurns = quarterTurns});
        GrayImage onPrint(cut.width() + 2 * kPrint, cut.height() + 2 * kPrint, kBlack);
        paste(onPrint, cut, {kPrint, kPrint});

        RectI symbol = inkBounds(cut);
        const auto type = micro ? kTypeMicroPDF417 : kTypePDF417;
        const float tolerance = 1.5f * static_cast<float>(moduleSize) + 1;
        EXPECT_THAT(scanPdf(cut), AllOf(IsRead(letters, type), IsOutlinedAt(symbol, tolerance)))
            << length << " letters in " << columns << " columns of " << moduleSize << " pixels, turned "
            << quarterTurns;
        symbol.left += kPrint;
        symbol.top += kPrint;
        EXPECT_THAT(scanPdf(onPrint), AllOf(IsRead(letters, type), IsOutlinedAt(symbol, tolerance)))
            << length << " letters in " << columns << " columns of " << moduleSize << " pixels on print, turned "
            << quarterTurns;
    }
}

// Once the illumination is evened out, a wide margin grows grey towards the picture's edge, and that, or a dark
// surface, may take the place of a pattern's wide bar beside the real pattern, or pass for a stop pattern read the
// other way beside a truncated symbol. The ends of a truncated symbol's data may be seen a row off. With large
// modules, a stop pattern's last bar lies well beyond the rest of it.
TEST(Pdf417, ReadsAndOutlinesSymbolsInAWideMarginOrOnADarkSurface)
{
    struct Case {
        int symbology;
        int moduleSize;
        int margin; // modules
        int dark;   // modules of dark beyond the margin
        int quarterTurns;
    };
    constexpr Case kCases[] = {
        {BARCODE_PDF417, 9, 10, 0, 3},     {BARCODE_PDF417, 13, 2, 0, 3},      {BARCODE_PDF417, 10, 2, 8, 2},
        {BARCODE_PDF417COMP, 12, 2, 8, 3}, {BARCODE_PDF417COMP, 14, 10, 0, 1},
    };
    for (const auto& [symbology, moduleSize, margin, dark, quarterTurns] : kCases) {
        const GrayImage symbol = render(symbology, "HELLO WORLD",
                                        {.moduleSize = static_cast<float>(moduleSize),
                                         .margin = margin * moduleSize,
                                         .quarterTurns = quarterTurns});
        const int border = dark * moduleSize;
        GrayImage picture(symbol.width() + 2 * border, symbol.height() + 2 * border, kBlack);
        paste(picture, symbol, {border, border});

        RectI ink = inkBounds(symbol);
        ink.left += border;
        ink.top += border;
        // A truncated symbol is outlined through the middle of its first and last rows.
        const bool truncated = symbology == BARCODE_PDF417COMP;
        const float tolerance = static_cast<float>((truncated ? 3 : 2) * moduleSize);
        const auto read = scanWithDetails(picture);
        EXPECT_THAT(read, AllOf(IsRead("HELLO WORLD"), IsOutlinedAt(ink, tolerance)))
            << moduleSize << " pixels, turned " << quarterTurns;
        EXPECT_EQ(std::get<3>(detailsOf(read)), truncated) << moduleSize << " pixels";
    }
}

TEST(Pdf417, ReadsWhatTheEncoderCompacts)
{
    std::string ascii;
    for (char c = '\t'; c < '\x7f'; ++c)
        ascii += c;
    for (const std::string& bytes : {ascii, randomBytes(300, ' ', '~'), randomBytes(100, '0', '9'),
                                     randomBytes(60, 0, 255), randomBytes(65, 128, 255)})
        EXPECT_THAT(scanPdf(render(BARCODE_PDF417, bytes, {.moduleSize = 2})), IsRead(bytes));

    const auto withEciAndMacro = [](zint_symbol& symbol) {
        symbol.eci = 26;
        symbol.structapp = {2, 3, "017053"};
    };
    for (const int symbology : kSymbologies)
        EXPECT_THAT(scanPdf(render(symbology, "Hi", {.configure = withEciAndMacro})), IsRead("Hi")) << symbology;
}

// Lines spread evenly down such symbols meet rows of one cluster, whose indicators all tell the same third of the
// dimensions. The tilted ones meet the stop pattern a row away from the start.
TEST(Pdf417, TellsTallSymbolsWholeFromTruncated)
{
    struct Case {
        int rows, columns, level;
        float moduleSize;
        int quarterTurns = 0;
        float tilt = 0;
    };
    const Case kCases[] = {
        {90, 4, 2, 2}, {90, 1, 2, 2}, {45, 8, 4, 1.5f}, {45, 1, 0, 3, 1}, {60, 15, 2, 3, 0, 4}, {90, 8, 2, 3, 1, 4},
    };
    for (const Case& c : kCases) {
        for (const bool truncated : {false, true}) {
            const RenderOptions options{.option1 = c.level,
                                        .option2 = c.columns,
                                        .option3 = c.rows,
                                        .moduleSize = c.moduleSize,
                                        .margin = 30,
                                        .quarterTurns = c.quarterTurns,
                                        .tilt = c.tilt};
            const GrayImage picture = render(truncated ? BARCODE_PDF417COMP : BARCODE_PDF417, "ROWS", options);
            const auto read = scanWithDetails(picture);
            ASSERT_THAT(read, IsRead("ROWS")) << c.rows << " x " << c.columns << ", truncated " << truncated;
            EXPECT_EQ(detailsOf(read), std::tuple(c.rows, c.columns, c.level, truncated))
                << c.rows << " x " << c.columns;
            EXPECT_EQ(read->modulesCountX, (c.columns + (truncated ? 2 : 4)) * 17) << c.rows << " x " << c.columns;
            if (!truncated && c.tilt == 0) {
                EXPECT_THAT(read, IsOutlinedAt(inkBounds(picture), 2 * c.moduleSize)) << c.rows << " x " << c.columns;
            }
        }
    }
}

TEST(Pdf417, ReadsTiltedMirroredAndInvertedSymbolsAtEveryEffort)
{
    const RenderOptions kLooks[] = {
        {.moduleSize = 3.3f, .quarterTurns = 1, .tilt = 7, .blur = 0.8f, .noise = 4},
        {.moduleSize = 3, .mirrored = true},
        {.moduleSize = 3, .quarterTurns = 2, .inverted = true},
    };
    for (const int symbology : kSymbologies) {
        for (const RenderOptions& look : kLooks) {
            const GrayImage picture = render(symbology, kMessage, look);
            for (int level = 1; level <= 5; ++level) {
                TQB_setLevel(level);
                EXPECT_THAT(scanPdf(picture), IsRead(kMessage))
                    << "symbology " << symbology << ", look " << &look - kLooks << ", level " << level;
            }
        }
    }
}

TEST(Pdf417, CorrectsDamageUpToWhatTheCheckWordsAllow)
{
    for (const auto& [rows, readable] : {std::pair(3, true), std::pair(8, false)}) {
        BitMatrix modules = sturdySymbol();
        erase(modules, {3 * 17, 5, 2 * 17, rows});
        EXPECT_THAT(scanPdf(draw(modules, {}, 3)), readable ? IsRead(kMessage) : IsNotRead()) << rows;
    }
}

/**
 * The symbol's modules, each row three lines tall, under a pen stroke across its whole width: the stroke's width and
 * the place of its middle are parts of the symbol's height, and a bowed one sags by the given part in the middle.
 */
BitMatrix struckThrough(const BitMatrix& symbol, float width, float place, float bow)
{
    BitMatrix lines(symbol.width(), 3 * symbol.height());
    const float height = static_cast<float>(lines.height());
    for (int x = 0; x < lines.width(); ++x) {
        const float across = 2 * (static_cast<float>(x) + 0.5f) / static_cast<float>(lines.width()) - 1;
        const float middle = height * (place + bow * (1 - across * across));
        for (int y = 0; y < lines.height(); ++y) {
            const bool struck = std::abs(static_cast<float>(y) + 0.5f - middle) < width * height / 2;
            lines.set(x, y, struck || symbol.get(x, y / 3));
        }
    }
    return lines;
}

// A wide stroke hides the rows beneath it and cuts the column of each pattern in two, and the longer part of one may
// lie on the other side of the stroke from the longer part of the other. Where the symbol is tilted, the trace of a
// pattern can end on the stroke's edge off the pattern, while the ends of the data still give the symbol's layout.
TEST(Pdf417, ReadsTiltedSymbolsCrossedByAPenStroke)
{
    struct Case {
        int level;
        float width;
        float place;
        float bow;
        float moduleSize;
        float tilt;
        int quarterTurns;
    };
    constexpr Case kCases[] = {
        {4, 0.25f, 0.6f, -0.1f, 4, -6, 1}, {4, 0.3f, 0.6f, 0, 4, -6, 1},    {4, 0.35f, 0.45f, 0.1f, 3, 3, 0},
        {4, 0.35f, 0.6f, 0, 3, 3, 2},      {3, 0.3f, 0.3f, 0.1f, 4, -6, 2}, {3, 0.35f, 0.3f, 0.1f, 4, -3, 0},
        {5, 0.2f, 0.45f, 0.1f, 4, 3, 0},
    };
    for (const auto& [level, width, place, bow, moduleSize, tilt, quarterTurns] : kCases) {
        const BitMatrix symbol = encodeModules(BARCODE_PDF417, kMessage, {.option1 = level, .option2 = 4});
        const RenderOptions options{.moduleSize = moduleSize, .margin = 40, .quarterTurns = quarterTurns, .tilt = tilt};
        const auto read = scanWithDetails(draw(struckThrough(symbol, width, place, bow), options, 1));
        EXPECT_THAT(read, IsRead(kMessage)) << width << " of the height at " << place << ", bow " << bow << ", "
                                            << moduleSize << " pixels, tilt " << tilt << ", turned " << quarterTurns;
        EXPECT_EQ(detailsOf(read), std::tuple(symbol.height(), 4, level, false)) << width << " at " << place;
    }
}

TEST(Pdf417, ReadsFromOneSideWhenTheOtherIsTornOff)
{
    for (const int left : {0, 7 * 17}) {
        BitMatrix modules = sturdySymbol();
        erase(modules, {left, 0, left == 0 ? 16 : 18, 20});
        const auto read = scanWithDetails(draw(modules, {}, 3));
        EXPECT_THAT(read, IsRead(kMessage)) << left;
        EXPECT_EQ(detailsOf(read), std::tuple(20, 4, 3, true));
    }
}

TEST(Pdf417, ReadsAWideTruncatedSymbol)
{
    for (int turns = 0; turns < 4; ++turns) {
        const std::string letters = randomBytes(250 + 40 * turns, 'A', 'Z');
        const RenderOptions options{.option2 = 30, .moduleSize = 3, .quarterTurns = turns};
        EXPECT_THAT(scanPdf(render(BARCODE_PDF417COMP, letters, options)), IsRead(letters)) << turns;
    }
}

TEST(Pdf417, IsNotMisledByTheStopPatternOfAnotherSymbol)
{
    BitMatrix torn = sturdySymbol();
    erase(torn, {0, 0, 5 * 17, 20});
    const GrayImage truncated = render(BARCODE_PDF417COMP, "truncated", {.option2 = 2, .option3 = 15});
    EXPECT_THAT(scanPdf(sideBySide(truncated, draw(torn, {}, 3))), IsRead("truncated"));
}

TEST(Pdf417, TakesRowsFromTheirIndicatorsWhenTheTopIsCutOff)
{
    BitMatrix modules = sturdySymbol();
    erase(modules, {0, 0, modules.width(), 3});
    for (const bool mirrored : {false, true})
        EXPECT_THAT(scanPdf(draw(modules, {.mirrored = mirrored}, 3)), IsRead(kMessage)) << mirrored;
}

TEST(Pdf417, ReportsOutlineModulesAndCodewords)
{
    const GrayImage whole = render(BARCODE_PDF417, "ABCD", {.option1 = 0, .option2 = 2, .option3 = 3});
    EXPECT_EQ(detailsOf(scanPdf(whole)), std::tuple(0, 0, 0, false));
    auto read = scanWithDetails(whole);
    ASSERT_THAT(read, IsOutlinedAt(inkBounds(whole), 6));
    EXPECT_EQ(std::pair(read->modulesCountX, read->modulesCountY), std::pair(2 * 17 + 68, 3));
    EXPECT_THAT(read->pdfCodewords, ElementsAre(4, 1, 63, 900));

    const GrayImage micro = render(BARCODE_MICROPDF417, "ABCD", {.option2 = 3});
    read = scanWithDetails(micro);
    ASSERT_THAT(read, IsOutlinedAt(inkBounds(micro), 3));
    EXPECT_EQ(std::pair(read->modulesCountX, read->modulesCountY), std::pair(82, 6));
    EXPECT_EQ(detailsOf(read), std::tuple(6, 3, 12, false));
    EXPECT_THAT(read->pdfCodewords, ElementsAre(7, 900, 1, 63, 900, 900, 900));
}

TEST(Pdf417, ReadsOnlyTheActiveSubcodesAndPrefersTheFullSymbol)
{
    const GrayImage both =
        oneAboveTheOther(render(BARCODE_PDF417, "full symbol"), render(BARCODE_MICROPDF417, "micro symbol"));
    EXPECT_THAT(scan(both), IsRead("full symbol"));
    TQB_setActiveSubcodes(kCodeMaskPDF417, kSubcodeMicroPDF417);
    EXPECT_THAT(scanPdf(render(BARCODE_PDF417, "full symbol")), IsNotRead());
    EXPECT_THAT(scan(render(BARCODE_MICROPDF417, "micro symbol")), IsRead("micro symbol"));
    TQB_setActiveSubcodes(kCodeMaskPDF417, kSubcodePDF417);
    EXPECT_THAT(scanPdf(render(BARCODE_MICROPDF417, "micro symbol")), IsNotRead());
}

TEST(Pdf417, ReadsSeveralSymbolsOfOneSize)
{
    for (const int symbology : kSymbologies) {
        const GrayImage first = render(symbology, "the first symbol");
        const GrayImage second = render(symbology, "the other symbol");
        for (const GrayImage& page : {oneAboveTheOther(first, second), sideBySide(first, second)}) {
            EXPECT_THAT(bytesOf(scanAll(page, kCodeMaskPDF417)),
                        UnorderedElementsAre("the first symbol", "the other symbol"))
                << "symbology " << symbology << ", width " << page.width();
        }
    }
}

TEST(Pdf417, ReadsNothingFromRandomModulesBetweenRealSides)
{
    std::minstd_rand random;
    for (const int symbology : kSymbologies) {
        BitMatrix modules = encodeModules(symbology, kMessage, {.option2 = 4});
        const int side = symbology == BARCODE_MICROPDF417 ? 11 : 35;
        for (int y = 0; y < modules.height(); ++y) {
            for (int x = side; x < modules.width() - side; ++x)
                modules.set(x, y, random() % 2 == 0);
        }
        TQB_setLevel(4);
        // The margin is so narrow that lines leave the picture.
        EXPECT_THAT(scanPdf(draw(modules, {.moduleSize = 3, .margin = 14}, 3)), IsNotRead()) << symbology;
    }
}

} // namespace
} // namespace skaldo::test
