/*
 * Runs the search for finder patterns over rendered symbols and checks the candidates it lists,
 * then checks how candidates are grouped into triplets. candidatesIn wraps a picture and settings
 * in a context, runs the pass and hands back the list the pass left there. The tests of which
 * triplets are accepted build their finders by hand with finderAt, so that position, size and
 * polarity can be varied singly.
 */
#include "engine/finder/pre_pass.h"

#include "engine/finder/finder_search.h"
#include "engine/finder/triplets.h"
#include "support/engine/render.h"

#include <gmock/gmock.h>

namespace skaldo::test {
namespace {

using enum TQFinderKind;
using testing::IsEmpty;
using testing::SizeIs;
using testing::UnorderedElementsAre;

std::vector<TQFinderCandidate> candidatesIn(GrayImage picture, EngineSettings settings = {})
{
    settings.g_activeCodes = kCodeMaskAll;
    settings.g_enableMulti = true;
    TQDECCtx ctx(settings, std::move(picture));
    runFinderPrePass(ctx);
    return ctx.finderCandidates;
}

TQFinderCandidate finderAt(float x, float y, float moduleSize = 4, bool darkCenter = true)
{
    return {.center = {x, y}, .darkCenter = darkCenter, .moduleSize = moduleSize};
}

TEST(FinderPrePass, FindsEachQRFinderOnceInEitherPolarityNearestToTheTargetFirst)
{
    // The finders of a version 1 symbol lie 3.5 and 17.5 modules from its corner.
    const TQPointF expected[] = {{182.5f, 84.5f}, {84.5f, 84.5f}, {84.5f, 182.5f}};
    for (const bool inverted : {false, true}) {
        // At 7 pixels a module and with the symbol's corner at 60, 3.5 modules lead to 84.5 and
        // 17.5 to 182.5. The target in the upper right puts that corner's finder first, then the
        // upper left and last the lower left, the farthest.
        const auto found = candidatesIn(render(BARCODE_QRCODE, "A", {.moduleSize = 7, .inverted = inverted}),
                                        {.g_effortLevel = 4, .gp_targetRect = TQRectF{80, 0, 20, 20}});
        ASSERT_THAT(found, SizeIs(3));
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].kind, QRFinder);
            EXPECT_EQ(found[i].darkCenter, !inverted);
            EXPECT_LE(distanceF(found[i].center, expected[i]), 0.5f);
            EXPECT_NEAR(found[i].moduleSize, 7.5, 0.5);
        }
    }
}

TEST(FinderPrePass, SearchesOnlyTheScanningRectangle)
{
    EngineSettings settings;
    settings.scanningRects[slotOf(kCodeMaskQR)] = TQRectF{50, 0, 50, 100};
    EXPECT_THAT(candidatesIn(render(BARCODE_QRCODE, "A"), settings), SizeIs(1));
}

TEST(FinderPrePass, FindsTheCornersOfSquareBullseyes)
{
    constexpr int kFullRange = 6; // the encoder's number for a size
    const struct {
        int size;
        TQFinderKind kind;
        float modulesToSide;
    } cases[] = {{3, CompactBullseye, 3.5f}, {kFullRange, SquareBullseye, 5.5f}};

    for (const auto& [size, kind, modulesToSide] : cases) {
        // The data decides the mode message, and so whether a compact bull's-eye seems to have nine rings.
        for (const char* data : {"A", "AZTEC", "PRVKAGM", "0123456789ABCDEF", "A longer message"}) {
            GrayImage picture = render(BARCODE_AZTEC, data, {.option2 = size, .moduleSize = 6});
            // Must be taken before the picture is moved into the search.
            const TQPointF middle = toPointF({picture.width(), picture.height()}) / 2;
            const auto found = candidatesIn(std::move(picture));
            ASSERT_THAT(found, SizeIs(1)) << data;
            EXPECT_EQ(found[0].kind, kind);
            for (const TQPointF corner : found[0].corners) {
                // The absolute values leave the order of the corners open. They lie 6 * 3.5 = 21
                // pixels from the middle on both axes for the compact size and 33 for the other.
                EXPECT_NEAR(std::abs(corner.x - middle.x), 6 * modulesToSide, 2);
                EXPECT_NEAR(std::abs(corner.y - middle.y), 6 * modulesToSide, 2);
            }
        }
    }
}

