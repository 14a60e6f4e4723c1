/*
 * Checks the way from a reader's XML to finished results, layer by layer: a tree parser, a
 * forward-only reader that copes with broken documents, the extraction of ids, and
 * makeReadResults, which joins the parts of one read. The helper part wraps a piece of data with
 * its type and id, and firstResult sends a read string and an XML part through makeReadResults and
 * hands back the first code. The tests share no state, so their order does not matter.
 */
#include "parsers/dispatch.h"
#include "reader/results/document_ids.h"
#include "reader/results/read_results.h"
#include "reader/results/xml_text_reader.h"
#include "reader/results/xml_tree.h"
#include "support/reader/frames.h"

#include <gmock/gmock.h>

#include <sstream>

namespace skaldo::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

TEST(XmlTree, KeepsWholeValuesAndWritesThemBackEscaped)
{
    // The line feed in the attribute and the carriage return in the text have to stay character
    // references: an XML parser turns the raw characters into a space and a line feed, so they
    // would be lost on the next reading. The empty d has two tags because the output must equal
    // this input byte for byte.
    const std::string xml = R"(<a k="&quot;1&lt;&#10;" b="2">A&amp;B&#13;<c>x</c><d></d><c>y</c></a>)";
    std::istringstream stream(xml);
    const auto root = QSKXMLParser(stream).rootElement();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->value, "A&B\r");
    EXPECT_EQ(root->childForName("c").value, "x");
    EXPECT_EQ(root->childrenForName("c").size(), 2U);
    // A missing child gives an element without a value, so lookups can be chained without a check
    // at each step.
    EXPECT_EQ(root->childForName("missing").childForName("c").value, std::nullopt);
    EXPECT_EQ(root->xmlString(), xml);

    // The outer element is never closed, and the complete one inside it does not earn a partial
    // tree.
    QSKXMLParser broken("<a><b></b>");
    EXPECT_FALSE(broken.rootElement());
    EXPECT_TRUE(broken.parseError());
}

TEST(XmlTextReader, WalksElementsUpToTheFirstError)
{
    XmlTextReader reader("<a><b n='4x'>one<i>two</i>three</b><c><b/></c><b>&broken");
    ASSERT_TRUE(reader.readToFollowing("b"));
    // Text of nested elements counts, but collecting ends at the first closing tag, that of i, so
    // "three" is left out.
    EXPECT_EQ(reader.getTextOfCurrentTag(), "onetwo");
    // Leading digits are enough, so 4x yields 4. Reading the text beforehand must leave the
    // attributes of b available.
    EXPECT_EQ(reader.getAttributeInteger("n"), 4);
    ASSERT_TRUE(reader.readToFollowing("b"));
    EXPECT_EQ(reader.depth(), 2);
    EXPECT_EQ(reader.getAttributeInteger("n"), std::nullopt);
    // The last b is still found, as its start tag is whole; only the next call runs into the
    // malformed entity behind it.
    EXPECT_TRUE(reader.readToFollowing("b"));
    EXPECT_FALSE(reader.readToFollowing("b"));
}

TEST(DocumentIds, OfResultDocuments)
{
    // Without an image_id, the outermost result of a version 1 document refers to the image of its
    // own id (5 gives 5); version 2 and nested results get no such default. Ids of 0 and -1 are
    // dropped, and what was found before the text breaks off is kept. 4294967301 is 2^32 + 5 and
    // would pass for 5 if cut to 32 bits.
    const struct {
        const char* xml;
        std::vector<int> results, images;
        int version;
    } cases[] = {
        {"<result id='5'/>", {5}, {5}, 1},
        {"<result id='5' version='2'/>", {5}, {}, 2},
        {"<result id='3'><result id='4'/></result>", {3, 4}, {3}, 1},
        {"<result id='0' image_id='-1'><result id='4' image_id='9'><", {4}, {9}, 1},
        {"<result id='4294967301'/>", {}, {}, 1},
    };
    for (const auto& each : cases) {
        const auto ids = extractIdsFromReadXml(each.xml);
        EXPECT_EQ(std::tie(ids.containedResultIds, ids.referredImageIds, ids.xmlVersion),
                  std::tie(each.results, each.images, each.version))
            << each.xml;
    }
}

