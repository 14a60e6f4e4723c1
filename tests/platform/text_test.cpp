/*
 * Tests the text encodings, Base64 and the XML parser with input at the edge of what they accept.
 * The first two answer refused input with std::nullopt and give no partial result. The parser
 * reports events as it goes and tells of an error at the end, so eventsOf() writes its callbacks
 * into one string that shows how far it got.
 */
#include "platform/base64.h"
#include "platform/text_encoding.h"
#include "platform/xml.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

namespace skaldo::test {
namespace {

using namespace std::string_literals;

TEST(TextEncoding, ConvertsOnlyWhatTheEncodingCanHold)
{
    // The s suffix keeps the NUL inside the string. Latin-1 bytes equal their code points, so 0xE9
    // is é, while Ā is U+0100 and the first character that doesn't fit.
    EXPECT_EQ(textFromBytes("a\0\xE9\xFF"s, TextEncoding::Latin1), "a\0éÿ"s);
    EXPECT_EQ(bytesFromText("a\0éÿ"s, TextEncoding::Latin1), "a\0\xE9\xFF"s);
    EXPECT_EQ(bytesFromText("Ā", TextEncoding::Latin1), std::nullopt);
    EXPECT_EQ(bytesFromText("a\x7F", TextEncoding::Ascii), "a\x7F");
    EXPECT_EQ(bytesFromText("é", TextEncoding::Ascii), std::nullopt);
    EXPECT_EQ(textFromBytes("\x80", TextEncoding::Ascii), std::nullopt);
    EXPECT_EQ(textFromBytes("é€\U0010FFFF", TextEncoding::Utf8), "é€\U0010FFFF");

    // In order: a stray continuation byte, a cut-off sequence, a wrong second byte, overlong forms
    // of two and three bytes, a surrogate, a code point above U+10FFFF, a five-byte form, and a
    // byte that UTF-8 never uses.
    for (const char* bad : {"\x80", "a\xC3", "\xC3(", "\xC0\xAF", "\xE0\x9F\xBF", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                            "\xF8\x88\x80\x80\x80", "\xFF"})
        EXPECT_EQ(textFromBytes(bad, TextEncoding::Utf8), std::nullopt) << testing::PrintToString(bad);
}

TEST(Base64, MatchesRfc4648AndRefusesAnythingElse)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {"\0\xFB\xFF"s, "APv/"},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(encodeBase64(bytes), text);
        EXPECT_EQ(decodeBase64(text), bytes);
    }
    for (const char* bad : {"Zg", "Z===", "====", "Zg==Zg==", "Zm9\n", "Zm9\xFF"})
        EXPECT_EQ(decodeBase64(bad), std::nullopt) << bad;
}

/** The events as text, with a "!" at the end for an error. */
std::string eventsOf(std::string_view document)
{
    // An element opens as "(name key=value" and closes as "/name)", and text stands in brackets,
    // so an empty b element becomes "(b/b)".
    std::string trace;
    const XmlEvents events{
        .startElement =
            [&](std::string_view name, const XmlAttributes& attributes) {
                trace += fmt::format("({}", name);
                for (const auto& [key, value] : attributes)
                    trace += fmt::format(" {}={}", key, value);
            },
        .endElement = [&](std::string_view name) { trace += fmt::format("/{})", name); },
        .characters = [&](std::string_view text) { trace += fmt::format("[{}]", text); },
    };
    if (parseXml(document, events))
        trace += '!';
    return trace;
}

TEST(Xml, ReportsEventsUpToTheEndOrTheFirstError)
{
    // Text on both sides of an entity, a line break or a CDATA section arrives as one piece, up to
    // the next tag.
    EXPECT_EQ(eventsOf("<a z='1' y='&lt;'>x&amp;\ny<![CDATA[<]]><b/>é</a>"), "(a z=1 y=<[x&\ny<](b/b)[é]/a)");
    // The wrong end tag stops the parser: the text before it is still reported, the d element
    // after it is not.
    EXPECT_EQ(eventsOf("<a><b id='7'/>text</c><d/></a>"), "(a(b id=7/b)[text]!");
    EXPECT_EQ(eventsOf(""), "!");
}

TEST(Xml, WithstandsHostileDocuments)
{
    // The external entity is neither loaded nor treated as an error; it just yields no text.
    EXPECT_EQ(eventsOf("<!DOCTYPE a [<!ENTITY e SYSTEM 'file:///etc/passwd'>]><a>&e;</a>"), "(a/a)");

    // Each entity names the previous one twice, so e40 would expand to 2^40 copies of "ha". The
    // parser has to give up with an error long before that.
    std::string bomb = "<!DOCTYPE a [<!ENTITY e0 'ha'>";
    for (int i = 1; i <= 40; ++i)
        bomb += fmt::format("<!ENTITY e{0} '&e{1};&e{1};'>", i, i - 1);
    const auto exploded = eventsOf(bomb + "]><a>&e40;</a>");
    EXPECT_LT(exploded.size(), 100'000U);
    EXPECT_EQ(exploded.back(), '!');

    // A default of 2000 characters on 2000 elements would turn about 10 kB of input into 4 MB of
    // attributes.
    std::string defaults = fmt::format("<!DOCTYPE a [<!ATTLIST b k CDATA '{}'>]><a>", std::string(2000, 'x'));
    for (int i = 0; i < 2000; ++i)
        defaults += "<b/>";
    const auto multiplied = eventsOf(defaults + "</a>");
    EXPECT_LT(multiplied.size(), 200'000U);
    EXPECT_EQ(multiplied.back(), '!');

    std::string deep;
    // Nests exactly kMaxXmlDepth elements, which is still accepted. One more around them must fail
    // on the way down, before an end tag is reported.
    for (int i = 0; i < kMaxXmlDepth; ++i)
        deep = "<a>" + deep + "</a>";
    EXPECT_NE(eventsOf(deep).back(), '!');
    EXPECT_THAT(eventsOf("<a>" + deep + "</a>"), testing::EndsWith("(a!"));
}

} // namespace
} // namespace skaldo::test
