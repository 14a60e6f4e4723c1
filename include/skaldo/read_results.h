/**
 * What a reader delivers for one read.
 *
 * Threads: any. Ownership: plain values that stay valid after the reader has gone; copies share images and
 * graphics. Errors: what the reader did not send, or sent damaged, is left empty.
 */
#pragma once

#include <skaldo/clock.h>
#include <skaldo/image.h>
#include <skaldo/reader_types.h>
#include <skaldo/symbology.h>

#include <compare>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace skaldo {

/** The data format that decoded codes are parsed as. */
enum class ResultParser {
    None = 0,
    /** The first of the others that accepts the code. */
    Automatic = 1,
    Aamva = 2,
    GS1 = 3,
    Hibc = 4,
    Isbt128 = 5,
    Iuid = 6,
    StructuredCarrierMessage = 7,
};

struct SimpleResultId {
    /** One of the kResultType bits. */
    ResultTypes resultType = kResultTypeNone;
    std::int32_t resultId = 0;

    auto operator<=>(const SimpleResultId&) const = default;
};

/** One part of a read, as the reader sent it. */
struct SimpleResult {
    /** Text for read strings and training results, bytes for XML and SVG documents; nothing if it was unreadable. */
    using Data = std::variant<std::monostate, std::string, std::vector<std::uint8_t>, Image>;

    SimpleResultId simpleResultID;
    /** The epoch when there is no data. */
    WallTime arrivalDate;
    Data data;

    bool arrived() const { return !std::holds_alternative<std::monostate>(data); }
};

/** All the parts of one read. */
struct ComplexResult {
    std::vector<SimpleResult> simpleResults;
};

/** A range of bytes that never change. Its copies share them. */
class SharedBytes {
public:
    using value_type = std::uint8_t;
    using const_iterator = const std::uint8_t*;

    SharedBytes() = default;
    explicit SharedBytes(std::vector<std::uint8_t> bytes)
        : bytes_(std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)))
    {
    }

    const std::uint8_t* data() const { return bytes_ ? bytes_->data() : nullptr; }
    std::size_t size() const { return bytes_ ? bytes_->size() : 0; }
    bool empty() const { return size() == 0; }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + size(); }

private:
    std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
};

/** One code, or the report that none was read. */
struct QMRReadResult {
    bool goodRead = false;
    /** As UTF-8. Data that is not UTF-8 is taken as Latin-1, with control characters written like "<1d>". */
    std::optional<std::string> readString;
    Symbology symbology = Symbology::Unknown;
    bool isGS1 = false;

    /** Set when a parser is chosen and accepts the code. */
    std::optional<std::string> parsedText;
    /** Set when a parser is chosen; a document with the status "Failed" if it does not accept the code. */
    std::optional<std::string> parsedJSON;

    /** Empty unless image results are enabled. */
    Image image;
    /** An SVG document to lay over the image; empty unless SVG results are enabled. */
    SharedBytes imageGraphics;

    /** None when the reader did not validate the code. */
    std::optional<bool> validated;
    std::optional<std::string> validationError;

    std::optional<std::string> resultID;
    /** This result's element of the result document. */
    std::string XML;
};

struct QMRReadResults {
    /** One result; or, when several codes were read together, one for them all and then one for each. */
    std::vector<QMRReadResult> readResults;
    /** The result document. Without one there are no readResults. */
    std::optional<std::string> XML;
    ComplexResult complexResult;
    ResultParser parserType = ResultParser::None;

    /** The single codes of a read of several. */
    std::span<const QMRReadResult> subReadResults() const
    {
        return std::span(readResults).subspan(readResults.empty() ? 0 : 1);
    }
};

} // namespace skaldo
