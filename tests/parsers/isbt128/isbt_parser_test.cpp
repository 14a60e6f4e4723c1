/*
 * Checks the ISBT 128 parser from raw data to explained lines. Most tests go through linesOf,
 * which parses a message with IsbtParse, loads the lookup lists with IsbtTablesInit and turns both
 * into lines with interpretString. The others call ISBT_getFormattedText and ISBT_getJSON, where
 * error codes and document layout matter. Because those entry points read the lists once per
 * process, the test of the environment variable needs a process of its own, whereas linesOf can
 * use a different directory on each call.
 */
#include "parsers/isbt128/isbt_parser.h"

#include "parsers/isbt128/interpretation.h"
#include "parsers/samples.h"
#include "parsers/scratch_directory.h"
#include "parsers/support.h"

#include <gmock/gmock.h>

namespace skaldo::test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsSupersetOf;
using Lines = std::vector<std::string>;

// Reads as facility A9999, year 12, sequence number 345678 and the flag 00. Several tests append
// other structures or flags to the same layout.
const std::string kDonation = "=A99991234567800";

/** The lines of a message after its first "Data Structure" line, with the lists in a directory. */
Lines linesOf(std::string_view data, const std::filesystem::path& directory = "/nonexistent")
{
    // Errors are returned in place of lines, so a message that fails to parse shows its errors in
    // the mismatch instead of passing unnoticed.
    const auto message = isbt128::IsbtParse(data);
    if (!message.errors.empty())
        return message.errors;
    // The default directory does not exist, so the expected lines rest on the built-in
    // descriptions alone and not on lists installed on the machine.
    const auto lines = interpretString(message.structures, isbt128::IsbtTablesInit(directory), OutputMode::Json);
    // Drops the heading of the first structure, which the tests don't repeat. Headings of later
    // structures stay. There must be at least one line, or begin() + 1 would be invalid.
    return {lines.begin() + 1, lines.end()};
}

// Compares complete line lists in order, so a missing, extra or moved explanation fails. The data
// is printed to identify the failing row.
void expectLines(std::initializer_list<std::pair<std::string_view, Lines>> cases)
{
    for (const auto& [data, lines] : cases)
        EXPECT_THAT(linesOf(data), ElementsAreArray(lines)) << data;
}

TEST(IsbtParser, WritesTextAndJson)
{
    // Spaces around the message are ignored. The asterisk marks lines whose meaning may need a
    // remote look-up, which the closing note explains.
    EXPECT_EQ(ISBT_getFormattedText(" " + kDonation + " ").text,
              "Data Structure 001\n(DIN) A999912345678\n*(FIN) A9999\n*(YEAR) 12\n*(SEQ NUM) 345678\n"
              "Flag not used; null value\n\n* Remote look-up may be required for actual value");

    // In the patient number 0104*)x( the 01 selects the wrist band and 04 is the length of the
    // rest. That rest contains the asterisk and parentheses with which the lines themselves are
    // marked up, so it shows that splitting a line into ID and value leaves them intact.
    const auto output = ISBT_getJSON(kDonation + "&#0104*)x(");
    EXPECT_THAT(keysOf(output), ElementsAre("Parser", "Type: ", "Status", "Fields", "Error"));
    EXPECT_THAT(rowsOf(output, "Fields", {"ID", "Value"}),
                ElementsAre("NOTE|(DIN) A999912345678", "FIN| A9999", "YEAR| 12", "SEQ NUM| 345678",
                            "NOTE|Flag not used; null value\n", "NOTE|Data Structure 025",
                            "Patient Identification Number| 0104*)x(", "NOTE|Wrist band ", "NOTE|Patient ID # *)x("));

    // The 07 announces seven groups of 14 digits, which makes a value of 100 characters. It must
    // arrive in the JSON uncut.
    std::string dimensions = "07";
    for (int i = 0; i < 7; ++i)
        dimensions += "01000100450000";
    EXPECT_THAT(rowsOf(ISBT_getJSON("&$" + dimensions), "Fields", {"Value"}),
                testing::Contains("(Dimensions) " + dimensions));
}

