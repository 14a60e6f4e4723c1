/*
 * Checks the HIBC parser on primary data, which names labeler and product, and on secondary data,
 * which carries dates, quantities, lots and serial numbers. Secondary data is tried alone and
 * joined to primary data by a slash. The remaining tests cover refused messages and the rows of
 * the JSON form.
 */
#include "parsers/hibc/hibc_parser.h"

#include "parsers/samples.h"
#include "parsers/support.h"

#include <gmock/gmock.h>

namespace skaldo::test {
namespace {

// The text expected for "+A123ABC1" followed by a check character, the one part that differs
// between the callers.
std::string primaryLines(char checkCharacter)
{
    return std::string("HIBC Supplier Labeling Flag Character: +\n"
                       "Labeler Identification Code (LIC): A123\n"
                       "Labelers Product ID or Catalog Number (PCN): ABC\n"
                       "Unit of Measure ID: 1\n"
                       "Check Character calculated from the above character: ") +
           checkCharacter + "\n";
}

// The last character is reported as the check character without being verified, so X, / and x all
// pass for the same data. A carriage return ends the message.
TEST(HibcParser, ReadsPrimaryData)
{
    EXPECT_EQ(HIBC_getFormattedText("+A123ABC1X").text, primaryLines('X'));
    EXPECT_EQ(HIBC_getFormattedText("+A123ABC1/").text, primaryLines('/'));
    EXPECT_EQ(HIBC_getFormattedText("+A123ABC1x\rignored").text, primaryLines('x'));
}

TEST(HibcParser, ReadsSecondaryDataAloneAndConcatenated)
{
    // After $$ a digit picks the date layout: 2 reads 123125 as 12/31/25, and 5 reads 20015 as
    // 20/015. An 8 puts a two-digit quantity first and a 9 a five-digit one, each followed by a
    // date digit, where 7 means no date. In the last row the segment $$X cannot be read, which
    // ends the reading but keeps the lot before it.
    const std::pair<std::string, std::string> cases[] = {
        {"$$0925LOT7", "Date: 09/25\nLot Number: LOT7\n"},
        {"$$1225LOT7", "Date: 12/25\nLot Number: LOT7\n"},
        {"$$2123125LOT7", "Date: 12/31/25\nLot Number: LOT7\n"},
        {"$$3251231LOT7", "Date: 25/12/31\nLot Number: LOT7\n"},
        {"$$425123118LOT7", "Date: 25/12/31/18\nLot Number: LOT7\n"},
        {"$$52001510", "Date: 20/015\nLot Number: 10\n"},
        {"$$62001518LOT7", "Date: 20/015/18\nLot Number: LOT7\n"},
        {"$$8057LOT7", "Quantity: 05\nLot Number: LOT7\n"},
        {"$$805", "Quantity: 05\n"},
        {"$$+9001003251231SER1", "Date: 25/12/31\nQuantity: 00100\nSerial number: SER1\n"},
        {"$+SER1", "Serial Number: SER1\n"},
        {"$123", "Lot Number: 123\n"},
        {"$LOT7", "Lot Number: LOT7\n"},
        {"25365LOT7", "Date: 25/365\nLot Number: LOT7\n"},
        {"25365ABCDEFGHIJKLMNOPQR", "Date: 25/365\nLot Number: ABCDEFGHIJKLMNOPQR\n"},
        {"$$3251231LOT7/S99", "Date: 25/12/31\nLot Number: LOT7\n"},
        {"$LOT7/16D20240101/$+SER1", "Lot Number: LOT7\nSerial Number: SER1\n"},
        {"$LOT7/$$X/$+SER1", "Lot Number: LOT7\n"},
    };
    for (const auto& [secondary, lines] : cases) {
        // Secondary data alone ends in two characters that are not part of the lot, here G and I.
        // Joined to primary data it ends only in the check character I, which then appears in the
        // primary lines.
        EXPECT_EQ(HIBC_getFormattedText("+" + secondary + "GI").text, lines);
        EXPECT_EQ(HIBC_getFormattedText("+A123ABC1/" + secondary + "I").text, primaryLines('I') + lines);
    }
}

TEST(HibcParser, RejectsOtherAndIncompleteData)
{
    // Mostly data that stops too early, such as "+$$32512GI" with two of its six date digits. The
    // last entry has valid primary data, yet its incomplete secondary part makes the whole message
    // fail.
    for (const auto data : {"A123", "+-123456", "+A1231", "+A123/$LOT7X", "+$$3", "+$$32512GI", "+$$325LOT1234GI",
                            "+$$80GI", "+$$8058LOTGI", "+253GI", "+1I", "+A123ABC1/$$3"})
        EXPECT_EQ(HIBC_getFormattedText(data).result, -1) << data;

    const auto output = HIBC_getJSON("+a123ABC1X");
    // The returned code and the ErrorCode inside the document differ here, so both are checked.
    EXPECT_EQ(output.result, -5);
    EXPECT_EQ(compactJson(output), R"({"Parser":"HIBC","Status":"Failed","Error":)"
                                   R"({"ErrorMessage":"An unsupported format code was found.","ErrorCode":-1}})");
}

TEST(HibcParser, WritesJsonWithoutTheCheckCharacter)
{
    // The rows join description and value with a bar. The list is exact, so a check character row,
    // which the text form has, would fail the test.
    EXPECT_THAT(rowsOf(HIBC_getJSON(kHibcSample), "Fields", {"Description", "Value"}),
                testing::ElementsAre("HIBC Supplier Labeling Flag Character: |+",
                                     "Labeler Identification Code (LIC): |A123",
                                     "Labelers Product ID or Catalog Number (PCN): |ABC", "Unit of Measure ID: |1",
                                     "Date|25/12/31", "Lot Number: |LOT7", "Quantity|05", "Serial Number: |SER1"));
}

} // namespace
} // namespace skaldo::test
