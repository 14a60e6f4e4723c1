/*
 * Decides which parsers try a code, and in what order. parseCode walks kParsers, skips the rows
 * that the mask or the symbology rules out, and returns the first output whose result is not
 * negative; a failure lets the next row try. supportedParsers reads the same table, so a parser's
 * row there makes it both reported and tried.
 */
#include "parsers/dispatch.h"

#include "parsers/aamva/aamva_parser.h"
#include "parsers/gs1/gs1_parser.h"
#include "parsers/hibc/hibc_parser.h"
#include "parsers/isbt128/isbt_parser.h"
#include "parsers/iuid/iuid_parser.h"
#include "parsers/scm/scm_parser.h"
#include "parsers/text/strings.h"

#include <skaldo/result_type.h>

#include <new>

namespace skaldo {
namespace {

constexpr std::size_t kMinDataLength = 2;

// The tests below look at the bits of a type number, so each also admits other symbologies than the one it names.
// Applications depend on that: it is how a driver's licence in a QR code reaches its parser.
bool hasAllBits(const ParserInput& input, int type)
{
    // With a type of 6, the numbers 6, 7 and 14 pass, but 4 does not.
    return (input.resultType & type) == type;
}

bool hasAnyBit(const ParserInput& input, int type)
{
    // With a type of 6, 4 passes as well. A result type of 0 fails whatever the type.
    return (input.resultType & type) != 0;
}

bool suitsGs1(const ParserInput& input)
{
    return input.isGS1 && hasAnyBit(input, kTypeDataBarLimited);
}

bool suitsIuid(const ParserInput& input)
{
    return hasAllBits(input, kTypeDataMatrix) || hasAllBits(input, kTypePDF417);
}

bool suitsIsbt(const ParserInput& input)
{
    return hasAllBits(input, kTypeCode128);
}

bool suitsAamva(const ParserInput& input)
{
    return hasAllBits(input, kTypePDF417);
}

bool suitsHibc(const ParserInput& input)
{
    return hasAnyBit(input, kTypeDataMatrix | kTypeCode39);
}

bool suitsScm(const ParserInput& input)
{
    return hasAllBits(input, kTypeMaxiCode);
}

struct Entry {
    ParserOutput (*parse)(std::string_view data);
    // The negative result reported when the parser runs out of memory. It belongs to the entry,
    // not the parser, because IUID uses different codes for JSON and text.
    double outOfMemoryResult;
};

struct Parser {
    TQParserMask mask;
    bool (*suits)(const ParserInput&);
    Entry json;
    Entry text;
};

// Order matters where several rows suit one code: a PDF417 code suits both IUID and AAMVA, so IUID
// goes first and AAMVA runs only if it fails.
constexpr Parser kParsers[] = {
    {kParserMaskGS1, suitsGs1, {GS1_getJSON, -4}, {GS1_getFormattedText, -4}},
    {kParserMaskIUID, suitsIuid, {IUID_getJSON, -100}, {IUID_getFormattedText, -24}},
    {kParserMaskISBT, suitsIsbt, {ISBT_getJSON, -8}, {ISBT_getFormattedText, -8}},
    {kParserMaskAAMVA, suitsAamva, {AAMVA_getJSON, -5}, {AAMVA_getFormattedText, -5}},
    {kParserMaskHIBC, suitsHibc, {HIBC_getJSON, -3}, {HIBC_getFormattedText, -3}},
    {kParserMaskSCM, suitsScm, {SCM_getJSON, kNotParsed}, {SCM_getFormattedText, kNotParsed}},
};

// Turning bad_alloc into a negative result keeps the loop in parseCode going, so a later parser
// can still succeed.
ParserOutput run(const Entry& entry, std::string_view data)
{
    try {
        return entry.parse(data);
    } catch (const std::bad_alloc&) {
        return {entry.outOfMemoryResult};
    }
}

} // namespace

TQParserMask supportedParsers()
{
    TQParserMask mask = kParserMaskNone;
    for (const Parser& parser : kParsers)
        mask |= parser.mask;
    return mask;
}

ParserOutput parseCode(TQParserMask parserMask, const ParserInput& input, OutputMode mode)
{
    // An empty mask makes the loop skip every row, so short data shares the failure path below.
    // The length is only tested here; the parsers still get the whole of `input.data`.
    if (untilNul(input.data).size() < kMinDataLength)
        parserMask = kParserMaskNone;

    double lastError = kNotParsed;
    for (const Parser& parser : kParsers) {
        if ((parserMask & parser.mask) == 0 || !parser.suits(input))
            continue;
        ParserOutput output = run(mode == OutputMode::Json ? parser.json : parser.text, input.data);
        if (output.result >= 0)
            return output;
        // Only the code of the last failure survives; the failed parser's own text is dropped.
        lastError = output.result;
    }

    // Reached with kNotParsed when no parser ran or the last one returned just that. Other failure
    // codes go back without a text, even for JSON.
    if (mode == OutputMode::Json && lastError == kNotParsed)
        return {kNotParsed, std::string(kParserFailureDocument)};
    return {lastError};
}

} // namespace skaldo