TEST(IsbtParser, ChecksCodingLengthAndOrder)
{
    // The codes separate the kinds of failure: -1 for an unknown identifier, -2 for wrong
    // characters, -3 for data left over and -4 for too little. The last three rows start with a
    // header in which 02 announces two structures. One following structure gives -5, three give
    // -6, and two in the wrong order for 001 give -7.
    const std::pair<std::string, int> cases[] = {
        {"XYZ", -1},
        {kDonation + "=<", -1},
        {"=A999912345678IO", -2},
        {"&#01x\n1234", -2},
        {"&$010100010045000X", -2},
        {"&%00X", -2},
        {"&$X12", -2},
        {"=%5100X", -3},
        {"=A9999123456", -4},
        {"=>0200=%5100", -4},
        {"=+02001" + kDonation, -5},
        {"=+02001" + kDonation + "=<E0001V00=>020040", -6},
        {"=+02001=<E0001V00" + kDonation, -7},
    };
    for (const auto& [data, code] : cases) {
        EXPECT_EQ(ISBT_getFormattedText(data).result, code) << data;
        EXPECT_EQ(compactJson(ISBT_getJSON(data)),
                  R"({"Parser":"ISBT","Status":"Failed","Error":{"ErrorMessage":"Wrong field structure was found.",)"
                  R"("ErrorCode":)" +
                      std::to_string(code) + "}}");
    }
    // Without a header, or with the header 02999, the blood group may come before the donation
    // number. Only the number of structures must fit what the header announces.
    for (const std::string& data : {std::string(kIsbtSample), "=%5100" + kDonation, "=+02999=%5100" + kDonation})
        EXPECT_GT(ISBT_getJSON(data).result, 0) << data;

    // A header with nothing behind it gives an empty text in one form and the error -5 in the
    // other.
    EXPECT_EQ(ISBT_getFormattedText("=+02999").text, "");
    EXPECT_EQ(ISBT_getJSON("=+02999").result, -5);
}

TEST(IsbtParser, PrintsStructuresInTheOrderOfTheData)
{
    // A structure may occur twice, as the two expiration dates show, and each occurrence is
    // printed at its place in the data.
    expectLines({
        {"=>020040=>021031",
         {"(Expiration Date) 020040", "9 FEB 2020", "Data Structure 004", "(Expiration Date) 021031", "31 JAN 2021"}},
        {"=]202003=>020040",
         {"(Expiration Month and Year) 202003", "Expires MAR 2020", "Data Structure 004", "(Expiration Date) 020040",
          "9 FEB 2020"}},
    });
    // The donation number comes first in the table, so a second pass finds it.
    EXPECT_THAT(linesOf("=%5100" + kDonation),
                ElementsAre("(Blood Groups) 5100", testing::_, testing::_, "Data Structure 001", "(DIN) A999912345678",
                            "*(FIN) A9999", "*(YEAR) 12", "*(SEQ NUM) 345678", "Flag not used; null value\n"));
}

TEST(IsbtParser, ExplainsIdentificationNumbers)
{
    // The two flag digits at the end select the last line: 07 is a label position, 25 is left to
    // the facility, 60 carries a checksum and 97 is reserved. The first text is padded with 49
    // spaces, which are part of the expected output.
    EXPECT_EQ(linesOf("=A99991234567807").back(), "Test tube label" + std::string(49, ' ') + "\n");
    EXPECT_EQ(linesOf("=A99991234567825").back(), "* Reserved for assignment and use by each local facility\n");
    EXPECT_EQ(linesOf("=A99991234567860").back(), "Value is assigned as 60 plus the modulo 37-2 checksum\n");
    EXPECT_EQ(linesOf("=A99991234567897").back(), "Reserved for future assignment\n");
    // Leading zeros are dropped from some parts and kept in others. The donor ID 0000000000012345
    // becomes 12345 and the staff ID 0000A1 becomes A1, but the catalog number 0012345 stays
    // whole. A lot of zeros alone leaves nothing after the equals sign. In the last row the 3
    // belongs to the identifier, so the value starts at 1234.
    expectLines({
        {"=)1BA0012345",
         {"(Container Manufacturer and Catalog Number) 1BA0012345", "(code) (1BA0012345)", "Whole Blood Collection Set",
          "Manufacturer's catalog number (0012345)"}},
        {"=)q1BA012345",
         {"(Container Manufacturer and Catalog Number) q1BA012345", "(code) (q1BA012345)",
          "Manufacturer's catalog number (A012345)"}},
        {"&)0000000000", {"(Container Lot Number) 0000000000", "Container Lot Number = "}},
        {"=;A99990000000000012345",
         {"(Donor Identification Number) A99990000000000012345", "*(FIN) A9999", "*(ID) 12345"}},
        {"='A99990000A1", {"(Staff Member Identification Number) A99990000A1", "*(FIN) A9999", "*(Staff ID) #A1"}},
        {"=-BA00001234", {"(Manufacturer and Catalog Number) BA00001234"}},
        {"=$A999921123450102",
         {"(Product Consignment) A999921123450102", "*(FIN) A9999", "*(Year) 21", "*(Serial number) 12345",
          "*(Number of the container within consignment) 01", "*(Total number of containers in consignment) 02"}},
        {"=/A9999ABC123T0000",
         {"(Processor Product Identification Code) A9999ABC123T0000", "*(FIN) A9999", "*(FPC) ABC123", "*(PDC) T0000"}},
        {"&,31234ABC456789012345",
         {"(Global Registry Identifier for Donors) 1234ABC456789012345", "(RIN) 1234",
          "(Registry donor identifier) ABC456789012345"}},
    });
}

