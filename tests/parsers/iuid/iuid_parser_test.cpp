/*
 * Checks the identifier the IUID parser builds, the fault it names, and the text and JSON it
 * writes. Rows are written with printable separators: message() adds the opening and closing of an
 * ISO/IEC 15434 message around a body, while tests of that envelope call withSeparators()
 * directly. Expected faults go through expectFailure(), which compares the code and the exact
 * wording, so rewording a fault in the parser means changing its row here.
 */
#include "parsers/iuid/iuid_parser.h"

#include "parsers/iuid/message.h"
#include "parsers/samples.h"
#include "parsers/support.h"

#include <gmock/gmock.h>

namespace skaldo::test {
namespace {

using testing::ElementsAre;

/** `body` is the format code and the elements. */
std::string message(const std::string& body)
{
    // The body "06|S1" becomes "[)>", RS, "06", GS, "S1", RS, EOT. A body therefore cannot hold |,
    // ^ or ~ as data.
    return withSeparators("[)>^" + body + "^~");
}

// `code` is a double because some codes have a fraction, such as -3.1. `input` owns its text
// because some rows join strings to build it; the expected texts are literals, so a view is
// enough.
struct Failure {
    std::string input;
    double code;
    std::string_view text;
};

// The callers complete an input in different ways, so `data` comes separately and
// `expected.input`, the readable form, labels a failed check.
void expectFailure(const std::string& data, const Failure& expected)
{
    const auto error = iuid::IUID_parse(data).error;
    // ASSERT returns from this helper alone: the lines below do not read an absent error, and the
    // caller's loop goes on with its next row.
    ASSERT_TRUE(error) << expected.input;
    EXPECT_EQ(error->code, expected.code) << expected.input;
    EXPECT_EQ(error->message, expected.text) << expected.input;
}

TEST(IuidParser, BuildsTheUii)
{
    // The identifier joins issuer, part or lot, and serial. Some qualifiers add a prefix to the
    // issuer: 17V gives D, 12V gives UN and 7L gives LD, while 3V and 18V add none. So 17V1A2B3,
    // 1PPN7 and S99 become D + 1A2B3 + PN7 + 99.
    const std::pair<std::string, std::string_view> cases[] = {
        {"05|0112345678901231|21S1", "12345678901231S1"},
        {"05|95ABCD|10L1|21S1", "ABCDL1S1"},
        {"05|8004ASSET1", "ASSET1"},
        {"06|17V1A2B3|1PPN7|S99", "D1A2B3PN799"},
        {"06|12V123456789|1TL1|S99", "UN123456789L199"},
        {"06|3V0614141|1PPN7|S99", "0614141PN799"},
        {"06|7LW12345|1PPN7|S99", "LDW12345PN799"},
        {"06|18VLH1234|1PPN7|S99", "LH1234PN799"},
        {"06|25SUN123456789ABC", "UN123456789ABC"},
        {"06|18S1A2B399", "D1A2B399"},
        {"06|22S1F00AB12", "1F00AB12"},
        {"06|22S01012345678", "01012345678"},
        {"12|MFR 1A2B3|PNO 123|SEQ 456", "D1A2B3123456"},
        {"12|SPL 1A2B3|UCN 456", "D1A2B3456"},
        {"DD|USN 1A2B3456", "D1A2B3456"},
    };
    for (const auto& [body, uii] : cases) {
        // The added blanks show that white space around a message does not disturb the parser.
        const auto record = iuid::IUID_parse("  " + message(body) + " ");
        EXPECT_FALSE(record.error) << body;
        EXPECT_EQ(record.uii, uii);
    }
    // RS and EOT are missing here, yet the identifier is built, as a group separator ends the last
    // element.
    EXPECT_EQ(iuid::IUID_parse(withSeparators("[)>^06|25SD123|")).uii, "D123");
}

TEST(IuidParser, NamesFaultsOfSyntax)
{
    // Most rows break off or spoil the envelope at a later point than the row before. Characters
    // are reported by their signed value, so the byte 0xE9 appears as 233 - 256 = -23.
    const Failure cases[] = {
        {"[]", -1, "Invalid ISO 15434 Start String. Instead the first 3 characters found are []."},
        {"[)>", -9, "Expected First Record Separator but IUID contains no more data."},
        {"[)>\xe9", -9, "Missing First Record Separator. Expected ASCII 30, found -23."},
        {"[)>^07|", -2, "UID contains an incorrect format code:  Found format 07."},
        {"[)>^06S", -8, "Missing First Group Separator (GS). Expected ASCII 29, found 83."},
        {"[)>^06|S1^", -10, "No EOT found at the end of IUID. ASCII 4 was expected but not found."},
        {"[)>^06|S1^A", -10, "Did not find EOT after second record separator (RS). Expected ASCII 4, found 65."},
        {"[)>^06|S1~", -9, "Did not find second record separator (RS) before EOT. Expected ASCII 30, found 4."},
        {"[)>^06|S1", -10, "EOT expected. Instead the following char code was found:  49."},
        {"[)>^06|S12a3^~", -6, "Invalid character in data string. Found '97' (ASCII 97)."},
        {"[)>^06|S1|S2^~", -15, "A Duplicate Data Identifier (S) was Found."},
        {"[)>^12|MFR1A2B3^~", -23, "No Space After Text Element Identifier."},
    };
    for (const Failure& failure : cases)
        expectFailure(withSeparators(failure.input), failure);
}

TEST(IuidParser, NamesTheFirstBrokenRule)
{
    const Failure cases[] = {
        {"05|011234567890123|21S", -4, "Invalid GTIN - Too Short: 13 characters."},
        {"05|95ABCD|21S", -14, "Invalid IUID - Missing Lot/Batch Number."},
        {"05|0112345678901231|21" + std::string(21, '1'), -5, "Invalid Serial Number - Too Long:  21 characters."},
        {"05|80031234", -6, "Invalid IUID - GRAI Too Short."},
        {"06|17V1A2B3|S12345", -21, "Invalid IUID - Missing Original Part Number or Lot/Batch Number."},
        {"06|1P2", -11, "Invalid IUID - Missing Serial Number"},
        {"06|17V1A2B3|1P2|1T3|S1", -20, "Invalid IUID - Contains Both a Lot/Batch and Original Part Number."},
        {"06|25SLX1", -22, "Invalid Issuing Agency Code (Second Character)."},
        {"06|25SX1", -22, "Invalid Issuing Agency Code (First Character): Found X."},
        {"06|25SD1|22S1F00AB12", -16, "More than one concatenated UII string was found in the IUID."},
        {"06|I1234567890123456", -6, "Invalid IUID - VIN Too Short."},
        {"06|22S00123456", -6, "Invalid IUID - Invalid Manufacturer Code."},
        {"06|22S123456789", -6, "Invalid IUID - ESN Wrong Length."},
        {"06|17V1AOB2|1P2|S1", -3.1, "Invalid CAGE (1AOB2) - One of the Middle 3 Characters is an 'O'."},
        {"06|17VABIDQ", -3.1, "Invalid CAGE (ABIDQ) - Ending Character Incorrect (1st Rule)."},
        {"12|CAG ABIDQ", -3.1, "Invalid CAGE (ABIDQ) - One of the Middle 3 Characters is an 'I'."},
        {"06|17VB123C", -3.1, "Invalid CAGE (B123C) - Ending Character Incorrect (2nd Rule)."},
        {"06|17V1234X", -3.1, "Invalid CAGE (1234X) - Ending Character Incorrect (3rd Rule)."},
        {"06|12V123456789|17V1A2B3|1P2|S1", -19, "Found two enterprise identifiers: 17V and 12V."},
        {"06|12V12345678", -3.2, "Invalid DUNS - Too Short."},
        {"06|12V12345678901", -3.2, "Invalid DUNS - Wrong Length."},
        {"06|7L1A2345", -3.3, "Invalid DoDAAC (1A2345) - Second Character Not Numeric."},
        {"12|EUC 061414A", -3.4, "Invalid GS1 US Company Prefix - Non-Numeric Characters."},
        {"06|18S1A2B3" + std::string(31, '1'), -5,
         "Serial Number is too long at 31 characters. It should not be over 30 characters."},
        {"12|MFR 1A2B3|PNO 123", -11, "Invalid IUID - Missing Unique Component Number or Missing Serial Number."},
        {"12|CAG 1A2B3|SER 1|UCN 2", -18, "More than one serial number data qualifier was found in the IUID."},
        {"12|CAG 1A2B3|LOT 1|BII 2|SEQ 3", -17, "More than one lot/batch number data qualifier was found in the iUID."},
        // An empty value is a missing one.
        {"06|17V1A2B3|1PPN7|S", -11, "Invalid IUID - Missing Serial Number."},
        {"06|18S1A2B3", -11, "Invalid IUID - Missing Serial Number."},
        {"12|USN ", -21, "Invalid IUID - Missing Required Data."},
    };
    for (const Failure& failure : cases)
        expectFailure(message(failure.input), failure);
}

TEST(IuidParser, WritesElementsAndWarnings)
{
    EXPECT_EQ(IUID_getFormattedText(kIuidSample).text, "(17V) 1A2B3\n(1P) PN7\n(S) 99");

    // The body mixes elements without a known identifier, x and y, with known ones, and the z
    // follows the end of the message.
    const auto output = IUID_getJSON(message("DD|x|UID D123|PNR 7|y") + "z");
    EXPECT_THAT(keysOf(output),
                ElementsAre("Parser", "Status", "Fields", "formattedResult", "warnings", "error", "UII"));
    // Both x and y are filed under UNKNOWN, which has a single row holding the later value.
    EXPECT_THAT(rowsOf(output, "Fields", {"ID", "Description", "Value"}),
                ElementsAre("UNKNOWN|UNKNOWN|y", "UID|Complete UII|D123", "PNR|UNKNOWN|7"));
    // Code 94 is listed twice, so repeated warnings are not merged.
    EXPECT_THAT(rowsOf(output, "warnings", {"warningCode"}), ElementsAre("95", "94", "91", "94", "92"));

    EXPECT_THAT(rowsOf(IUID_getJSON(message("12|SPL 1A2B3|UCN 456")), "Fields", {"Description"}),
                ElementsAre("Commercial and Government Entity/NATO Commercial and Government Entity",
                            "Serial Number within Enterprise Identifier"));
    EXPECT_THAT(rowsOf(IUID_getJSON(message("06|17V1A2B3|1PPN7|S99|30P1")), "Fields", {"ID", "Description"}),
                testing::Contains("30P|UNKNOWN"));
}

TEST(IuidParser, ReportsAFractionalCodeWholeOnlyInTheJsonResult)
{
    // The issuer O1234 breaks a CAGE rule whose code is -3.1, and the formatted text returns that
    // code unchanged.
    const std::string data = message("06|18SO123499");
    EXPECT_EQ(IUID_getFormattedText(data).result, -3.1);

    const auto output = IUID_getJSON(data);
    // The JSON result drops the fraction, but errorCode inside the document keeps it. The UII is
    // written in spite of the error.
    EXPECT_EQ(output.result, -3);
    EXPECT_EQ(compactJson(output),
              R"j({"Parser":"IUID","Status":"Failed","error":{"errorMessage":"Invalid CAGE (O1234) - Incorrect First )j"
              R"j(Character (Starts with \"O\").","errorCode":-3.1},"UII":"DO123499"})j");
}

} // namespace
} // namespace skaldo::test