TEST(FinderPrePass, TellsARoundBullseye)
{
    const auto found = candidatesIn(render(BARCODE_MAXICODE, "ROUND", {.moduleSize = 8}));
    ASSERT_THAT(found, SizeIs(1));
    EXPECT_EQ(found[0].kind, RoundBullseye);
}

TEST(FinderPrePass, StopsAtItsLimitsOnAPageFullOfFinders)
{
    const GrayImage symbol = render(BARCODE_QRCODE, "A", {.moduleSize = 2, .margin = 12});
    GrayImage page(13 * symbol.width(), 13 * symbol.height(), kWhite);
    for (int i = 0; i < 13 * 13; ++i)
        paste(page, symbol, {i % 13 * symbol.width(), i / 13 * symbol.height()});

    const auto found = candidatesIn(std::move(page));
    EXPECT_THAT(found, SizeIs(kMaxFinderCandidates));
    EXPECT_THAT(TQB_findPossibleTripplets(found), SizeIs(398));
}

TEST(FinderPrePass, FindsFindersBelowATextureThatLooksLikeThem)
{
    constexpr std::string_view kPlaid = "10111010";
    GrayImage texture(1200, 600);
    // Along any row the cells of 2 pixels have runs of 1, 1, 3, 1 and 1 in one colour or the
    // other, as a line through a finder has.
    for (int y = 0; y < texture.height(); ++y) {
        for (int x = 0; x < texture.width(); ++x)
            texture(x, y) = kPlaid[x / 2 % 8] == kPlaid[y / 2 % 8] ? kWhite : kBlack;
    }
    const auto found = candidatesIn(oneAboveTheOther(texture, render(BARCODE_QRCODE, "A")));
    // Only what lies below the 600 rows of texture counts, however many candidates the texture
    // itself yields.
    EXPECT_EQ(std::ranges::count_if(found, [](const auto& finder) { return finder.center.y > 620; }), 3);
}

TEST(FinderTriplets, ListsACornerWithItsNeighboursInBothOrders)
{
    // The numbers in a triplet are indices into this list, the corner's first. The finder at (340,
    // 900) belongs to none.
    const std::vector finders{finderAt(300, 100), finderAt(100, 100), finderAt(100, 300), finderAt(340, 900)};
    EXPECT_THAT(TQB_findPossibleTripplets(finders),
                UnorderedElementsAre(FinderTriplet{1, 0, 2}, FinderTriplet{1, 2, 0}));
}

TEST(FinderTriplets, RefusesWhatCannotBeOneSymbol)
{
    const std::pair<const char*, std::vector<TQFinderCandidate>> cases[] = {
        {"unequal sides", {finderAt(100, 390)}},
        {"flat angle", {finderAt(-80, 190)}},
        {"other size", {finderAt(100, 300, 6)}},
        {"other polarity", {finderAt(100, 300, 4, false)}},
        {"finder inside", {finderAt(100, 300), finderAt(250, 250, 1)}},
        {"finder beside", {finderAt(100, 300), finderAt(200, 90, 2)}},
    };
    // Copied by value, as the two finders that complete the case are added to it. With a like
    // finder at (100, 300) and nothing else they would form the corner accepted in the test above.
    for (auto [name, finders] : cases) {
        // The sides are judged from (100, 100), 200 pixels long. The finder at (-80, 190) is 201
        // away, which fits, but at an angle of about 153 degrees.
        finders.insert(finders.end(), {finderAt(100, 100), finderAt(300, 100)});
        EXPECT_THAT(TQB_findPossibleTripplets(finders), IsEmpty()) << name;
    }
}

} // namespace
} // namespace skaldo::test