TEST(IsbtParser, ExplainsProducts)
{
    // A product code is explained piece by piece, and a piece without a known meaning just loses
    // its line. E9999 has no description but keeps its donation type V and its division; with Z
    // the type line goes as well. In the dimensions the leading 02 announces two groups of 14
    // digits, and the raw value comes after the explanations instead of before them.
    expectLines({
        {"=<E0001V00",
         {"(Product Code) E0001V00", "WHOLE BLOOD|ACD-A/450mL/refg",
          "Volunteer homologous (allogeneic) donor (default) ", "Undivided Product"}},
        {"=<E0001VA0",
         {"(Product Code) E0001VA0", "WHOLE BLOOD|ACD-A/450mL/refg",
          "Volunteer homologous (allogeneic) donor (default) ", "(Division Code) A0"}},
        {"=<E9999V00",
         {"(Product Code) E9999V00", "Volunteer homologous (allogeneic) donor (default) ", "Undivided Product"}},
        {"=<E9999ZA0", {"(Product Code) E9999ZA0", "(Division Code) A0"}},
        {"=<T0000000", {"(Product Code) T0000000", "TISSUE", "(Division or Pack Code) 000"}},
        {"=<A0001V00", {"(Product Code) A0001V00"}},
        {"&$020200010045000009000800123100",
         {"Dimension is greater than the expressed value ", "mL ", "Integer value ", "g ",
          "Decimal point between fourth and fifth numbers ", "(Dimensions) 020200010045000009000800123100"}},
        {"&$0101000100450000",
         {"Dimension is equal to the expressed value within a tolerance defined by the facility ", "mL ",
          "Integer value ", "(Dimensions) 0101000100450000"}},
    });
}

TEST(IsbtParser, ExplainsBloodGroups)
{
    // The first two characters give group and intended use, and the third gives the antigen line:
    // in A2J0, A2 means A with directed use and J the K, C, c, E and e results. The parts are
    // looked up separately, so ZZ00 lacks the group line but still explains its 0.
    expectLines({
        {"=%5100",
         {"(Blood Groups) 5100", "O RhD positive  \nDefault: Intended Use Not Specified \n",
          "K (not tested ),C (not tested ),c (not tested ),E (not tested ),e (not tested ) \n"}},
        {"=%A2J0",
         {"(Blood Groups) A2J0", "A  \nDirected (Dedicated/Designated) Collection Use Only \n",
          "K (positive ),C (negative ),c (positive ),E (negative ),e (positive ) \n"}},
        {"=%MaU0", {"(Blood Groups) MaU0", "Autologous collection \n", "(U) K (Mia/Mur negative )\n"}},
        {"=%MaS0",
         {"(Blood Groups) MaS0", "Autologous collection \n",
          "K (negative ),C (not tested ),c (not tested ),E (not tested ),e (not tested ) \n"}},
        {"=%95U0",
         {"(Blood Groups) 95U0", "O RhD negative  \nDefault: Intended Use Not Specified \n",
          "(U) K (Mia/Mur negative )\n"}},
        {"=%ZZ00",
         {"(Blood Groups) ZZ00", "K (not tested ),C (not tested ),c (not tested ),E (not tested ),e (not tested ) \n"}},
    });
}

