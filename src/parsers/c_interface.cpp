/*
 * Exposes the parsers as plain C functions that hand out text as C strings and a double as the
 * result. The two parse functions pack their arguments with makeInput and share parseInto, which
 * runs parseCode, turns a std::exception into kNotParsed and copies the text for the caller. The
 * version getters format a version into a fresh buffer, except the SCM one, which returns a
 * constant.
 */
#include <skaldo/parsers.h>

#include "parsers/aamva/aamva_parser.h"
#include "parsers/dispatch.h"
#include "parsers/gs1/gs1_parser.h"
#include "parsers/hibc/hibc_parser.h"
#include "parsers/scm/scm_parser.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace skaldo {
namespace {

// On return `*out` is either null or a strdup copy that the caller must release with free. A
// parser that fails without a text still passes its own code through as the result.
double parseInto(char** out, TQParserMask parserMask, const ParserInput& input, OutputMode mode) noexcept
{
    if (!out)
        return kNotParsed;
    *out = nullptr;

    try {
        const ParserOutput output = parseCode(parserMask, input, mode);
        if (!output.text)
            return output.result;
        *out = strdup(output.text->c_str());
        // Without the copy the length would describe a text the caller never got, so kNotParsed
        // replaces it.
        return *out ? output.result : kNotParsed;
    } catch (const std::exception&) {
        return kNotParsed;
    }
}

// Null data or a length of zero or less leaves the view empty, which parseCode treats as too
// short. Testing the sign first matters because a negative length would become a huge size_t.
ParserInput makeInput(const std::uint8_t* data, std::int32_t length, std::int32_t resultType, std::int32_t isGS1)
{
    ParserInput input{.resultType = resultType, .isGS1 = isGS1 != 0};
    if (data && length > 0)
        input.data = {reinterpret_cast<const char*>(data), static_cast<std::size_t>(length)};
    return input;
}

char* newVersionString(const ParserVersion& version)
{
    // Room for 19 characters and the NUL; snprintf cuts off anything longer.
    constexpr std::size_t kSize = 20;
    auto* text = static_cast<char*>(std::malloc(kSize));
    if (text)
        std::snprintf(text, kSize, "%d.%d.%d", version.major, version.minor, version.patch);
    return text;
}

} // namespace
} // namespace skaldo

using namespace skaldo;

TQParserMask TQP_getSupportedParsers() noexcept
{
    return supportedParsers();
}

double TQP_getJSON(TQParserMask parserMask, const uint8_t* data, int32_t length, int32_t resultType, int32_t isGS1,
                   char** out) noexcept
{
    return parseInto(out, parserMask, makeInput(data, length, resultType, isGS1), OutputMode::Json);
}

double TQP_getFormattedText(TQParserMask parserMask, const uint8_t* data, int32_t length, int32_t resultType,
                            int32_t isGS1, char** out) noexcept
{
    return parseInto(out, parserMask, makeInput(data, length, resultType, isGS1), OutputMode::Text);
}

char* TQP_getGS1VersionString() noexcept
{
    return newVersionString(kGs1Version);
}

char* TQP_getHIBCVersionString() noexcept
{
    return newVersionString(kHibcVersion);
}

char* TQP_getAAMVAVersionString() noexcept
{
    return newVersionString(kAamvaVersion);
}

char* TQP_getAAMVAVersion() noexcept
{
    return TQP_getAAMVAVersionString();
}

// Unlike the other version strings this one is not allocated, so it must not be passed to free.
const char* TQP_getSCMVersionString() noexcept
{
    return kScmVersion;
}
