/*
 * Reads a symbol from its two traced sides by settling geometry first and codewords second. The
 * traces are refined, the indicators beside them give dimensions and orientation, and these make a
 * layout that maps columns and rows to the image. Lines along the rows then fill a matrix for
 * error correction, with a reading by grid as second attempt. The layout must exist before any
 * codeword is read, since it places both lines and columns.
 */
#include "engine/pdf417/two_sided.h"

#include "engine/pdf417/grid_reader.h"
#include "engine/pdf417/result.h"
#include "engine/pdf417/row_readers.h"
#include "engine/pdf417/survey.h"

namespace skaldo::pdf417 {
namespace {

/** Whether the traces cover the symbol, so that a line's position tells its row. */
bool rowsLieInPlace(const Survey& survey)
{
    constexpr float kMaxOffset = 0.1f; // of the symbol's height

    // Without two sightings at different positions there is nothing to compare, so the rows are
    // taken to be in place.
    if (!survey.confirmed || survey.confirmed->first.position == survey.confirmed->second.position)
        return true;
    const auto inPlace = [&](const Sighting& sighting) {
        const float down =
            static_cast<float>(sighting.indicator.row()) / static_cast<float>(survey.dimensions.rows - 1);
        // Row 5 of 21 is expected at 0.25, or at 0.75 when reversed, and may lie 0.1 off either
        // way.
        return std::abs(sighting.position - (survey.reversed ? 1 - down : down)) <= kMaxOffset;
    };
    return inPlace(survey.confirmed->first) && inPlace(survey.confirmed->second);
}

Layout layoutBetween(const PDFTrace& start, const PDFTrace& stop, const Survey& survey)
{
    // Both bounds are left edges of their patterns, matching the start points of the traces used
    // below.
    const float left = columnStart(kStartColumn);
    const float right = columnStart(survey.dimensions.columns + 1);
    // Whole numbers are the middles of rows: 10 rows span -0.5 to 9.5, and swapping the two puts
    // row 0 at the bottom.
    float top = -0.5f;
    float bottom = static_cast<float>(survey.dimensions.rows) - 0.5f;
    if (survey.reversed)
        std::swap(top, bottom);
    return {survey.dimensions,
            quadrilateralToQuadrilateral({{{left, top}, {right, top}, {right, bottom}, {left, bottom}}},
                                         {start.top.start, stop.top.start, stop.bottom.start, start.bottom.start})};
}

CodeMatrix readLines(LineProbe& probe, const Layout& layout, const Sampling& sampling, bool rowsInPlace)
{
    CodeMatrix matrix(layout.rows, layout.columns);
    const int linesPerRow = probe.level() + 1;
    for (int row = 0; row < layout.rows; ++row) {
        for (int i = 0; i < linesPerRow; ++i) {
            const Segment line = layout.line(kStartColumn - 1, layout.columns + 3, lineInRow(row, i, linesPerRow));
            probe.forEachCut(line, sampling, [&](const Elements& elements) {
                if (elements.size() < kMinRowElements)
                    return Next::Smoothing;
                // When position can't tell the row, the line's own indicator must, and a line
                // whose indicator is missing or contradicts the layout adds nothing.
                if (rowsInPlace)
                    PDF_scanCodewords(elements, row, layout, matrix);
                else if (const auto indicator = PDF_verifyStart(elements); indicator && indicator->agreesWith(layout))
                    PDF_scanCodewords(elements, indicator->row(), layout, matrix);
                return Next::Threshold;
            });
        }
    }
    return matrix;
}

/** With this many cells unread, the layout is wrong, and the grid would fare no better. */
bool isHopeless(const CodeMatrix& matrix, int checkCount)
{
    const int unread = matrix.unreadCount();
    // With 90 cells and 16 check codewords, 30 unread are hopeless and 29 are not.
    return matrix.size() <= checkCount || (unread > checkCount && unread >= matrix.size() / 3);
}

} // namespace

std::optional<TQCodeResult> readTwoSided(LineProbe& probe, PDFTrace start, PDFTrace stop)
{
    ONED_expandPDFStartStop(probe, start, stop, Variant::PDF417);
    // Measured after the expansion, which changes the pattern extents.
    const Sampling sampling = samplingOfSymbol(probe.level(), (start.top.length() + stop.top.length()) / 2);
    const auto survey = surveyIndicators(probe, std::array{start, stop}, sampling);
    if (!survey)
        return std::nullopt;

    const Layout layout = layoutBetween(start, stop, *survey);
    const CodeMatrix matrix = readLines(probe, layout, sampling, rowsLieInPlace(*survey));
    auto data = matrix.PDF_errorCorrect(layout.checkCount());
    if (!data && !isHopeless(matrix, layout.checkCount()))
        data = PDF_scanCodewordsByMatrix(probe.image(), layout, probe.level()).PDF_errorCorrect(layout.checkCount());
    if (!data)
        return std::nullopt;

    return makeResult(kTypePDF417, *data, {.rows = layout.rows, .columns = layout.columns, .ecLevel = layout.ecLevel},
                      {start.top.start, stop.top.end, stop.bottom.end, start.bottom.start},
                      (layout.columns + 4) * kCodewordModules);
}

} // namespace skaldo::pdf417
