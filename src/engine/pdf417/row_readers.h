#pragma once

#include "engine/pdf417/code_matrix.h"
#include "engine/pdf417/layout.h"
#include "engine/pdf417/micro_versions.h"

#include <optional>

// Each reads the elements of one line along a row into the matrix, taking for every column the codeword that best fits
// the place and the width that the column should have. The row is one of the symbol's.

namespace skaldo::pdf417 {

/** The fewest elements of a line that crosses a whole row. */
constexpr int kMinRowElements = 23;

void PDF_scanCodewords(const Elements& elements, int row, const Layout& layout, CodeMatrix& matrix);

/** A point of the image, and the row that it lies in. */
struct RowPoint {
    int row;
    TQPointF point;
};

/** Where a line saw the data columns begin and end. */
struct DataEnds {
    std::optional<RowPoint> left;
    std::optional<RowPoint> right;
};

struct CompactSearch {
    /** How many elements from its expected place a codeword may begin. */
    int reach;
    /** Above 1 for a line that is less to be trusted. */
    float costFactor = 1;
};

/** For a layout that is known at one side only, so that the line may stray into the rows above and below. */
DataEnds PDF_scanCodewordsCompact(const Elements& elements, int row, const Layout& layout, CompactSearch search,
                                  CodeMatrix& matrix);

/** The transform maps modules from the left edge, and rows. */
void MPDF_scanCodewords(const Elements& elements, int row, const TQPerspectiveTransform& pdfTransform,
                        const MicroVersion& version, CodeMatrix& matrix);

} // namespace skaldo::pdf417
