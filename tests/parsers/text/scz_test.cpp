/*
 * Checks the SCZ decompressor on blocks assembled by hand. segment() builds the frame around a
 * body, and the body carries one table per pass: an escape byte, a count, the codes, the pairs
 * they stand for, and a "[". The decompressor reports on standard output, which the fixture
 * captures around each test so that messages can be compared.
 */
#include "parsers/text/scz.h"

#include "parsers/scratch_directory.h"
#include "parsers/text/files.h"

#include <gmock/gmock.h>

#include <numeric>

namespace skaldo::test {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::Pair;
using Bytes = std::vector<std::uint8_t>;

// The length is written as two zero bytes and one more, so a body must stay under 256 bytes. The
// checksum is the low byte of the sum of the unpacked bytes. A "[" in place of the closing "]"
// announces another segment.
std::string segment(char passes, const std::string& body, const std::string& unpacked, char bracket = ']')
{
    const auto checksum = static_cast<char>(std::accumulate(unpacked.begin(), unpacked.end(), 0));
    return "eb"s + passes + "\0\0"s + static_cast<char>(body.size()) + body + checksum + bracket;
}

Bytes bytesOf(std::string_view text)
{
    return {text.begin(), text.end()};
}

/** Keeps the decompressor's messages out of the test log, and gives them to the test. */
class Scz : public testing::Test {
protected:
    void SetUp() override { testing::internal::CaptureStdout(); }
    void TearDown() override { testing::internal::GetCapturedStdout(); }

    static std::string messages()
    {
        // Fetching the text ends the capture, so a new one is started for the rest of the test and
        // for TearDown to end.
        std::string printed = testing::internal::GetCapturedStdout();
        testing::internal::CaptureStdout();
        return printed;
    }
};

TEST_F(Scz, UndoesEachPass)
{
    struct Case {
        char passes;
        std::string body;
        std::string unpacked;
    };
    // In the second case x stands for AB and ! escapes, so x, !x and !! give AB, x and !. In the
    // last one the first pass turns !y into y and x into yy, which leaves the table of the second
    // pass, y for AB, followed by yy.
    const Case cases[] = {
        {0, "plain", "plain"},       {1, "!\1xAB[x!x!!", "ABx!"},     {1, "!\0[!x"s, "!x"},
        {1, "!\2xyyyAB[xy", "yyAB"}, {2, "!\1xyy[?\1!yAB[x", "ABAB"},
    };
    for (const auto& [passes, body, unpacked] : cases)
        EXPECT_EQ(Scz_Decompress_Buffer2Buffer(bytesOf(segment(passes, body, unpacked))), bytesOf(unpacked));
    EXPECT_EQ(messages(), "");
}

TEST_F(Scz, OnlyReportsAWrongChecksum)
{
    // The body sums to 65 and the stored checksum is 66, the code of B; the data is returned all
    // the same.
    EXPECT_EQ(Scz_Decompress_Buffer2Buffer(bytesOf(segment(0, "A", "B"))), bytesOf("A"));
    EXPECT_EQ(messages(), "Error: Checksum mismatch (65vs66)\n");
}

TEST_F(Scz, RejectsCutAndMalformedBlocks)
{
    // The byte 0x7F ends a string for TQ_deserializeArray, so the whole block would give a pair,
    // and an empty result shows that the cut was noticed.
    const std::string body = "!\1xA\x7f[xx";
    const std::string block = segment(1, body,
                                      "A\x7f"
                                      "A\x7f");
    for (std::size_t length = 0; length < block.size(); ++length)
        EXPECT_THAT(TQ_deserializeArray(bytesOf(block.substr(0, length))), testing::IsEmpty()) << length;
    // Here the frame is complete and the table inside it is cut before its "[".
    for (std::size_t length = 0; length <= body.find('['); ++length)
        EXPECT_FALSE(Scz_Decompress_Buffer2Buffer(bytesOf(segment(1, body.substr(0, length), "")))) << length;
    // A checksum mismatch alone does not reject a block, so these fail for their form. The last
    // one joins two segments, which the file function accepts and this one does not.
    for (const auto& malformed : {"ex"s + block.substr(2), segment(0, "A", "A", '?'), segment(1, "!\0?"s, ""),
                                  segment(1, body + "!", ""), segment(0, "A", "A", '[') + block})
        EXPECT_FALSE(Scz_Decompress_Buffer2Buffer(bytesOf(malformed)));
}

TEST_F(Scz, GivesUpOnABlockThatDoublesWithoutEnd)
{
    // Each pass has an escape byte and a code of its own, and turns its code into two of the next pass's.
    const auto doubling = [](char passes) {
        std::string body;
        for (char pass = 0; pass < passes; ++pass) {
            const auto code = static_cast<char>('a' + pass);
            const auto next = static_cast<char>(code + 1);
            body += {static_cast<char>('0' + pass), 1, code, next, next, '['};
        }
        return Scz_Decompress_Seg(bytesOf("eb"s + passes + body + 'a'));
    };
    // Three passes turn a into bb, cccc and eight d. With 25 passes, 154 bytes would grow to 2^25
    // = 33,554,432.
    EXPECT_EQ(doubling(3), bytesOf("dddddddd"));
    EXPECT_FALSE(doubling(25));
}

TEST_F(Scz, UnpacksPairsOfStrings)
{
    // The text after the last separator is dropped, and c, left without a partner, is paired with
    // an empty string. The octal escape keeps the letters b and c from being read as hex digits.
    const std::string text = "a\177b\177c\177rest";
    EXPECT_THAT(TQ_deserializeArray(bytesOf(segment(0, text, text))), ElementsAre(Pair("a", "b"), Pair("c", "")));
}

TEST_F(Scz, JoinsTheSegmentsOfAFile)
{
    const ScratchDirectory directory;
    const auto input = directory.write("in", segment(0, "one", "one", '[') + segment(1, "!\1xAB[x", "AB"));
    ASSERT_TRUE(Scz_Decompress_File(input, directory.path() / "out"));
    EXPECT_EQ(readWholeFile(directory.path() / "out"), "oneAB");
    // The output path is a directory, which cannot be opened as a file to write.
    EXPECT_FALSE(Scz_Decompress_File(input, directory.path()));
    EXPECT_FALSE(Scz_Decompress_File2Buffer(directory.path() / "missing"));
}

} // namespace
} // namespace skaldo::test
