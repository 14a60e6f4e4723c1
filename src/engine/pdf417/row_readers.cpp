/*
 * Reads the codewords that one line crosses in a row of a symbol whose layout is already known.
 * For each column the layout foretells a place, the elements around it are tried as codewords, and
 * the cheapest one is offered to the matrix with the inverse of its cost as its weight. The three
 * scans differ in how they foretell the place and in which clusters they accept: a full symbol is
 * followed from codeword to codeword, a compact one by a running shift, and a MicroPDF417 row by
 * the transform alone.
 */
#include "engine/pdf417/row_readers.h"

#include "engine/oned/widths.h"
#include "engine/pdf417/symbol_characters.h"

#include <algorithm>
#include <limits>

namespace skaldo::pdf417 {
namespace {

constexpr float kMaxCost = 3.5f;
constexpr float kMaxCompactCost = 3;
// Above any limit, so a codeword with this cost is never taken, not even as the first.
constexpr float kUnfit = std::numeric_limits<float>::infinity();
/** Below this score, a codeword shows better than the layout where the next ones lie. */
constexpr float kGuidingScore = 2;
constexpr float kStrayPenalty = 1.5f;
/** Of the bar that follows the data, in modules. */
constexpr Limits kClosingBar{0.6f, 1.7f};

/** Elements before and after the one that begins nearest to a column. */
struct Window {
    int before;
    int after;
};

/** How a codeword differs from what its column leads one to expect. */
struct Misfit {
    /** In column widths. */
    float displacement;
    /** At least 1. */
    float widthRatio;
};

struct Reading {
    Codeword codeword;
    int index;
    float cost;
};

int nearestElement(const Elements& elements, TQPointF point)
{
    // The edges lie in order on a straight line, so their distances fall and then rise.
    const auto squaredDistance = [&](int i) { return dot(elements.edge(i) - point, elements.edge(i) - point); };
    // Halves the range until one element is left. A line of fewer than three elements gives 1
    // without a look at its edges, so the result need not lie on the line.
    int low = 1;
    for (int high = elements.size() - 2; low < high;) {
        const int middle = (low + high) / 2;
        if (squaredDistance(middle + 1) > squaredDistance(middle))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

/** The cost function takes a Codeword and its Misfit. */
template <typename CostFunction>
std::optional<Reading> cheapestCodeword(const Elements& elements, const Segment& column, Window window, float maxCost,
                                        CostFunction&& costOf)
{
    const int nearest = nearestElement(elements, column.start);
    const float columnWidth = column.length();
    std::optional<Reading> best;
    // The window may reach past the line or start at a space; PDF_getSymbol finds nothing there.
    for (int i = nearest - window.before; i <= nearest + window.after; ++i) {
        const auto codeword = PDF_getSymbol(elements, i);
        if (!codeword)
            continue;
        const Misfit misfit{distanceF(elements.edge(i), column.start) / columnWidth,
                            spread(elements.toPixels(static_cast<float>(codeword->width)), columnWidth)};
        const float cost = costOf(*codeword, misfit);
        // The first reading has to keep within the limit, and later ones have to be strictly
        // cheaper, so the earlier of two equals stays.
        if (best ? cost < best->cost : cost <= maxCost)
            best = Reading{*codeword, i, cost};
    }
    return best;
}

/** Where the layout is exact, the width counts for much. */
float exactCost(const Codeword& codeword, const Misfit& misfit)
{
    const float squared = misfit.widthRatio * misfit.widthRatio;
    // A perfect codeword in its place costs 1. A width ratio of 1.2 alone makes that about 2.07,
    // and 1.4 about 3.84, which is over kMaxCost; being a whole column off merely doubles it.
    return (misfit.displacement + 1) * squared * squared * codeword.score;
}

std::optional<Reading> readInCluster(const Elements& elements, const Segment& column, Window window, int cluster)
{
    return cheapestCodeword(elements, column, window, kMaxCost, [=](const Codeword& codeword, const Misfit& misfit) {
        return codeword.cluster == cluster ? exactCost(codeword, misfit) : kUnfit;
    });
}

std::optional<Reading> readOwnIndicator(const Elements& elements, const Segment& column, int row,
                                        const Dimensions& dimensions)
{
    // The window is wider than for data, as the indicator has to name this very row and agree with
    // the dimensions, which a data codeword need not do.
    return cheapestCodeword(elements, column, {3, 4}, kMaxCost, [&](const Codeword& codeword, const Misfit& misfit) {
        const RowIndicator indicator{Side::Left, codeword};
        return indicator.row() == row && indicator.agreesWith(dimensions) ? exactCost(codeword, misfit) : kUnfit;
    });
}

/** Of this row and its two neighbours, the one that uses the codeword's cluster. */
int rowOf(const Codeword& codeword, int near)
{
    // Near row 4, which uses cluster 1, the clusters 0, 1 and 2 give rows 3, 4 and 5. Near row 0,
    // cluster 2 gives -1, and near the last row the result may be one past it, so callers check
    // the range before they use it as a row of the matrix.
    return near + (codeword.cluster - near % kClusterCount + kClusterCount + 1) % kClusterCount - 1;
}

bool isFollowedByNarrowBar(const Elements& elements, const Reading& reading)
{
    const int next = reading.index + kCodewordElements;
    // Both sides are scaled by 17 to avoid a division: beside a codeword 170 units wide, a bar of
    // 12 measures 1.2 modules and is admitted, while one of 20 measures 2 and is not.
    return next < elements.size() && kClosingBar.admit(static_cast<float>(elements[next] * kCodewordModules),
                                                       static_cast<float>(reading.codeword.width));
}

} // namespace

void PDF_scanCodewords(const Elements& elements, int row, const Layout& layout, CodeMatrix& matrix)
{
    const auto y = static_cast<float>(row);
    Segment place = layout.line(kIndicatorColumn, 0, y);
    for (int column = kIndicatorColumn; column < layout.columns; ++column) {
        const auto reading = column == kIndicatorColumn ? readOwnIndicator(elements, place, row, layout)
                                                        : readInCluster(elements, place, {1, 2}, row % kClusterCount);
        // Set before a failed reading is skipped, so that the next column is still looked for. It
        // starts where this place ended and ends where the layout says.
        place = {place.end, layout.pointAt(column + 2, y)};
        if (!reading)
            continue;

        // The indicator only guides the search; it is no data and is not offered.
        if (column != kIndicatorColumn)
            matrix.offer(row, column, reading->codeword.value, 1 / reading->cost);
        const int next = reading->index + kCodewordElements;
        // The next eight elements are taken as the next column's place, whether or not they form a
        // codeword. If that column then fails, the one after it still starts from their end.
        if (reading->codeword.score < kGuidingScore && liesOnLine(elements, next, kCodewordElements))
            place = {elements.edge(next), elements.edge(next + kCodewordElements)};
    }
}

DataEnds PDF_scanCodewordsCompact(const Elements& elements, int row, const Layout& layout, CompactSearch search,
                                  CodeMatrix& matrix)
{
    const auto costOf = [&](const Codeword& codeword, const Misfit& misfit) {
        const float stray = rowOf(codeword, row) == row ? 1 : kStrayPenalty;
        // Width counts for less here than in exactCost, and place for more. With a cost factor of
        // 1, a perfect codeword of this row may lie a whole column off before it passes
        // kMaxCompactCost, and one of a neighbouring row only half a column.
        return (2 * misfit.displacement + 1) * misfit.widthRatio * stray * codeword.score * search.costFactor;
    };

    DataEnds ends;
    TQPointF shift;
    for (int column = 0; column < layout.columns; ++column) {
        const Segment planned = layout.line(column, column + 1, static_cast<float>(row));
        const Segment place{planned.start + shift, planned.end + shift};
        // The window would begin before the first element of the line.
        if (nearestElement(elements, place.start) < search.reach)
            continue;
        const auto reading = cheapestCodeword(elements, place, {search.reach, search.reach}, kMaxCompactCost, costOf);
        if (!reading)
            continue;

        const int itsRow = rowOf(reading->codeword, row);
        if (itsRow >= 0 && itsRow < layout.rows)
            matrix.offer(itsRow, column, reading->codeword.value, 1 / reading->cost);
        // Measured from the plan and not from the shifted place, so it replaces the last shift
        // instead of adding to it. Columns without a reading keep the shift, and a codeword
        // outside the symbol's rows still sets it.
        shift = elements.edge(reading->index) - planned.start;
        // The data begins here only if a codeword of any cluster ends right where this one starts.
        if (column == 0 && PDF_getSymbol(elements, reading->index - kCodewordElements))
            ends.left = RowPoint{itsRow, elements.edge(reading->index)};
        // In a symbol of one column, the same codeword can give both ends.
        if (column == layout.columns - 1 && isFollowedByNarrowBar(elements, *reading))
            ends.right = RowPoint{itsRow, elements.edge(reading->index + kCodewordElements)};
    }
    return ends;
}

void MPDF_scanCodewords(const Elements& elements, int row, const TQPerspectiveTransform& pdfTransform,
                        const MicroVersion& version, CodeMatrix& matrix)
{
    // The cluster follows from the row address and moves on by one with each row: from a first
    // address of 7, the rows use 1, 2, 0 and so on.
    const int cluster = (version.firstAddress(Side::Left) + row) % kClusterCount;
    for (int column = 0; column < version.columns; ++column) {
        const int x = version.columnStart(column);
        const Segment place{pdfTransform(toPointF({x, row})), pdfTransform(toPointF({x + kCodewordModules, row}))};
        // Bars and spaces alternate, so the first column has two bars to try and the others one.
        // Each place comes from the transform alone, so a missed column does not move the next.
        if (const auto reading = readInCluster(elements, place, column == 0 ? Window{1, 2} : Window{0, 1}, cluster))
            matrix.offer(row, column, reading->codeword.value, 1 / reading->cost);
    }
}

} // namespace skaldo::pdf417
