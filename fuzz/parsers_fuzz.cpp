// The first byte chooses a parser, or the dispatch over all of them; the rest is the decoded data of a code.

#include "fuzz_input.h"

#include "parsers/aamva/aamva_parser.h"
#include "parsers/dispatch.h"
#include "parsers/gs1/gs1_parser.h"
#include "parsers/hibc/hibc_parser.h"
#include "parsers/isbt128/isbt_parser.h"
#include "parsers/iuid/iuid_parser.h"
#include "parsers/scm/scm_parser.h"
#include "platform/text_encoding.h"

#include <cJSON.h>

#include <memory>

namespace skaldo::test {
namespace {

/** Results up to this one tell how much of a carrier message was read; they are no lengths. */
constexpr double kLastPartialResult = 3;

// Gives parseCode the signature of the single parsers, so that it fits into kParsers.
template <OutputMode Mode>
ParserOutput dispatch(std::string_view data)
{
    constexpr int kSuitsEveryParser = 0xFFFF;
    return parseCode(kParserMaskAuto, {.data = data, .resultType = kSuitsEveryParser, .isGS1 = true}, Mode);
}

// Both functions of an entry must belong to the same parser, since their results for the same data
// are compared.
struct Parser {
    ParserOutput (*json)(std::string_view);
    ParserOutput (*text)(std::string_view);
};

constexpr Parser kParsers[] = {
    {GS1_getJSON, GS1_getFormattedText},
    {IUID_getJSON, IUID_getFormattedText},
    {ISBT_getJSON, ISBT_getFormattedText},
    {AAMVA_getJSON, AAMVA_getFormattedText},
    {HIBC_getJSON, HIBC_getFormattedText},
    {SCM_getJSON, SCM_getFormattedText},
    {dispatch<OutputMode::Json>, dispatch<OutputMode::Text>},
};

/** JSON forbids them, but cJSON lets them pass. */
bool hasControlCharacterInString(std::string_view json)
{
    // Outside strings a control character such as a line feed may be plain white space, so the
    // quotes are tracked.
    bool isInString = false;
    for (std::size_t i = 0; i < json.size(); ++i) {
        // The character after a backslash is skipped, so the escaped quote in "a\"b" does not end
        // the string.
        if (json[i] == '\\')
            ++i;
        else if (json[i] == '"')
            isInString = !isInString;
        else if (isInString && static_cast<std::uint8_t>(json[i]) < ' ')
            return true;
    }
    return false;
}

bool isJsonObject(const std::string& text)
{
    // Without this, cJSON would accept a valid object with anything behind it.
    constexpr bool kRejectTrailingText = true;
    const std::unique_ptr<cJSON, decltype(&cJSON_Delete)> document(
        cJSON_ParseWithOpts(text.c_str(), nullptr, kRejectTrailingText), cJSON_Delete);
    // A failed parse gives a null document, for which cJSON_IsObject is false. The parser stops at
    // the first NUL, so checkOutput, which refuses one, has to run before this.
    return cJSON_IsObject(document.get()) && !hasControlCharacterInString(text);
}

void checkOutput(const ParserOutput& output)
{
    if (!output.text) {
        require(output.result < 0, "a success comes with a text");
        return;
    }
    require(isValidUtf8(*output.text), "the text is UTF-8");
    require(output.text->find('\0') == std::string::npos, "the text holds no NUL");
    // A result of 12 needs a text of 12 bytes, while one of 3 or less, negative ones included,
    // goes with any length.
    require(output.result <= kLastPartialResult || output.result == static_cast<double>(output.text->size()),
            "the result is the text's length");
}

} // namespace
} // namespace skaldo::test

int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace skaldo::test;

    FuzzInput input(data, size);
    const Parser& parser = kParsers[input.number(0, std::size(kParsers) - 1)];
    const std::string_view code = input.restAsText();

    const auto json = parser.json(code);
    checkOutput(json);
    require(!json.text || isJsonObject(*json.text), "the document is JSON");

    const auto text = parser.text(code);
    checkOutput(text);
    // One direction only: a document without a text is allowed.
    require(text.result <= 0 || json.result > 0, "what gives a text also gives a document");
    return 0;
}
