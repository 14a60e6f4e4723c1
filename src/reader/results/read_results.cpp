#include "reader/results/read_results.h"

#include "parsers/dispatch.h"
#include "platform/base64.h"
#include "platform/text_encoding.h"
#include "reader/decimal.h"
#include "reader/results/document_ids.h"
#include "reader/results/xml_tree.h"
#include "reader/symbology_table.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

namespace skaldo {
namespace {

/** Bytes that are not UTF-8 become Latin-1 text in which control characters can be seen. */
std::string readStringFromBytes(std::string_view bytes)
{
    if (isValidUtf8(bytes))
        return std::string(bytes);

    std::string latin1;
    for (const char byte : bytes) {
        if (const auto code = static_cast<std::uint8_t>(byte); code < ' ')
            latin1 += fmt::format("<{:02x}>", code);
        else
            latin1 += byte;
    }
    return textFromBytes(latin1, TextEncoding::Latin1).value_or("");
}

void readValidation(const QSKXMLElement& validation, QMRReadResult& result)
{
    const auto& status = validation.childForName("status").value;
    if (status == "valid") {
        result.validated = true;
    } else if (status == "error") {
        result.validated = false;
        result.validationError = validation.childForName("error").value;
    }
}

/** AIM symbology identifiers by result id. */
using SymbolIds = std::map<std::string, std::optional<std::string>>;

/** Empty unless the read string is a document about the read. */
SymbolIds symbolIdsOfReadString(const ComplexResult& parts)
{
    const auto readString = std::ranges::find_if(parts.simpleResults, [](const SimpleResult& part) {
        return part.simpleResultID.resultType == kResultTypeReadString && part.arrived();
    });
    if (readString == parts.simpleResults.end())
        return {};
    const auto root = QSKXMLParser(std::string(documentText(readString->data).value_or(""))).rootElement();
    if (!root || root->name != "results")
        return {};

    SymbolIds ids;
    for (const auto* result : root->childrenForName("result")) {
        const auto& resultId = result->childForName("id").value;
        const auto& symbol = result->childForName("decode").childForName("symbol");
        if (resultId && !symbol.children.empty())
            ids.emplace(*resultId, symbol.childForName("id").value);
    }
    return ids;
}

class ReadResultsBuilder {
public:
    ReadResultsBuilder(const ComplexResult& parts, ResultParser parser) : parts_(parts), parser_(parser)
    {
        for (const auto& [id, arrivalDate, data] : parts.simpleResults) {
            const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&data);
            if (const auto* image = std::get_if<Image>(&data))
                pictures_[id.resultId].image = *image;
            else if (bytes && id.resultType == kResultTypeImageGraphics)
                pictures_[id.resultId].graphics = SharedBytes(*bytes);
        }
    }

    std::vector<QMRReadResult> parseReadXML(const std::string& xml)
    {
        const auto root = QSKXMLParser(xml).rootElement();
        if (!root || root->name != "result")
            return {};

        std::vector<QMRReadResult> results;
        results.push_back(readResult(*root));
        for (const auto* element : root->childrenForName("result"))
            results.push_back(readResult(*element));
        return results;
    }

private:
    struct Picture {
        Image image;
        SharedBytes graphics;
    };

    QMRReadResult readResult(const QSKXMLElement& element)
    {
        const auto& general = element.childForName("general");

        QMRReadResult result;
        result.resultID = element.attribute("id");
        result.goodRead = general.childForName("status").value == "GOOD READ";
        result.symbology = symbologyFromXmlString(general.childForName("symbology").value.value_or(""));
        const auto isGS1 = gs1Flag(general, result);
        result.isGS1 = isGS1.value_or(false);
        // Where the reader does not say, the GS1 parser gets its chance.
        readData(general.childForName("full_string"), isGS1.value_or(true), result);

        if (const auto imageId = element.attribute("image_id"); imageId && !imageId->empty()) {
            const Picture& picture = pictures_[leadingInteger(*imageId).value_or(0)];
            result.image = picture.image;
            result.imageGraphics = picture.graphics;
        }
        result.XML = element.xmlString();
        readValidation(element.childForName("validation"), result);
        return result;
    }

    std::optional<bool> gs1Flag(const QSKXMLElement& general, const QMRReadResult& result)
    {
        if (const auto& flag = general.childForName("isGS1").value)
            return flag == "1";
        if (const auto identifier = symbolIDForResultID(result.resultID))
            return isGS1Symbology(result.symbology, *identifier);
        return std::nullopt;
    }

    void readData(const QSKXMLElement& fullString, bool mayBeGS1, QMRReadResult& result) const
    {
        if (!fullString.value || fullString.attribute("encoding") != "base64") {
            result.readString = fullString.value;
            return;
        }
        const auto bytes = decodeBase64(*fullString.value);
        if (bytes)
            result.readString = readStringFromBytes(*bytes);
        if (parser_ == ResultParser::None)
            return;

        std::optional<std::string> json;
        if (bytes) {
            const ParserInput input{*bytes, typeFromSymbology(result.symbology), mayBeGS1};
            result.parsedText = parseCode(parserMaskForParser(parser_), input, OutputMode::Text).text;
            if (result.parsedText)
                json = parseCode(parserMaskForParser(parser_), input, OutputMode::Json).text;
        }
        result.parsedJSON = std::move(json).value_or(std::string(kParserFailureDocument));
    }

    std::optional<std::string> symbolIDForResultID(const std::optional<std::string>& resultID)
    {
        if (!resultID)
            return std::nullopt;
        if (!symbolIds_)
            symbolIds_ = symbolIdsOfReadString(parts_);
        const auto found = symbolIds_->find(*resultID);
        return found == symbolIds_->end() ? std::nullopt : found->second;
    }

    const ComplexResult& parts_;
    const ResultParser parser_;
    /** By image id. */
    std::map<std::int32_t, Picture> pictures_;
    /** Read when first needed: most result documents carry the GS1 flag themselves. */
    std::optional<SymbolIds> symbolIds_;
};

} // namespace

QMRReadResults makeReadResults(ComplexResult complexResult, ResultParser parserType)
{
    QMRReadResults results{.complexResult = std::move(complexResult), .parserType = parserType};

    const auto& parts = results.complexResult.simpleResults;
    const auto document = std::ranges::find(parts, kResultTypeReadXml,
                                            [](const SimpleResult& part) { return part.simpleResultID.resultType; });
    if (document != parts.end())
        results.XML = documentText(document->data);
    if (results.XML)
        results.readResults = ReadResultsBuilder(results.complexResult, parserType).parseReadXML(*results.XML);
    return results;
}

std::uint32_t parserMaskForParser(ResultParser parser)
{
    switch (parser) {
    case ResultParser::Automatic: return kParserMaskAuto;
    case ResultParser::Aamva: return kParserMaskAAMVA;
    case ResultParser::GS1: return kParserMaskGS1;
    case ResultParser::Hibc: return kParserMaskHIBC;
    case ResultParser::Isbt128: return kParserMaskISBT;
    case ResultParser::Iuid: return kParserMaskIUID;
    case ResultParser::StructuredCarrierMessage: return kParserMaskSCM;
    default: return kParserMaskNone;
    }
}

} // namespace skaldo
