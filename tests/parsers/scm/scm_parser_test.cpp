/*
 * Checks how Structured Carrier Messages are turned into labelled lines and into JSON. A flawed
 * message still gives the fields read before the flaw, together with a warning number from 1 to 3
 * as the result; without a warning the result of the formatted text is its length. The JSON is
 * compared once without its white space and once byte for byte, since its layout is part of what
 * is tested.
 */
#include "parsers/scm/scm_parser.h"

#include "parsers/samples.h"
#include "parsers/support.h"

#include <gmock/gmock.h>

namespace skaldo::test {
namespace {

using testing::EndsWith;

// Ends with a separator, so that a case can start directly with the address.
const std::string kUpToAddress = "[)>^01|96152382802|840|001|1Z00004951|UPSN|06X610|159|1234567|1/1|12|Y|";

TEST(ScmParser, ReadsAllFourteenFields)
{
    const auto output = SCM_getFormattedText(kScmSample);
    EXPECT_EQ(output.text, "Format: Structured Carrier Message\nShip-To Postal Code: 152382802\n"
                           "Ship-To Country Code: 840\nClass of Service: 001\nTracking Number: 1Z00004951\n"
                           "SCAC: UPSN\nShipper Number: 06X610\nJulian Day of Pickup: 159\n"
                           "Shipment ID Number: 1234567\nPackage In Shipment: 1/1\nWeight in pounds: 12\n"
                           "Address Validation: Y\nShip-To Address: 634 ALPHA DR\nShip-To City: NEWARK\n"
                           "Ship-To State: NJ\n");
    EXPECT_EQ(output.result, output.text->size());
}

TEST(ScmParser, KeepsWhatItHasReadOfAFlawedMessage)
{
    struct Case {
        std::string end;
        int warning;
        std::string lastLine;
    };
    // A missing end gives warning 3, and the state is kept if it was reached. A city with nothing
    // after it is dropped, but one closed by RS and EOT is accepted without a state. NJX is too
    // long for a state and gives 2. The 80 X bring the message to 153 characters, which gives 1
    // before a field is read.
    const Case cases[] = {
        {"1 A ST|NEWARK|NJ^", 3, "Ship-To State: NJ\n"},
        {"1 A ST|NEWARK|NJ^!", 3, "Ship-To State: NJ\n"},
        {"1 A ST|NEWARK| NJ", 3, "Ship-To State: NJ\n"},
        {"1 A ST|NEWARK", 3, "Ship-To Address: 1 A ST\n"},
        {"1 A ST|NEWARK^~", 0, "Ship-To City: NEWARK\n"},
        {"1 A ST|NEWARK|NJ^^EXTRA^~", 0, "Ship-To State: NJ\n"},
        {"1 A ST|NEWARK|NJX^~", 2, "Ship-To City: NEWARK\n"},
        {std::string(80, 'X') + "^~", 1, "Format: Structured Carrier Message\n"},
    };
    for (const auto& [end, warning, lastLine] : cases) {
        const std::string data = withSeparators(kUpToAddress + end);
        const auto output = SCM_getFormattedText(data);
        EXPECT_EQ(output.result, warning ? warning : static_cast<int>(output.text->size())) << end;
        EXPECT_THAT(*output.text, EndsWith(lastLine)) << end;
        // A warning closes the JSON document with its number; otherwise the document ends in
        // Success.
        EXPECT_THAT(compactJson(SCM_getJSON(data)),
                    EndsWith(warning ? "\"Warning Code\":" + std::to_string(warning) + "}}" : "\"Success\"}"));
    }
}

TEST(ScmParser, WritesItsOwnJsonLayout)
{
    const std::string opening =
        "{\n\t\"Parser\":\t\"SCM\",\n\t\"Version\":\t\"1.0.0\",\n\t\"Symbology\":\t\"Maxicode\",\n"
        "\t\"Standard\":\t\"ANSI MH10.8M-1993\",\n\t\"Format\":\t\"Structured Carrier Message\"";
    const std::string tooLong = ",\n\t\"Warning\":\t{\"Warning Message\":\t\"Data field length is out of bounds. "
                                "The data might be compressed.\",\n\t\t\t\"Warning Code\":\t2}\n}";
    const std::string filler(60, 'X');

    // These 69 characters pass the check of the whole length, and the first field is then too
    // long. The next input has 49 and fails the earlier check.
    EXPECT_EQ(SCM_getJSON(withSeparators("[)>^01|96" + filler)).text, opening + tooLong);
    EXPECT_EQ(SCM_getJSON(withSeparators("[)>^01|96" + filler.substr(0, 40))).text,
              opening + ",\n\t\"Warning\":\t{\"Warning Message\":\t\"SCM data message length is out of bounds.\",\n"
                        "\t\t\t\"Warning Code\":\t1}\n}");
    // The quote and the tab are escaped, and the Latin-1 byte 0xE9 becomes a UTF-8 é. Two fields
    // are read before the filler overruns the third.
    EXPECT_EQ(SCM_getJSON(withSeparators("[)>^01|96\"\xe9\t|840|" + filler)).text,
              opening + ",\n\t\"Fields\":\t[{\"ID\":\t\"Ship-To Postal Code\",\n\t\t\t\"Value\":\t\"\\\"é\\t\"},\n" +
                  "\t\t\t{\"ID\":\t\"Ship-To Country Code\",\n\t\t\t\"Value\":\t\"840\"}]" + tooLong);

    // The length would do, but format 02 is refused outright, with no field or warning in the
    // document.
    const auto foreign = SCM_getJSON(withSeparators("[)>^02|96" + filler));
    EXPECT_EQ(foreign.result, -1);
    EXPECT_THAT(keysOf(foreign), testing::ElementsAre("Error"));
}

} // namespace
} // namespace skaldo::test
