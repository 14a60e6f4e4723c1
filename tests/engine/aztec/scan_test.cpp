/*
 * Renders Aztec symbols with the encoder, distorts some of the pictures and runs them through the
 * whole scanner. The tests cover sizes, orientation, surroundings, content, damage, outlines and
 * the choice among several symbols. Scanner settings made through TQB calls last beyond a single
 * scan, so tests that compare settings call resetEngine() in between.
 */
#include "engine/image/pixel.h"
#include "support/engine/render.h"
#include "support/engine/scan.h"

#include <skaldo/engine.h>

#include <array>
#include <numeric>

namespace skaldo::test {
namespace {

using testing::UnorderedElementsAre;

// The encoder's sizes 1 to 4 are compact, and 5 to 36 the full-range ones of 1 to 32 layers.
constexpr int kLargestCompact = 4;
// The encoder takes these sizes as option2, so size 5 is the full-range symbol of one layer and
// not a compact one of five.
constexpr int kLargestSize = 36;

std::optional<TQResult> scanAztec(const GrayImage& picture)
{
    return scan(picture, kCodeMaskAztec);
}

/** About half of what the size holds. */
std::string fillingFor(int size)
{
    // Size 5 has one layer and gets 8 letters, and size 36 has 32 layers and gets 1248. The
    // remainder of i * i by 23 keeps the letters between A and W without a run of equal ones.
    const int layers = size > kLargestCompact ? size - kLargestCompact : size;
    std::string data;
    for (int i = 0; i < layers * (layers + 7); ++i)
        data += static_cast<char>('A' + i * i % 23);
    return data;
}

TEST(Aztec, ReadsEverySize)
{
    constexpr float kModuleSizes[] = {2, 3, 4.4f};
    for (int size = 1; size <= kLargestSize; ++size) {
        // Module sizes repeat every three sizes and turns every four, so the 36 sizes go through
        // all twelve pairs three times.
        const RenderOptions options{.option2 = size, .moduleSize = kModuleSizes[size % 3], .quarterTurns = size % 4};
        EXPECT_THAT(scanAztec(render(BARCODE_AZTEC, fillingFor(size), options)), IsRead(fillingFor(size), kTypeAztec))
            << size;
    }
}

TEST(Aztec, ReadsTiltedMirroredAndInvertedSymbolsInBothModes)
{
    for (int i = 0; i < 28; ++i) {
        // Seven sizes, 2 to 8, against a cycle of four for mirroring and inversion: 28 rounds meet
        // each combination once. The tilt grows from 0 to 351 on the way.
        const int size = 2 + i % 7;
        const RenderOptions options{.option2 = size,
                                    .moduleSize = 5,
                                    .mirrored = i % 2 == 1,
                                    .tilt = 13 * static_cast<float>(i),
                                    .inverted = i % 4 >= 2,
                                    .blur = 0.8f,
                                    .noise = 5};
        const GrayImage picture = render(BARCODE_AZTEC, fillingFor(size), options);
        resetEngine();
        EXPECT_THAT(scanAztec(picture), IsRead(fillingFor(size))) << i;
        EXPECT_THAT(bytesOf(scanAll(picture, kCodeMaskAztec)), UnorderedElementsAre(fillingFor(size))) << i;
    }
}

TEST(Aztec, FindsTheBullseyeWhateverSurroundsIt)
{
    EXPECT_THAT(scanAztec(render(BARCODE_AZTEC, "PRVKAGM", {.option2 = 3})), IsRead("PRVKAGM"));
    for (const bool inverted : {false, true}) {
        // Leaves only two modules of margin around the symbol.
        const RenderOptions noQuietZone{.option2 = 1, .margin = 2, .inverted = inverted};
        EXPECT_THAT(scanAztec(render(BARCODE_AZTEC, "TIGHT", noQuietZone)), IsRead("TIGHT")) << inverted;
    }

    // Towards its middle, a checkerboard has many more changes of colour than any bull's-eye.
    BitMatrix checkerboard(60, 60);
    for (int y = 0; y < checkerboard.height(); ++y) {
        for (int x = y % 2; x < checkerboard.width(); x += 2)
            checkerboard.set(x, y);
    }
    EXPECT_THAT(scanAztec(sideBySide(draw(checkerboard), render(BARCODE_AZTEC, "BESIDE"))), IsRead("BESIDE"));
}

TEST(Aztec, FollowsTheReferenceGridOfABentSymbol)
{
    constexpr int kSize = 18;
    const GrayImage flat = render(BARCODE_AZTEC, fillingFor(kSize), {.option2 = kSize, .moduleSize = 6});
    const TQPointF center = toPointF({flat.width(), flat.height()}) / 2;
    GrayImage bent(flat.width(), flat.height());
    for (int y = 0; y < bent.height(); ++y) {
        for (int x = 0; x < bent.width(); ++x) {
            // Around a bottle: the edges move inwards by two modules.
            const float across = (static_cast<float>(x) - center.x) / center.x;
            // The cube leaves the middle almost in place: halfway to the edge the shift is 24 / 8
            // = 3 pixels, half a module. A single straight mapping cannot follow that, but the
            // reference grid can.
            const TQPointF shift{24 * across * across * across, 0};
            bent(x, y) = static_cast<std::uint8_t>(G_getPixel_f(flat, toPointF({x, y}) + shift));
        }
    }
    EXPECT_THAT(scanAztec(bent), IsRead(fillingFor(kSize)));
}

TEST(Aztec, ReadsEveryByteAndEveryMode)
{
    // Covers each byte value once, including zero, so the length has to come from the string and
    // not from a terminator.
    std::string allBytes(256, '\0');
    std::iota(allBytes.begin(), allBytes.end(), '\0');
    // The second text has the pairs that Aztec packs into one code, such as a comma and a space or
    // CR and LF, and switches often between kinds of characters. The third is one long run of
    // digits.
    for (const std::string& data :
         {allBytes, std::string("Aztec, 12.5: a\r\nb. C1D2 {x}!?#$%&"), std::string(3000, '7')})
        EXPECT_THAT(scanAztec(render(BARCODE_AZTEC, data)), IsRead(data));
}

TEST(Aztec, DropsALeadingFnc1AndEcis)
{
    // The FNC1 at the start leaves no trace, and the one after AB becomes the separator \035. An
    // octal escape ends after three digits, so 217 is text: the identifier 21 and its value 7.
    EXPECT_THAT(scanAztec(render(BARCODE_AZTEC, "[10]AB[21]7", {.gs1 = true})), IsRead("10AB\035217", Gs1::No));
    // These numbers have one, two, three and six digits, and none may leave a trace in the text.
    for (const int eci : {3, 26, 899, 123456}) {
        const RenderOptions options{.configure = [eci](zint_symbol& symbol) { symbol.eci = eci; }};
        EXPECT_THAT(scanAztec(render(BARCODE_AZTEC, "after", options)), IsRead("after")) << eci;
    }
}

TEST(Aztec, CorrectsTheModeMessageWithinItsLimitOnly)
{
    // Compact symbols have their mode message 5 modules from the centre and can lose 2 of its
    // words. Full-range ones have it 7 modules out and can lose 3.
    for (const auto& [size, radius, correctable] : {std::array{2, 5, 2}, {6, 7, 3}}) {
        BitMatrix modules = encodeModules(BARCODE_AZTEC, "MODE", {.option2 = size});
        PointI flipped{1, -radius};
        // Each round turns the position by a quarter, from (1, -5) to (5, 1) and on to (-1, 5).
        // Every flip thus hits another side and another word, and earlier flips stay.
        for (int errors = 1; errors <= correctable + 1; ++errors, flipped = {-flipped.y, flipped.x}) {
            modules.flip(modules.width() / 2 + flipped.x, modules.height() / 2 + flipped.y);
            EXPECT_THAT(scanAztec(draw(modules)), errors <= correctable ? IsRead("MODE") : IsNotRead()) << size;
        }
    }
}

TEST(Aztec, OutlinesTheSymbolInsideTheScanningRectangle)
{
    // Leaves the right half of the page, so the left symbol must not be read.
    TQB_setScanningRect(kCodeMaskAztec, 50, 5, 50, 95);
    for (const int size : {3, 12}) {
        const GrayImage symbol = render(BARCODE_AZTEC, "RIGHT", {.option2 = size, .moduleSize = 8, .quarterTurns = 1});
        const GrayImage page = sideBySide(render(BARCODE_AZTEC, "LEFT", {.option2 = size, .moduleSize = 8}), symbol);
        RectI expected = inkBounds(symbol);
        // The symbol is the right-hand part of the page, so its bounds move by the width of what
        // stands before it.
        expected.left += page.width() - symbol.width();

        const auto read = scanAztec(page);
        ASSERT_THAT(read, IsRead("RIGHT"));
        EXPECT_THAT(read, IsOutlinedAt(expected, 2));
        EXPECT_EQ(read->modulesCountX, expected.width / 8);
        EXPECT_NEAR(read->moduleSizeY, 8, 0.1);
    }
}

TEST(Aztec, OutlinesAFullRangeSymbolOnItsEdgeWhereThePictureEndsThere)
{
    // At large modules, the map that reads the symbol may be off by a tenth of a module at its edge, which is pixels.
    for (const int size : {9, 14}) {
        for (const int turns : {0, 1, 2, 3}) {
            // Without a margin the symbol fills the picture, so the picture's own bounds are the
            // expected outline. A tenth of a module is 1.6 pixels here, more than the single pixel
            // allowed.
            const GrayImage picture = render(BARCODE_AZTEC, fillingFor(size),
                                             {.option2 = size, .moduleSize = 16, .margin = 0, .quarterTurns = turns});
            const auto read = scanAztec(picture);
            ASSERT_THAT(read, IsRead(fillingFor(size))) << size << ", " << turns << " quarter turns";
            EXPECT_THAT(read, IsOutlinedAt({0, 0, picture.width(), picture.height()}, 1))
                << size << ", " << turns << " quarter turns";
        }
    }
}

TEST(Aztec, ChoosesAmongSeveralSymbols)
{
    const auto symbol = [](const char* data, int size) { return render(BARCODE_AZTEC, data, {.option2 = size}); };
    const GrayImage page = sideBySide(sideBySide(symbol("LEFT", 6), symbol("MIDDLE", 3)), symbol("RIGHT", 3));

    // Lies over the right-hand symbol, which is then preferred to the other two.
    TQB_setTargetRect(80, 40, 5, 20);
    EXPECT_THAT(scanAztec(page), IsRead("RIGHT"));

    resetEngine();
    EXPECT_THAT(bytesOf(scanAll(page, kCodeMaskAztec)), UnorderedElementsAre("LEFT", "MIDDLE", "RIGHT"));

    // Drops the target rectangle, so that the flag alone decides in favour of the middle.
    resetEngine();
    TQB_setFlags(kCodeMaskNone, kGlobalFlagCentric);
    EXPECT_THAT(scanAztec(page), IsRead("MIDDLE"));
}

TEST(Aztec, TriesMoreThresholdsWithMoreEffort)
{
    // The black speck keeps the white balance from darkening the pale ink.
    GrayImage picture = render(BARCODE_AZTEC, "PALE");
    // Raises the black ink to 140 and leaves lighter pixels alone. The speck has to be set
    // afterwards, or it would be raised as well.
    for (std::uint8_t& pixel : picture.pixels())
        pixel = std::max<std::uint8_t>(pixel, 140);
    picture(5, 5) = kBlack;

    TQB_setFlags(kCodeMaskNone, kGlobalFlagNoEqualization);
    EXPECT_THAT(scanAztec(picture), IsNotRead());
    // The picture and the flag stay the same, so the higher level alone makes the difference.
    TQB_setLevel(3);
    EXPECT_THAT(scanAztec(picture), IsRead("PALE"));
}

} // namespace
} // namespace skaldo::test
