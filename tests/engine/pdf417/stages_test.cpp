/*
 * Exercises the PDF417 reading stages on small inputs built by hand: lines of bars and spaces,
 * segments, indicator votes and code matrices. Line turns strings of digits into the Elements that
 * the pattern checks and candidate finders take, and settled() turns wanted dimensions back into
 * the indicator values that would announce them. The last test joins stages instead: it samples a
 * rendered picture through a layout, corrects the matrix and decodes the text. Each test builds
 * its own inputs.
 */
#include "engine/pdf417/candidates.h"
#include "engine/pdf417/grid_reader.h"
#include "engine/pdf417/message.h"
#include "engine/pdf417/row_address.h"
#include "support/engine/render.h"

#include <gmock/gmock.h>

namespace skaldo::pdf417 {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::Field;
using testing::Optional;

// Widths alternate between bar and space, bar first. The start and the codeword add up to 17
// modules each, the stop to 18 with its final bar. kZero belongs to cluster 0: its bars are 3, 1,
// 1 and 3 wide, and 3 - 1 + 1 - 3 is 0.
constexpr std::string_view kStart = "81111113";
constexpr std::string_view kStop = "711311121";
constexpr std::string_view kZero = "31111136";

/** A line along the x axis that begins with a space. A digit is a width in modules of two pixels. */
class Line {
public:
    Line(std::initializer_list<std::string_view> parts)
    {
        // A module adds 20 to a width but 2 to an edge, so widths are in tenths of a pixel. edges_
        // starts with 0 and stays one entry longer than widths_: element i runs from edges_[i] to
        // edges_[i + 1], and an odd i is a bar.
        for (const std::string_view part : parts) {
            for (const char digit : part) {
                widths_.push_back(20 * (digit - '0'));
                edges_.push_back(edges_.back() + static_cast<float>(2 * (digit - '0')));
            }
        }
    }