TEST(IsbtParser, ExplainsDatesAndLeavesOutImpossibleOnes)
{
    // The short dates hold a century digit, two year digits and the day of the year. 020060 is day
    // 60 of 2020, a leap year, hence 29 February, while 021060 is 1 March 2021. A leading 9 means
    // the 1900s, as in 996366. Day 366 of 2021, day 0, month 0, month 13 and 29 February 1981
    // don't exist, so the raw value and other explanations remain but the date line is left out.
    expectLines({
        {"=>020060", {"(Expiration Date) 020060", "29 FEB 2020"}},
        {"=*021060", {"(Collection Date) 021060", "1 MAR 2021"}},
        {"=>021365", {"(Expiration Date) 021365", "31 DEC 2021"}},
        {"=>020366", {"(Expiration Date) 020366", "31 DEC 2020"}},
        {"=}996366", {"(Production Date) 996366", "31 DEC 1996"}},
        {"=>021366", {"(Expiration Date) 021366"}},
        {"=>021000", {"(Expiration Date) 021000"}},
        {"&*0210001830", {"(Collection Date and Time) 0210001830"}},
        {"&>0210401830", {"(Expiration Date and Time) 0210401830", "9 FEB 2021 18:30"}},
        {"=#0119800305", {"(Patient Date of Birth) 0119800305", "Wrist band ", "05 MAR 1980"}},
        {"=#8519810229", {"(Patient Date of Birth) 8519810229", "For local or national use"}},
        {"=#4519800315", {"(Patient Date of Birth) 4519800315", "Reserved", "15 MAR 1980"}},
        {"&#0105ABCDE", {"(Patient Identification Number) 0105ABCDE", "Wrist band ", "Patient ID # ABCDE"}},
        {"=]202003", {"(Expiration Month and Year) 202003", "Expires MAR 2020"}},
        {"=]202000", {"(Expiration Month and Year) 202000"}},
        {"=(1001202003151200",
         {"(Flexible Date and Time) 1001202003151200", "Local time zone of facility assigning the date",
          "Expiration date and time  ", "15 MAR 2020 12:00 "}},
        {"=(0004202013151200", {"(Flexible Date and Time) 0004202013151200", "Cross Clamp date and time "}},
    });
}

TEST(IsbtParser, ExplainsTestResults)
{
    // In the HLA rows pairs of digits name the antigens, and a pair that can't be decoded gets its
    // own message without losing its neighbour: 01 and 77 give A1 and an error for the second
    // pair. Decoded antigens are not listed in data order, as 24 followed by 02 prints A2 before
    // A24. The doubled backslashes in the literals are single characters in the data.
    expectLines({
        {"&(N0008", {"(Special Testing) N0008", "CMV seronegative"}},
        {"&(N0091", {"(Special Testing) N0091"}},
        {"&(N0099", {"(Special Testing) N0099", "(ERROR) - NCODE NOT FOUND!!! \n"}},
        {"=\\059600000000000100", {"(Special Testing) 059600000000000100", "Rh C+c-E+e- ", "K- k+ ", "M+ ", "CMV- "}},
        {"=\\000000000000000000", {"(Special Testing) 000000000000000000", "Rh C+c-E+e- "}},
        {"=\\084500000000000000",
         {"(Special Testing) 084500000000000000", "Rh C+c-E+e- ", "K+ k+ ", "Cw- Mia†- ", "M- N+ "}},
        {"=\\090000000000000000", {"(Special Testing) 090000000000000000", "Rh C+c-E+e- "}},
        {"&\\000000000000000001", {"(Special Testing) 000000000000000001", "C+c-E+e- ", "Value (01) Antigen (Ena )  "}},
        {"&\\900000000008000001",
         {"(Special Testing) 900000000008000001", "ni ", "Cx+ Cob+ ", "Value (01) Antigen (Ena )  "}},
        {"&{240207777000000300",
         {"(Special Testing) 240207777000000300", "HLA-A A2 A203 A210, A24 A2403", "HLA-B B7 B703, B77",
          "HPA-1a  pos HPA-1b  neg ", "IgA  neg "}},
        {"&{010100999999999900",
         {"(Special Testing) 010100999999999900", "HLA-A A1, A1", "HLA-B (first BB pair) could not be decoded!!!",
          "HLA-B (second BB pair) could not be decoded!!!"}},
        {"&{000000009999999900",
         {"(Special Testing) 000000009999999900", "HLA-A (first AA pair) could not be decoded!!!",
          "HLA-A (second AA pair) could not be decoded!!!", "HLA-B (first BB pair) could not be decoded!!!",
          "HLA-B (second BB pair) could not be decoded!!!"}},
        {"&{017700999999999900",
         {"(Special Testing) 017700999999999900", "HLA-A (second AA pair) could not be decoded!!!", "HLA-A A1",
          "HLA-B (first BB pair) could not be decoded!!!", "HLA-B (second BB pair) could not be decoded!!!"}},
        {"&%0010040010401",
         {"D ", "Positive – Serological testing ", "Tested once on this donation ",
          "(Red Cell Antigens with Test History) 0010040010401"}},
    });

    // Three digits for the blood group system and three for the antigen within it. Numbers outside
    // the known ones, including 000 as in 004000, must give the error text and not the name of a
    // neighbouring entry.
    const std::pair<std::string, std::string_view> antigens[] = {
        {"001001", "A "},       {"010012", "Hga "},     {"000003", "Error!!!"}, {"011001", "Error!!!"},
        {"004000", "Error!!!"}, {"004013", "Error!!!"}, {"005010", "Error!!!"}, {"009004", "Error!!!"},
    };
    // The prefix 001 announces one antigen and 0401 supplies its result and test history. The
    // antigen's name is the first line, as the raw value comes last here.
    for (const auto& [number, name] : antigens)
        EXPECT_EQ(linesOf("&%001" + number + "0401").front(), name) << number;

    const Lines markers = linesOf("&\"890300007000000000");
    // One line holds the raw value and 18 explain markers. The order is left open below, where
    // eight of the lines are picked out.
    EXPECT_EQ(markers.size(), 19U);
    EXPECT_THAT(markers, IsSupersetOf({"(Antibody: HIV-1/2 ) Positive", "(Antigen HIV-p24 ) Positive",
                                       "( Genome: HIV) Not tested", "(Antibody : HCV) Not tested",
                                       "(Antibody: HBc ) Negative", "(Antigen Hbs) Not tested",
                                       "(Genome Parvo B19) Positive", "(Antibody Chagas) Negative"}));
}

