/**
 * Reads the result records that TQB_scanGrayscaleImage hands out in kResultFormRecords.
 *
 * Threads and ownership: these are plain values, which keep nothing of the buffer that they were read from.
 * Errors: a buffer that does not hold complete records gives no value.
 */
#pragma once

#include <skaldo/engine.h>
#include <skaldo/export.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace skaldo {

/** The outline of a symbol, in pixels from the top left corner of the scanned image. */
struct TQLocation {
    struct Point {
        double x = 0;
        double y = 0;
    };

    std::array<Point, 4> points;

    Point p1() const { return points[0]; }
    Point p2() const { return points[1]; }
    Point p3() const { return points[2]; }
    Point p4() const { return points[3]; }
};

/** One decoded symbol. */
struct TQResult {
    std::string bytes;           /**< the decoded data, which may hold NUL */
    std::string text;            /**< the printable ASCII characters, CR and LF among the bytes */
    std::string encryptedResult; /**< the bytes behind the header that the result parsers expect */
    int type = kTypeNone;        /**< a TQResultType */
    int subtype = kTypeNone;
    std::string typeName;
    bool isGS1 = false;
    bool isKanji = false;

    int imageWidth = 0;
    int imageHeight = 0;
    std::optional<TQLocation> locationPoints;
    int modulesCountX = 0;
    int modulesCountY = 0;
    float moduleSizeX = 0; /**< pixels */
    float moduleSizeY = 0;
    float skew = 0; /**< degrees by which the four corners together differ from right angles */
    float barcodeWidth = 0;
    float barcodeHeight = 0;

    // Only after kGlobalFlagsExtendedPDF417Results.
    int pdfRowsCount = 0;
    int pdfColumnsCount = 0;
    int pdfECLevel = 0;
    bool pdfIsTruncated = false;
    std::vector<std::uint32_t> pdfCodewords; /**< the first word is the number of words */

    int bytesLength() const { return static_cast<int>(bytes.size()); }
};

/** The symbols of one scan. */
struct SKALDO_EXPORT TQResults {
    static std::optional<TQResults> fromBuffer(std::span<const std::uint8_t> buffer);

    /** The display name of a TQResultType; "Unknown" for any other number. */
    static std::string_view getTypeName(int type);

    int version = 0;
    std::vector<TQResult> results;

    int count() const { return static_cast<int>(results.size()); }
    const TQResult& resultAtIntex(int index) const { return results.at(static_cast<std::size_t>(index)); }
};

} // namespace skaldo
