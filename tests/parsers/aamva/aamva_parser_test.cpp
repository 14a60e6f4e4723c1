/*
 * Runs the AAMVA parser on cards built in memory and compares the JSON and text it returns with
 * expected rows. card() works out the designators from the subfiles it is given, so a test that
 * needs wrong or unusual ones writes its header by hand. The row helpers parse the card anew on
 * each call and pick one list from the JSON, with the values of the chosen keys joined by a bar.
 * The tests share only constants and these helpers, not parsed results.
 */
#include "parsers/aamva/aamva_parser.h"

#include "parsers/aamva/header.h"
#include "parsers/samples.h"
#include "parsers/support.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace skaldo::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::IsSupersetOf;
using testing::StartsWith;
using Rows = std::vector<std::string>;

// Nineteen characters: four up to the carriage return, five of file type, six of issuer number,
// then two digits each for version and jurisdiction version.
constexpr std::string_view kVersion8 = "@\n\036\rANSI 6360140801";
// This older form has no jurisdiction version, so it is two characters shorter than kVersion8.
constexpr std::string_view kYear2000 = "@\n\036\rANSI 63600001";
constexpr std::string_view kVehicle = "@\n\036\rAAMVA63600001";

/** A card with correct designators. Each subfile begins with its type; `header` ends before the number of entries. */
std::string card(const Rows& subfiles, std::string_view header = kVersion8)
{
    std::string start = fmt::format("{}{:02}", header, subfiles.size());
    // The count takes two digits and each designator ten: type, four-digit offset, four-digit
    // length. With kVersion8 and one subfile the body starts at 19 + 2 + 10 = 31.
    const std::size_t bodyOffset = start.size() + 10 * subfiles.size();
    std::string body;
    for (const std::string& subfile : subfiles) {
        // The length includes the closing carriage return, so DLDAQ123 is entered as 0009. Four
        // digits are only a minimum width: a subfile of 9999 characters or more would widen its
        // designator and make the offsets wrong.
        start += fmt::format("{}{:04}{:04}", subfile.substr(0, 2), bodyOffset + body.size(), subfile.size() + 1);
        body += subfile + '\r';
    }
    return start + body;
}

std::string withVersion(int version)
{
    // Padding to two digits matters, since the header is read by position: version 3 must become
    // 03.
    return fmt::format("@\n\036\rANSI 636014{:02}01", version);
}

Rows fields(std::string_view data)
{
    return rowsOf(AAMVA_getJSON(data), "Fields", {"ID", "Value"});
}

Rows unmatched(std::string_view data)
{
    return rowsOf(AAMVA_getJSON(data), "Non-matched Fields", {"Raw Value"});
}

/** But for those about missing elements, which the short cards of these tests all have. */
Rows warnings(std::string_view data)
{
    Rows rows = rowsOf(AAMVA_getJSON(data), "Warnings", {"Code", "Details"});
    // The bar in the prefix limits this to code 2; a plain "2" would also drop codes such as 20.
    std::erase_if(rows, [](const std::string& row) { return row.starts_with("2|"); });
    return rows;
}