TEST(IsbtParser, UsesTheListsThatTheUserSupplies)
{
    const std::string longText(200, 'X');
    const ScratchDirectory directory;
    // The file starts with a byte order mark, which must not become part of the code A0001. The
    // literal is split after it because the A would otherwise be read as another hex digit of the
    // escape. Line ends with a carriage return and a third column must not leak into the
    // descriptions either.
    directory.write("product-descriptions.tsv", "\xef\xbb\xbf"
                                                "A0001\t" +
                                                    longText + "\r\nT0000\tREPLACED\tmore\r\n");
    // Holds a comment, an empty line, an entry without a description, and one with stray spaces, a
    // Latin-1 byte and no final line end. The byte \xe9 has to come out as é in UTF-8.
    directory.write("special-testing.tsv", "# N0001\tcomment\n\nN0002\t\n N0200 \t r\xe9sultat");
    directory.write("manufacturers.tsv", "ZZ\tExample Bags\n");

    // Supplied entries replace built-in ones of the same code, as for T0000, and add new ones.
    // E0001 is not in the file and keeps its built-in description, so a list extends the table and
    // does not displace it.
    const std::pair<std::string_view, std::string> cases[] = {
        {"=<A0001V00", longText}, {"=<T0000000", "REPLACED"},        {"=<E0001V00", "WHOLE BLOOD|ACD-A/450mL/refg"},
        {"&(N0200", "résultat"},  {"=)1ZZ0012345", "Example Bags "}, {"=-ZZ00001234", "Example Bags  #1234"},
    };
    for (const auto& [data, line] : cases)
        EXPECT_THAT(linesOf(data, directory.path()), testing::Contains(line));
    // An entry with an empty description adds no line, not even a blank one.
    EXPECT_THAT(linesOf("&(N0002", directory.path()), ElementsAre("(Special Testing) N0002"));
}

TEST(IsbtParser, FindsTheListsThroughTheEnvironment)
{
    // A process reads the lists once, so this needs a fresh one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The variable has to be set before the first ISBT call of the process, since a later change
    // would no longer be noticed.
    const auto findsManufacturer = [] {
        const ScratchDirectory directory;
        directory.write("manufacturers.tsv", "ZZ\tExample Bags\n");
        setenv("SKALDO_ISBT128_DIR", directory.path().c_str(), 1);
        return contains(*ISBT_getFormattedText("=-ZZ00001234").text, "Example Bags");
    };
    // The lambda returns before _Exit is called, so the scratch directory's destructor still runs
    // in the child; _Exit itself would skip it.
    EXPECT_EXIT(std::_Exit(findsManufacturer() ? 0 : 1), testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace skaldo::test
