/*
 * Checks how GS1 element strings are split into identifiers and values, which error codes bad data
 * gives, and the exact JSON. The tests call GS1_getFormattedText and GS1_getJSON directly, without
 * the dispatcher.
 */
#include "parsers/gs1/gs1_parser.h"

#include "parsers/support.h"

#include <gmock/gmock.h>

namespace skaldo::test {
namespace {

using namespace std::string_view_literals;

TEST(Gs1Parser, SplitsElementStrings)
{
    // Ninety characters fill the value of identifier 91, so the 21 after it starts a new field
    // without a separator. In the same way 10 ends after 20 characters, while the shorter
    // "10ABC21XYZ" stays one value. Fixed lengths work alike: 3103 takes the six digits 001234,
    // and 37 begins right after them.
    const std::string ninety(90, 'X');
    const std::pair<std::string, std::string> cases[] = {
        {"]C1|011234567890123117251231", "(01) 12345678901231 (17) 251231 "},
        {"10ABC|21XYZ", "(10) ABC (21) XYZ "},
        {"10ABC21XYZ", "(10) ABC21XYZ "},
        {"10ABCDEFGHIJKLMNOPQRST21X", "(10) ABCDEFGHIJKLMNOPQRST (21) X "},
        {"31030012343712", "(3103) 001234 (37) 12 "},
        {"2531234567890123ABCDE", "(253) 1234567890123ABCDE "},
        {"39421500|7035276AB", "(3942) 1500 (7035) 276AB "},
        {"800612345678901231010221X", "(8006) 123456789012310102 (21) X "},
        {"425276250380724620", "(425) 276250380724620 "},
        {"91" + ninety + "21X", "(91) " + ninety + " (21) X "},
        {"10|01123", "(10)  (01) 123 "},
        {"310", "(310)  "},
        {"10Z\xfcrich|21Z\xc3\xbcrich", "(10) Zürich (21) Zürich "},
        {"", ""},
    };
    for (const auto& [data, expected] : cases)
        EXPECT_EQ(GS1_getFormattedText(withSeparators(data)).text, expected);
}

TEST(Gs1Parser, RejectsUnknownIdentifiers)
{
    // The code -1 is expected for unknown identifiers and for a NUL in the data, which sv
    // preserves. In "17251231800" the date is complete but the trailing 800 is not a whole
    // identifier, so the message as a whole fails with -2 and the good first field is not
    // returned.
    const std::pair<std::string_view, int> cases[] = {
        {"512", -1}, {"6123", -1}, {"ABC", -1}, {"10A\0B"sv, -1}, {"14251231", -2}, {"394X1", -2}, {"17251231800", -2},
    };
    for (const auto& [data, code] : cases) {
        const auto output = GS1_getFormattedText(data);
        EXPECT_EQ(output.result, code) << data;
        EXPECT_FALSE(output.text);
    }
}

TEST(Gs1Parser, WritesJson)
{
    EXPECT_EQ(compactJson(GS1_getJSON("0112345678901231")),
              R"j({"Parser":"GS1","Status":"Success","Fields":[{"ID":"01",)j"
              R"j("Description":"Global Trade Item Number (GTIN)","Value":"12345678901231","Type":"String"}],)j"
              R"j("Error":{"Error Message":"Success","Error Code":0}})j");
    // Empty data is a success with an empty field list, not an error.
    EXPECT_EQ(compactJson(GS1_getJSON("")),
              R"({"Parser":"GS1","Status":"Success","Fields":[],"Error":{"Error Message":"Success","Error Code":0}})");
    EXPECT_EQ(
        compactJson(GS1_getJSON("14")),
        R"({"Parser":"GS1","Status":"Failed","Error":{"ErrorMessage":"Invalid GS1 code was found.","ErrorCode":-2}})");
}

} // namespace
} // namespace skaldo::test