TEST(DocumentIds, OfGraphics)
{
    // Group 3 lies inside group 1 and is not listed. Unlike in result documents, an id of 0 counts
    // here.
    const auto ids = extractIdsFromSvg("<svg id='9'><g id='1'><g id='3'/></g><g/><g id='0'/></svg>");
    EXPECT_EQ(ids.referredImageId, 9);
    EXPECT_THAT(ids.referredResultIds, ElementsAre(1, 0));
    EXPECT_EQ(extractIdsFromSvg("<html><svg id='9'/></html>").referredImageId, std::nullopt);
}

SimpleResult part(ResultTypes type, int id, SimpleResult::Data data)
{
    return {.simpleResultID = {type, id}, .data = std::move(data)};
}

// Both parts carry id 7, so documents passed in should use 7 wherever their id has to match. If no
// result comes out, at(0) throws and the calling test fails.
QMRReadResult firstResult(const std::string& xml, ResultParser parser = ResultParser::None, std::string readString = {})
{
    return makeReadResults({{part(1, 7, std::move(readString)), part(2, 7, xml)}}, parser).readResults.at(0);
}

TEST(ReadResults, GivesEachCodeOfAReadItsOwnParts)
{
    const Image picture(1, 1, PixelFormat::Gray8, {42});
    const std::string child = R"(<result id="1" image_id="1"><general><status>GOOD READ</status>)"
                              R"(<full_string>A&amp;B</full_string><symbology>Direct Mark QR</symbology></general>)"
                              R"(<validation><status>error</status><error>Too short</error></validation></result>)";
    const std::string xml = R"(<result id="3" image_id="-1">)" + child +
                            R"(<result id="2" image_id="2"><validation><status>valid</status></validation></result>)"
                            "</result>";
    // The XML belongs to result 3, the image to 1 and the graphics to 2, so a part given to the
    // wrong code shows up below.
    const auto results = makeReadResults(
        {{part(2, 3, xml), part(8, 1, picture), part(16, 2, std::vector<std::uint8_t>{'g'})}}, ResultParser::Automatic);

    EXPECT_EQ(results.XML, xml);
    ASSERT_EQ(results.readResults.size(), 3U);
    EXPECT_EQ(results.readResults[0].resultID, "3");
    // The outer result has no validation of its own and must not take over one from its children.
    EXPECT_EQ(results.readResults[0].validated, std::nullopt);

    const auto& first = results.subReadResults()[0];
    EXPECT_TRUE(first.goodRead);
    EXPECT_EQ(first.readString, "A&B");
    EXPECT_EQ(first.symbology, Symbology::QR);
    EXPECT_EQ(first.image, picture);
    EXPECT_EQ(first.validated, false);
    EXPECT_EQ(first.validationError, "Too short");
    // The nested document is cut from the source text unchanged, with its ampersand still escaped.
    EXPECT_EQ(first.XML, child);
    EXPECT_EQ(first.parsedJSON, std::nullopt) << "only Base64 data is parsed";

    const auto& second = results.subReadResults()[1];
    EXPECT_FALSE(second.goodRead);
    // This code names image 2, but the only image among the parts has id 1.
    EXPECT_TRUE(second.image.empty());
    EXPECT_THAT(second.imageGraphics, ElementsAre('g'));
    EXPECT_EQ(second.validated, true);
}

TEST(ReadResults, ShareTheirGraphicsSoThatManyCodesCannotExhaustMemory)
{
    const auto results = makeReadResults({{part(2, 1, R"(<result image_id="1"><result image_id="1"/></result>)"),
                                           part(16, 1, std::vector<std::uint8_t>{'g'})}},
                                         ResultParser::None);
    ASSERT_THAT(results.readResults.at(1).imageGraphics, ElementsAre('g'));
    // Equal addresses prove that both codes use one buffer; with copies, memory would grow with
    // the number of codes times the size of the graphics.
    EXPECT_TRUE(results.readResults[0].imageGraphics.data() == results.readResults[1].imageGraphics.data());
}