    operator Elements() const { return {widths_, edges_, true, {0, 0}, {1, 0}}; }

private:
    std::vector<std::uint16_t> widths_;
    std::vector<float> edges_{0};
};

auto HasScore(float score)
{
    return Field(&PDFCandidate::score, testing::FloatEq(score));
}

TEST(Pdf417Patterns, AreFoundOnlyWhereABarBeginsAndAllElementsLieOnTheLine)
{
    // Element 0 is the space, 1 to 8 the start, 9 to 16 the codeword and 17 to 23 the stop without
    // its last space and bar: 24 elements in all.
    const Line line{"9", kStart, kZero, "7113111"};
    for (int i = -20; i < 40; ++i) {
        EXPECT_EQ(PDF_checkStart(line, i, tolleranceCheckStart).has_value(), i == 1) << i;
        EXPECT_EQ(PDF_checkStop(line, i, tolleranceCheckStart).has_value(), i == 17) << i;
        // Eight elements from index 17 on would pass the end. Odd indices up to 16 are left open,
        // except 9 below, because a window across two patterns may happen to form a codeword.
        if (i < 1 || i > 16 || i % 2 == 0) {
            EXPECT_FALSE(PDF_getSymbol(line, i)) << i;
        }
    }
    EXPECT_EQ(PDF_getSymbol(line, 9)->value, 0);
    // The seven stop elements cover only 15 modules and end at 116, yet the extent has to reach
    // the nominal 17 modules, at 120.
    EXPECT_EQ(PDF_checkStop(line, 17, tolleranceCheckStart)->extent.end.x, 2 * (9 + 3 * 17));
    // The widths fit a start here, but index 2 is a space, so the colours are inverted.
    EXPECT_FALSE(PDF_checkStart(Line{"99", kStart, "9"}, 2, tolleranceCheckStart));
}

TEST(Pdf417Patterns, RowAddressesNeedTheirQuietZone)
{
    const auto clear = [](int number) {
        return Optional(AllOf(Field(&RowAddress::rapNumber, number), Field(&RowAddress::narrowQuietZone, false)));
    };
    const auto narrow = [](int number, bool codewordSeen) {
        return Optional(AllOf(Field(&RowAddress::rapNumber, number), Field(&RowAddress::narrowQuietZone, true),
                              Field(&RowAddress::codewordSeen, codewordSeen)));
    };
    EXPECT_THAT(MPDF_checkStart(Side::Left, Line{"3", "221311"}, 1), clear(0));
    EXPECT_THAT(MPDF_checkStart(Side::Right, Line{"1", "212311", "13"}, 1), clear(51));
    // The line ends right after the closing bar, so there is no space to measure as a quiet zone.
    EXPECT_FALSE(MPDF_checkStart(Side::Right, Line{"1", "212311", "1"}, 1));

    // The standard asks for a module, which data and print nearby leave as often: the codeword beside the pattern
    // confirms it, where the line shows it. On the left, its cluster follows from the address: 0, then 3.
    EXPECT_THAT(MPDF_checkStart(Side::Left, Line{"2", "221311"}, 1), narrow(0, false));
    EXPECT_THAT(MPDF_checkStart(Side::Right, Line{"1", "212311", "12"}, 1), narrow(51, false));
    EXPECT_THAT(MPDF_checkStart(Side::Left, Line{"1", "221311", kZero}, 1), narrow(0, true));
    EXPECT_THAT(MPDF_checkStart(Side::Right, Line{"1", kZero, "212311", "11"}, 9), narrow(51, true));
    // 311311 is the address after 221311 and calls for cluster 3. The cluster 0 codeword beside it
    // contradicts that, so the narrow space is not excused.
    EXPECT_FALSE(MPDF_checkStart(Side::Left, Line{"1", "311311", kZero}, 1));
}

TEST(Pdf417Candidates, MergeWhenCloseAndDisplaceTheWeakestWhenFull)
{
    const auto at = [](float y) { return Segment{{0, y}, {50, y}}; };
    CandidateList list;
    // Four segments of weight 1 leave scores of 2 and 1, so merging does not always add the full
    // weight.
    for (const float y : {12.0f, 0.0f, 0.5f, -5.0f})
        list.PDF_addStartStopCandidate(at(y), 1);
    EXPECT_THAT(list.PDF_SortStartStopCandidates(), ElementsAre(HasScore(2), HasScore(1)));

    for (std::size_t i = 0; i < CandidateList::kCapacity; ++i)
        list.PDF_addStartStopCandidate(at(100 + 20 * static_cast<float>(i)), 0.5f);
    list.PDF_addStartStopCandidate(at(-100), 0.6f);
    list.PDF_addStartStopCandidate(at(-200), 0.4f);
    const auto sorted = list.PDF_SortStartStopCandidates(2 * CandidateList::kCapacity);
    ASSERT_EQ(sorted.size(), CandidateList::kCapacity);
    EXPECT_THAT(sorted[2], HasScore(0.6f));
    EXPECT_THAT(sorted.back(), HasScore(0.5f));
}

TEST(Pdf417Candidates, WeighMoreBesideAnIndicatorOrInAPair)
{
    // The eight single modules add up to 8 instead of 17, so they are no codeword: the start has
    // an indicator beside it and the stop has none.
    const Line line{"9", kStart, kZero, "11111111", kStop, "9"};

    StartStopFinder finder;
    finder.PDF_findStartStops(line);
    EXPECT_THAT(finder.candidates().left.PDF_SortStartStopCandidates(), ElementsAre(HasScore(3)));
    EXPECT_THAT(finder.candidates().right.PDF_SortStartStopCandidates(), ElementsAre(HasScore(1)));

    Candidates paired;
    PDF_findCandidate(line, paired);
    EXPECT_THAT(paired.left.PDF_SortStartStopCandidates(), ElementsAre(HasScore(2)));
    EXPECT_THAT(paired.right.PDF_SortStartStopCandidates(), ElementsAre(HasScore(3 + 1))); // paired, and the last one
}

// Encodes the dimensions as the first row group's indicators do. For 58 rows, 16 columns and level
// 8, the last row is 57, so the left side gives 57 / 3 = 19 and 3 * 8 + 57 % 3 = 24, and the right
// side gives 15.
std::optional<Dimensions> settled(Dimensions claimed, int readings)
{
    const int lastRow = claimed.rows - 1;
    DimensionVotes votes;
    for (int i = 0; i < readings; ++i) {
        votes.PDF_getInfoFromIndicator({Side::Left, {lastRow / 3, 0}});
        votes.PDF_getInfoFromIndicator({Side::Left, {3 * claimed.ecLevel + lastRow % 3, 1}});
        votes.PDF_getInfoFromIndicator({Side::Right, {claimed.columns - 1, 0}});
    }
    return votes.settle();
}

TEST(Pdf417Indicators, SettleOnlyOnRepeatedAndPossibleDimensions)
{
    // 58 rows of 16 make 928 cells, the most a symbol may have. The refusals below are, in order:
    // a single reading, a level above 8, 930 cells, and fewer than three rows.
    EXPECT_EQ(settled({58, 16, 8}, 2), (Dimensions{58, 16, 8}));
    EXPECT_FALSE(settled({58, 16, 8}, 1));
    EXPECT_FALSE(settled({58, 16, 9}, 2));
    EXPECT_FALSE(settled({31, 30, 2}, 2));
    EXPECT_FALSE(settled({2, 5, 0}, 2));
}

TEST(Pdf417Correction, KeepsCheckWordsInReserve)
{
    // All zeros are a valid block, so it is the refusal of too many erasures that keeps an unread matrix out.
    const auto corrects = [](int checkCount, int errors, int erasures) {
        CodeMatrix matrix(10, 3);
        // The first cells are never offered and so count as erasures. The errors follow them,
        // nonzero where zero is right.
        for (int i = erasures; i < matrix.size(); ++i)
            matrix.offer(i / 3, i % 3, i < erasures + errors ? 100 + i : 0, 1);
        return matrix.PDF_errorCorrect(checkCount) == std::vector<int>(30 - checkCount);
    };
    // An error costs two check words and an erasure one. Four erasures and an error use 6 of 8 and
    // pass; five use 7 and are refused although the arithmetic would still allow it.
    EXPECT_TRUE(corrects(8, 1, 4));
    EXPECT_FALSE(corrects(8, 1, 5));
    EXPECT_FALSE(corrects(8, 0, 8));
    EXPECT_FALSE(corrects(2, 1, 0));
}

TEST(Pdf417Grid, ReadsEveryCellAlthoughTheLayoutIsOff)
{
    // The layout counts x in modules from the left indicator and y in rows whose centres are whole
    // numbers, hence -17 and -0.5. Nine patterns of 17 modules are the start, two indicators, five
    // columns and the stop without its final bar.
    const Dimensions dimensions{12, 5, 1};
    const GrayImage picture = test::render(
        BARCODE_PDF417, "read from the grid",
        {.option1 = dimensions.ecLevel, .option2 = dimensions.columns, .option3 = dimensions.rows, .blur = 1.5f});
    // Modules of four pixels and rows of twelve, but the right side is put a module and a third of a row off.
    const Layout layout{dimensions, quadrilateralToQuadrilateral(cornersOf({-17, -0.5f, 17 * 9, 12}),
                                                                 {{{60, 60}, {676, 64}, {676, 208}, {60, 204}}})};
    for (int level = 0; level < 5; ++level) {
        const auto data = PDF_scanCodewordsByMatrix(picture, layout, level).PDF_errorCorrect(dimensions.checkCount());
        // A failed correction becomes an empty list, so it shows as a text mismatch with its
        // level.
        EXPECT_EQ(PDF_decode(data.value_or(std::vector<int>{})), "read from the grid") << "level " << level;
    }
}

} // namespace
} // namespace skaldo::pdf417
