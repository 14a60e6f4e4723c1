#pragma once

#include "engine/geometry/perspective.h"
#include "engine/oned/line_samples.h"
#include "engine/pdf417/indicators.h"

namespace skaldo::pdf417 {

/**
 * Where a column of codewords begins, in modules. Column -1 is the left row indicator and -2 the start pattern; the
 * right indicator and the stop pattern follow the last column.
 */
constexpr float columnStart(int column)
{
    return static_cast<float>(kCodewordModules * (column + 1));
}

constexpr int kIndicatorColumn = -1;
constexpr int kStartColumn = -2;

/** A PDF417 symbol and its place in the image. */
struct Layout : Dimensions {
    /** From modules across and rows down, where row r is centred on r. A mirror image is mapped as one. */
    TQPerspectiveTransform pdfTransform;

    TQPointF pointAt(int column, float row) const { return pdfTransform(TQPointF{columnStart(column), row}); }
    Segment line(int fromColumn, int toColumn, float row) const
    {
        return {pointAt(fromColumn, row), pointAt(toColumn, row)};
    }
};

} // namespace skaldo::pdf417