TEST(ReadResults, AreEmptyWithoutAResultDocument)
{
    // In turn: a read string without XML, a wrong root element, and a root that is never closed.
    for (const auto& only : {part(1, 1, "<result/>"), part(2, 1, "<results/>"), part(2, 1, "<result>")}) {
        const auto results = makeReadResults({{only}}, ResultParser::None);
        EXPECT_THAT(results.readResults, IsEmpty());
        EXPECT_TRUE(results.subReadResults().empty());
    }
}

TEST(ReadResults, ReadStringIsUtf8OrElseSpelledOut)
{
    // The explicit length 2 is needed because the literal starts with a NUL, which would otherwise
    // end it at once.
    const std::string longText = std::string(20'000, 'x') + std::string("\0\x1d", 2) + "é";
    EXPECT_EQ(firstResult(resultXml(7, longText)).readString, longText);
    // 0xff occurs in no UTF-8 text, so the whole string is spelled out byte by byte: the line feed
    // as its hex code, 0xff as the Latin-1 character. In valid UTF-8, as above, control characters
    // stay as they are.
    EXPECT_EQ(firstResult(resultXml(7, "A\n\xff")).readString, "A<0a>ÿ");
}

TEST(ReadResults, ParsesAsGs1UnlessTheReaderSaysOtherwise)
{
    const std::string xml = resultXml(7, "0109501101530003", "Data Matrix");
    // The entry for result 6 is a decoy: taking its identifier instead of that of result 7 would
    // make every call look like GS1.
    const auto withIdentifier = [&](const std::string& identifier) {
        return firstResult(xml, ResultParser::GS1,
                           "<results><result><id>6</id><decode><symbol><id>]d2</id></symbol></decode></result>"
                           "<result><id>7</id><decode><symbol><id>" +
                               identifier + "</id></symbol></decode></result></results>");
    };

    // With no identifier at hand the text is still parsed as GS1, though not flagged as such: 01
    // is followed by the 14 digits looked for below.
    const auto unknown = firstResult(xml, ResultParser::GS1);
    EXPECT_FALSE(unknown.isGS1);
    EXPECT_THAT(unknown.parsedText.value_or(""), HasSubstr("09501101530003"));
    EXPECT_THAT(unknown.parsedJSON.value_or(""), HasSubstr("09501101530003"));

    EXPECT_TRUE(withIdentifier("]d2").isGS1);
    const auto plain = withIdentifier("]Q3");
    EXPECT_FALSE(plain.isGS1);
    EXPECT_EQ(plain.parsedText, std::nullopt);
    // A parser that was asked for but fails leaves the failure document, whereas
    // ResultParser::None leaves no JSON at all.
    EXPECT_EQ(plain.parsedJSON, kParserFailureDocument);

    EXPECT_TRUE(firstResult("<result><general><isGS1>1</isGS1></general></result>").isGS1);
    EXPECT_EQ(firstResult(xml, ResultParser::Aamva).parsedJSON, kParserFailureDocument);
    EXPECT_EQ(firstResult(xml, ResultParser::None).parsedJSON, std::nullopt);
}

TEST(Symbologies, HaveKeysFromOneToThirtyOneAndExactNames)
{
    // The loop goes one step past each end of the range, so 0 and 32 must have no key.
    for (int number = 0; number <= 32; ++number)
        EXPECT_EQ(skccStringOfSymbology(static_cast<Symbology>(number)).has_value(), number >= 1 && number <= 31);
    EXPECT_EQ(symbologyFromXmlString("USPS OneCode"), Symbology::IntelligentMail);
    EXPECT_EQ(symbologyFromXmlString("data matrix"), Symbology::Unknown);
    EXPECT_EQ(symbologyFromXmlString(""), Symbology::Unknown);
}

} // namespace
} // namespace skaldo::test