TEST(AamvaParser, ReadsAWellFormedLicence)
{
    const auto output = AAMVA_getJSON(kAamvaSample);
    EXPECT_THAT(compactJson(output),
                StartsWith(R"({"Parser":"AAMVA","Version":"08","File Type":"ANSI ","Card Type":"Driver License",)"
                           R"("Issuer Identification Number":"636014","State":"California","Status":"Success",)"
                           R"("Fields":[{"ID":"DCA","Description":"Jurisdictionspecific vehicle class","Detailed )"));
    EXPECT_THAT(keysOf(output), testing::Not(Contains(testing::AnyOf("Warnings", HasSubstr("Non-matched")))));
    EXPECT_EQ(fields(kAamvaSample).size(), 23U);
    // A trailing bar stands for a key that is there with an empty value, as for ZCB. A key that is
    // absent adds no bar, as for NAME below, which has no Value_US.
    EXPECT_THAT(rowsOf(output, "Jurisdiction-specific Codes", {"ID", "Value"}), ElementsAre("ZCA|GRN", "ZCB|"));
    EXPECT_THAT(rowsOf(output, "Adapted", {"ID", "Value", "Value_US"}),
                ElementsAre("NAME|JOHN Q SMITH JR", "DOB|05061985|05061985", "ISSUED|03042022|03042022",
                            "EXPIRES|01022030|01022030", "ADDRESS|1 MAIN ST, ANYTOWN, CA", "GENDER|1",
                            "HEIGHT|069 in|069"));
}

TEST(AamvaParser, WritesText)
{
    // The byte 0xDC is Ü in Latin-1, and the text must carry it as UTF-8. The lines follow the
    // parser's own order, not the card's: DCS comes before DAQ. DCA gets no line on this
    // identification card.
    EXPECT_EQ(AAMVA_getFormattedText(card({"IDDAQ7\nDCAC\nDCSM\xdcLLER", "ZVZVA01"}, "@\n\036\rANSI 9999990801")).text,
              "Parser: VAZUD2\nVersion: 08\nFile Type: ANSI \nCard Type: Identification Card\nINN: 999999\n"
              "State: Unknown\nStatus: Success\nCustomer Family Name: MÜLLER\nCustomer ID Number: 7\nZVA: 01\n");
}

TEST(AamvaParser, ToleratesKnownHeaderVariants)
{
    // `start` is all that precedes the first subfile, designators included; `variant` is the
    // number that the parser's warning must name.
    struct Case {
        std::string start;
        int variant;
    };
    // Each offset equals the length of its `start`, so only the header departs from the standard.
    // Variant 1 lacks the record separator: 20 characters and a 10-character designator give 30.
    // Variant 5 has one digit too many in its designator, which gives 32.
    const Case cases[] = {
        {"@\n\rANSI 636014080101DL00300000", 1},
        {"@\n\036\rANSI 6360140801DL00290000", 2},
        {"@\n\034\rANSI 636014080101DL00310000", 4},
        {"@\n\036\rANSI 636014080101DL003200000", 5},
        {"@\n\rANSI 6360140101DL00280000", 7},
        {" @\n\036\rANSI 636014080101DL00320000", 8},
        {"@\n\036\rANSI \n636014\n08\n01\n02DL\n0051\n0000\nZV\n0000\n0000\n", 9},
        {"@\r\n\036\r\nANSI 636014080101DL00330000", 10},
    };
    // Kept apart because these versions hold the name in DAA instead of DCS. The fourth pads its
    // offset and length with spaces, and the last has an issuer number of only five digits.
    const Case year2000Cases[] = {
        {"@\n\036\rANSI6360000101DL00280000", 2},  {"@\n\036\rAAMVA6360000101DL00290000", 3},
        {"@\n\rAAMVA63600001DL00260000", 8},       {"@\n\034\rAAMVA63600001DL  27 204", 9},
        {"@\n\034\rANSI 360260101DL00280000", 12},
    };
    const auto expectVariant = [](const std::string& data, int variant, std::string_view field) {
        // The space after the number keeps variant 1 from also matching a warning about variant
        // 10.
        EXPECT_THAT(warnings(data), Contains(StartsWith(fmt::format("9|Custom dynamic header {} ", variant))));
        EXPECT_THAT(fields(data), ElementsAre(field, "DAQ|123")) << variant;
    };
    for (const auto& [start, variant] : cases)
        expectVariant(start + "DLDAQ123\nDCSDOE\r", variant, "DCS|DOE");
    for (const auto& [start, variant] : year2000Cases)
        expectVariant(start + "DLDAQ123\nDAADOE\r", variant, "DAA|DOE");

    // The five digits 36026 must still lead to the issuer's state.
    EXPECT_THAT(*AAMVA_getFormattedText(year2000Cases[4].start + "DLDAQ123\nDAADOE\r").text, HasSubstr("Arizona"));
}

TEST(AamvaParser, RejectsWhatIsNoCard)
{
    // In order: cut off within the header, no header at all, unknown file type, no entries, no
    // body, a body without a subfile, unknown subfile type, version 0, and more than ten subfiles.
    const std::pair<std::string, int> cases[] = {
        {std::string(kAamvaSample.substr(0, 24)), -1},
        {std::string(30, 'A'), -2},
        {"@\n\036\rXXXX 636014080101DL00310009DLDAQ123\r", -2},
        {"@\n\036\rANSI 636014080100DL00310009DLDAQ123\r", -1},
        {"@\n\036\rANSI 636014080101DL00310009", -1},
        {"@\n\036\rANSI 636014080101DL00310009123456789", -1},
        {card({"XXDAQ123"}), -1},
        {card({"DLDAQ123"}, withVersion(0)), -6},
        {card(Rows(11, "DLDAQ123")), -8},
    };
    for (const auto& [data, result] : cases) {
        const auto output = AAMVA_getJSON(data);
        EXPECT_EQ(output.result, result) << data;
        EXPECT_FALSE(output.text);
    }

    // Called directly because AAMVA_getJSON accepts this separator as header variant 4, so the
    // error of the standard form would not show. Octal 034 is 0x1C, and positions count from 0.
    aamva::CardData record{.form = aamva::headerFormsOf(aamva::Layout::Dl2016).data()};
    // An assertion that ends the test, since the next check dereferences the error.
    ASSERT_FALSE(readHeader("@\n\034\rANSI 636014080101", record));
    EXPECT_EQ(record.status.error()->details,
              "The field Record Separator has a value of '0x1C' on position 2. It cannot be casted to 0x1E.");
}

TEST(AamvaParser, TrustsTheDataOverItsDesignators)
{
    // Each text starts with the number of entries, so one designator puts the body at 31, two at
    // 41 and three at 51. In the second case the body lacks its DL type: offset 32 points straight
    // at DAQ, and 7 characters from there end at index 38. The last case announces two entries but
    // has one designator, and no warning is expected.
    const std::pair<std::string, Rows> cases[] = {
        {"01DL00300009DLDAQ123\r",
         {"10|The DL subfile offset is 30. It doesn't match the expected offset of 31. The expected offset will be "
          "used."}},
        {"01DL00320099\nDAQ123\r",
         {"11|The DL subfile length is 99. It doesn't match the expected length of 7. "
          "The expected length (input end index of 38) will be used."}},
        {"03DL00510009ZV00670007ZX00600007DLDAQ123\rZXZXA1\rZVZVA2\r",
         {"12|The order of located subfiles was different that the order of their subfile designators."}},
        {"02DL00410009ZV00020007DLDAQ123\r",
         {"13|The parser found 1 subfiles. It is less than the expected 2 subfiles. The subfiles [ZV] are missing."}},
        {"03DL00510009ZC00600011ZV00710007DLDAQ123\rZCZCA1\nZCB2",
         {"13|The parser found 2 subfiles. It is less than the expected 3 subfiles. The subfiles [ZV] are missing."}},
        {"02DL00310019DLDAQ123\nZZZZZZZZZ\r", {}},
    };
    for (const auto& [rest, expected] : cases) {
        const std::string data = std::string(kVersion8) + rest;
        EXPECT_THAT(warnings(data), ElementsAreArray(expected));
        EXPECT_THAT(fields(data), ElementsAre("DAQ|123")) << rest;
    }
}

TEST(AamvaParser, ReadsACardWithOnlyAJurisdictionsSubfile)
{
    const auto output = AAMVA_getJSON(card({"ZVZVA01\nother"}));
    EXPECT_THAT(rowsOf(output, "Jurisdiction-specific Codes", {"ID", "Value"}), ElementsAre("ZVA|01"));
    EXPECT_THAT(rowsOf(output, "Non-matched Codes", {"Raw Value"}), ElementsAre("other"));
    // The seven adapted entries are written even when no DL or ID subfile supplies a value; each
    // is then empty.
    EXPECT_THAT(rowsOf(output, "Adapted", {"Value"}), ElementsAreArray(Rows(7)));
}

TEST(AamvaParser, ExpectsTheElementsOfTheCardsVersion)
{
    // Holds the given name under both identifiers: version 3 takes DCT, the later versions tested
    // take DAC and leave DCT unmatched.
    const Rows subfiles{"DLDCSSMITH\nDCTJOHN QUINCY\nDACJOHN"};
    EXPECT_THAT(fields(card(subfiles, withVersion(3))), ElementsAre("DCS|SMITH", "DCT|JOHN QUINCY"));
    for (const int version : {4, 9, 10, 11}) {
        EXPECT_THAT(fields(card(subfiles, withVersion(version))), ElementsAre("DCS|SMITH", "DAC|JOHN")) << version;
        EXPECT_THAT(unmatched(card(subfiles, withVersion(version))), ElementsAre("DCTJOHN QUINCY"));
    }
}

TEST(AamvaParser, DoesNotTakePartOfAValueForAnIdentifier)
{
    // GOLDBACH contains the letters DBA, yet the date must come from the real DBA element after
    // it.
    EXPECT_THAT(fields(card({"DLDCSGOLDBACH\nDBA01022030\nDAQ1"})),
                ElementsAre("DBA|01022030", "DCS|GOLDBACH", "DAQ|1"));
    // Not even where the element is missing, and the value is in a piece that nothing claims.
    EXPECT_THAT(fields(card({"DLDCTGOLDBACH\nDZZ1 DAWSON ST\nDAQ1"})), ElementsAre("DAQ|1"));
    EXPECT_THAT(unmatched(card({"DLDCSDOE\nXYZDAQ123"})), ElementsAre("XYZDAQ123"));
    // Leftover line ends must not be reported as a piece of their own.
    EXPECT_THAT(unmatched(card({"DLDCSDOE\n\r"})), IsEmpty());
}

TEST(AamvaParser, WarnsOfElementsThatDepartFromTheirDefinition)
{
    // `field` is the expected row of ID, value and warning indexes; the last part is absent when
    // the element has no warning.
    struct Case {
        std::string piece;
        std::string field;
        Rows warnings;
    };
    const std::string twoDashes =
        "4|The DBB mandatory field contains 2 char(s) with data different than the expected N type.";
    // The indexes count the missing-element warnings too, though warnings() drops them, which is
    // why DAH has 1. A date such as 01-02-1985 keeps its ten characters, while 1985-01-02 is cut
    // to eight. The subfile starts at 31 and its data at 33, so XY" pushes DAQ to 36.
    const Case cases[] = {
        {"DAQ", "DAQ||[0]", {"5|The DAQ mandatory field contains no data."}},
        {"DAH", "DAH||[1]", {"5|The DAH optional field contains no data."}},
        {"DBB01-02-1985", "DBB|01-02-1985|[0]", {twoDashes}},
        {"DBB1985-01-02",
         "DBB|1985-01-|[0,1]",
         {twoDashes, "7|The DBB mandatory field contains data with length 10. It is higher than the expected length "
                     "of 8. The extra data is [02]."}},
        {"DAK12345",
         "DAK|12345|[0]",
         {"6|The DAK mandatory field contains data with length 5. It is lower than the expected fixed length of 11."}},
        {"XY\"DAQ123",
         "DAQ|123|[0]",
         {"8|The DAQ mandatory field is located at index 36. It is 3 chars further than the expected position at "
          "index 33. The extra data is [XY\"]."}},
        {"DCSO\"NE\\IL", "DCS|O\"NE\\IL", {}},
    };
    for (const Case& each : cases) {
        const std::string data = card({"DL" + each.piece + "\n"});
        EXPECT_THAT(rowsOf(AAMVA_getJSON(data), "Fields", {"ID", "Value", "WarningIndexes"}), ElementsAre(each.field));
        EXPECT_THAT(warnings(data), ElementsAreArray(each.warnings));
    }
}

TEST(AamvaParser, ReadsVehicleDocuments)
{
    // The MC fields are expected first although IR comes first on the card.
    const auto output = AAMVA_getJSON(card({"IRVBC3", "MCMAN123\nMAAACME\nMAK1 A ST\nMALANYTOWN"}, kVehicle));
    EXPECT_THAT(rowsOf(output, "Fields", {"ID", "Description"}),
                ElementsAre("MAN|USDOT number", "MAA|Carrier name", "MAK|Street address", "MAL|City",
                            "VBC|Number of seats/axles"));
    EXPECT_THAT(rowsOf(output, "Warnings", {"Description", "Details"}),
                Contains("MISSING MANDATORY ELEMENTS|The parser found 4 mandatory fields in MC subfile. It is less "
                         "than the expected 6 fields. The fields [MAI|MAO] are missing."));
    EXPECT_THAT(*output.text, testing::AllOf(HasSubstr("non-DL/ID Card"), testing::Not(HasSubstr("Adapted"))));
}

TEST(AamvaParser, AdaptsValuesToOneForm)
{
    // Only the listed rows are compared. Heights become inches in three digits: 175 / 2.54 is
    // 68.9, so 069, and 509 is 5 * 12 + 9 = 69. 313 would mean 13 inches over 3 feet and gets no
    // US value. The issue date is already cut to 1985-01-, without its day. With two DL subfiles
    // the first name wins, but the gender is still taken from the second. Blank parts are left out
    // of names and addresses.
    const std::pair<std::string, Rows> cases[] = {
        {card({"DLDCSSMITH\nDCTJOHN QUINCY"}, withVersion(3)), {"NAME|JOHN QUINCY SMITH"}},
        {card({"DLDCSSMITH\nDAD \nDACJOHN\nDAG 1 MAIN ST \nDAJVA\nDBCF"}),
         {"NAME|JOHN SMITH", "ADDRESS|1 MAIN ST, VA", "GENDER|2"}},
        {card({"DLDBB19850102\nDBA01-02-2025\nDBD1985-01-02"}),
         {"DOB|19850102|01021985", "EXPIRES|01-02-2025|01022025", "ISSUED|1985-01-02|"}},
        {card({"DLDBA01022030\rZVZVA01"}), {"EXPIRES|01022030|01022030"}},
        {card({"DLDAU175 cm"}), {"HEIGHT|175 cm|069"}},
        {card({"DLDAU025 cm"}), {"HEIGHT|025 cm|010"}},
        {card({"DLDAU020 CM"}), {"HEIGHT|020 CM|"}},
        {card({"DLDCSFIRST", "DLDCSSECOND\nDBCM"}), {"NAME|FIRST", "GENDER|1"}},
        {card({"DLDAU509\nDAASMITH,JOHN,Q\nDABOTHER"}, kYear2000), {"NAME|SMITH,JOHN,Q", "HEIGHT|509|069"}},
        {card({"DLDAU5-09\nDAR1\nDABSMITH\nDAFDR\nDAI \nDANANYTOWN"}, kYear2000),
         {"NAME|DR SMITH", "HEIGHT|5-09|069", "ADDRESS|ANYTOWN"}},
        {card({"DLDAU5'9\nDAR1"}, kYear2000), {"HEIGHT|5'9|069"}},
        {card({"DLDAU313\nDAR1"}, kYear2000), {"HEIGHT|313|"}},
        {card({"DLDAV175\nDAR1"}, kYear2000), {"HEIGHT|175|"}},
    };
    for (const auto& [data, expected] : cases)
        EXPECT_THAT(rowsOf(AAMVA_getJSON(data), "Adapted", {"ID", "Value", "Value_US"}), IsSupersetOf(expected));
}

TEST(AamvaParser, FailsACardWithTooManyWarnings)
{
    // The structure is correct; nine bad values in each of two subfiles are what exceeds the
    // limit.
    const std::string data = card(Rows(2, "DLDBAx\nDBBx\nDBDx\nDDBx\nDDCx\nDDHx\nDDIx\nDDJx\nDAWx"));
    const auto json = AAMVA_getJSON(data);
    // Unlike a rejected card, this one gives a positive result for the JSON, whose status says
    // Failed, and a text that is present but empty.
    EXPECT_GT(json.result, 0);
    EXPECT_THAT(compactJson(json), StartsWith(R"({"Parser":"VAZUD2","Status":"Failed",)"
                                              R"("Error":{"Code":-9,"Description":"MAX WARNINGS EXCEEDED",)"));
    EXPECT_EQ(AAMVA_getFormattedText(data).text, "");
}

TEST(AamvaParser, DoesNotCutLongOutputs)
{
    const std::string value(20000, 'X');
    // Written by hand because the length of ZV does not fit four digits and is given as 0000. DL
    // starts at 21 + 20 = 41 and takes 7 characters, so ZV starts at 48.
    const std::string data = std::string(kVersion8) + "02DL00410007ZV00480000DLDAQ1\rZVZVA" + value;
    EXPECT_THAT(rowsOf(AAMVA_getJSON(data), "Jurisdiction-specific Codes", {"Value"}), ElementsAre(value));
    EXPECT_THAT(*AAMVA_getFormattedText(data).text, testing::EndsWith(value + "\n"));
}

} // namespace
} // namespace skaldo::test
