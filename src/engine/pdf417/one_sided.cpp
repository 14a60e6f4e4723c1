#include "engine/pdf417/one_sided.h"

#include "engine/pdf417/result.h"
#include "engine/pdf417/row_readers.h"
#include "engine/pdf417/survey.h"

#include <algorithm>

namespace skaldo::pdf417 {
namespace {

constexpr float kHalfModule = 0.5f;
constexpr int kFirstTryReach = 3;  // elements
constexpr int kSecondTryReach = 2; // elements
/** For a line whose indicator does not confirm the row that it should lie in. */
constexpr float kUnconfirmedCost = 1.3f;
/** The ends of the data must have been seen so many rows apart to give a layout. */
constexpr int kMinRowSpan = 6;

/** The lowest and the highest row in which one end of the data was seen. */
struct Border {
    std::optional<RowPoint> top;
    std::optional<RowPoint> bottom;

    void add(const std::optional<RowPoint>& seen)
    {
        if (seen && (!top || seen->row < top->row))
            top = seen;
        if (seen && (!bottom || seen->row > bottom->row))
            bottom = seen;
    }

    bool isLongEnough() const { return top && bottom->row - top->row >= kMinRowSpan; }
};

/** One reading of the whole symbol. */
struct Attempt {
    Layout layout;
    CodeMatrix matrix{layout.rows, layout.columns};
    Border left{};
    Border right{};
};

/** Extends the pattern and its indicators, or else the pattern alone, over the whole symbol. */
Layout layoutFromSide(const PDFTrace& trace, const Survey& survey)
{
    const Dimensions& dimensions = survey.dimensions;
    const auto mapColumns = [&](int first, int count, float top, float bottom, const Quad& corners) {
        const TQRectF block{columnStart(first) - kHalfModule, top, static_cast<float>(count * kCodewordModules),
                            bottom - top};
        return Layout{dimensions, quadrilateralToQuadrilateral(cornersOf(block), corners)};
    };

    const bool left = trace.side == Side::Left;
    if (survey.confirmed && survey.confirmed->first.indicator.row() < survey.confirmed->second.indicator.row()) {
        const RowIndicator& top = survey.confirmed->first.indicator;
        const RowIndicator& bottom = survey.confirmed->second.indicator;
        return mapColumns(left ? kStartColumn : dimensions.columns, 2, static_cast<float>(top.row()) - 0.5f,
                          static_cast<float>(bottom.row()) + 0.5f,
                          {top.extent.start, top.extent.end, bottom.extent.end, bottom.extent.start});
    }
    const auto rows = static_cast<float>(dimensions.rows);
    return mapColumns(left ? kStartColumn : dimensions.columns + 1, 1, survey.reversed ? rows : 0,
                      survey.reversed ? 0 : rows, trace.corners());
}

Layout layoutFromBorders(const Attempt& attempt)
{
    const Dimensions& dimensions = attempt.layout;
    const float left = columnStart(0) - kHalfModule;
    const float right = columnStart(dimensions.columns) + kHalfModule;
    const std::array corners{*attempt.left.top, *attempt.right.top, *attempt.right.bottom, *attempt.left.bottom};
    Quad modules{{{left, 0}, {right, 0}, {right, 0}, {left, 0}}};
    Quad pixels;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        modules[i].y = static_cast<float>(corners[i].row);
        pixels[i] = corners[i].point;
    }
    return {dimensions, quadrilateralToQuadrilateral(modules, pixels)};
}

enum class Try { First, Second };

/** The first try takes each line's row from its indicator. The second has a layout that is good enough to tell. */
Attempt readLines(LineProbe& probe, const Layout& layout, const Sampling& sampling, Side side, Try which)
{
    Attempt attempt{layout};
    const auto readCut = [&](const Elements& elements, int rowInLayout) {
        const auto indicator = findIndicator(which == Try::First ? side : Side::Left, elements);
        const int indicated = indicator && indicator->agreesWith(layout) ? indicator->row() : -1;
        const int row = which == Try::First ? indicated : rowInLayout;
        if (row < 0 || row >= layout.rows)
            return;
        const CompactSearch search{which == Try::First ? kFirstTryReach : kSecondTryReach,
                                   row == indicated ? 1 : kUnconfirmedCost};
        const DataEnds ends = PDF_scanCodewordsCompact(elements, row, layout, search, attempt.matrix);
        attempt.left.add(ends.left);
        attempt.right.add(ends.right);
    };

    const int linesPerRow = probe.level() + (which == Try::First ? 1 : 2);
    const int from = side == Side::Left ? kStartColumn - 1 : kIndicatorColumn;
    const int to = layout.columns + (side == Side::Left ? 1 : 3);
    for (int row = -1; row <= layout.rows; ++row) {
        for (int i = 0; i < linesPerRow; ++i) {
            probe.forEachCut(layout.line(from, to, lineInRow(row, i, linesPerRow)), sampling,
                             [&](const Elements& elements) {
                                 if (elements.size() < kMinRowElements)
                                     return Next::Smoothing;
                                 readCut(elements, row);
                                 return Next::Threshold;
                             });
        }
    }
    return attempt;
}

/** Where the layout puts a pattern's edges, in modules from where they belong. */
std::array<float, 4> offsetsOf(const Layout& layout, const PDFTrace& pattern)
{
    const float start = columnStart(pattern.side == Side::Right ? layout.columns + 1 : kStartColumn);
    const float end = start + kCodewordModules;
    const TQPerspectiveTransform toModules = inverseMatix(layout.pdfTransform);
    return {toModules(pattern.top.start).x - start, toModules(pattern.top.end).x - end,
            toModules(pattern.bottom.start).x - start, toModules(pattern.bottom.end).x - end};
}

/**
 * Whether the pattern of the other side was traced where the layout puts it, and in the direction of the rows, so that
 * the symbol is whole.
 */
bool closes(const Layout& layout, const PDFTrace& opposite)
{
    constexpr float kMaxOffset = kCodewordModules / 2.0f; // modules

    const auto [topStart, topEnd, bottomStart, bottomEnd] = offsetsOf(layout, opposite);
    // Read the other way, the end would lie before the start.
    const auto isForward = [](float start, float end) { return end + kCodewordModules > start; };
    return std::abs(topStart) <= kMaxOffset && std::abs(bottomStart) <= kMaxOffset && isForward(topStart, topEnd) &&
           isForward(bottomStart, bottomEnd);
}

/** Whether a layout leaves the pattern that it extends where it was traced. */
bool keeps(const Layout& layout, const PDFTrace& trace)
{
    constexpr float kMaxOffset = 3; // modules

    return std::ranges::all_of(offsetsOf(layout, trace), [](float offset) { return std::abs(offset) <= kMaxOffset; });
}

std::optional<TQCodeResult> decode(const Attempt& attempt, const std::optional<PDFTrace>& opposite)
{
    const Layout& layout = attempt.layout;
    const auto data = attempt.matrix.PDF_errorCorrect(layout.checkCount());
    if (!data)
        return std::nullopt;

    const PdfDetails details{.rows = layout.rows, .columns = layout.columns, .ecLevel = layout.ecLevel};
    if (opposite && closes(layout, *opposite)) {
        const Segment top = layout.line(kStartColumn, layout.columns + 2, -0.5f);
        const Segment bottom = layout.line(kStartColumn, layout.columns + 2, static_cast<float>(layout.rows) - 0.5f);
        return makeResult(kTypePDF417, *data, details, {top.start, top.end, bottom.end, bottom.start},
                          (layout.columns + 4) * kCodewordModules);
    }

    const Segment top = layout.line(kStartColumn, layout.columns, 0);
    const Segment bottom = layout.line(kStartColumn, layout.columns, static_cast<float>(layout.rows - 1));
    PdfDetails truncated = details;
    truncated.truncated = true;
    return makeResult(kTypePDF417, *data, truncated, {top.start, top.end, bottom.end, bottom.start},
                      (layout.columns + 2) * kCodewordModules);
}

std::optional<TQCodeResult> readBeside(LineProbe& probe, const PDFTrace& trace, const std::optional<PDFTrace>& opposite)
{
    const Sampling sampling = samplingOfSymbol(probe.level(), trace.top.length());
    const auto survey = surveyIndicators(probe, std::array{trace}, sampling);
    if (!survey)
        return std::nullopt;

    const Attempt first = readLines(probe, layoutFromSide(trace, *survey), sampling, trace.side, Try::First);
    if (!first.left.isLongEnough() || !first.right.isLongEnough())
        return decode(first, opposite);

    const Layout borders = layoutFromBorders(first);
    const auto readBorders = [&] {
        return decode(readLines(probe, borders, sampling, trace.side, Try::Second), opposite);
    };
    if (keeps(borders, trace)) {
        if (auto result = readBorders())
            return result;
        return decode(first, opposite);
    }
    // Ends of the data seen in the wrong rows can turn the layout away from the traced pattern, but so can a trace that
    // ends off the column, as where a stroke crosses the pattern, and there the layout is right: it goes second.
    if (auto result = decode(first, opposite))
        return result;
    return readBorders();
}

} // namespace

std::optional<TQCodeResult> readOneSided(LineProbe& probe, PDFTrace trace, const std::optional<PDFTrace>& opposite)
{
    ONED_expandPDFStartCompact(probe, trace);
    if (auto result = readBeside(probe, trace, opposite))
        return result;
    // Half a pixel of slant at the end of the trace makes several rows at the far side of a wide symbol.
    return readBeside(probe, squared(trace), opposite);
}

} // namespace skaldo::pdf417
