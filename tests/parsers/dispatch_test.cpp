/*
 * Exercises the C entry points that choose a parser by mask and symbology, above all TQP_getJSON
 * and TQP_getFormattedText. The tests reach them mostly through call, which hands over a heap copy
 * of the input and takes ownership of the returned text. The earlier tests fix which parser
 * answers for the data in kSamples and what comes back when none does. The later ones cover
 * overlapping calls, calls made while the process exits, and cut or randomly damaged input. For
 * damaged input no exact output is expected; expectSoundOutputs only checks that result and text
 * agree with one another.
 */
#include "parsers/dispatch.h"

#include "parsers/aamva/aamva_parser.h"
#include "parsers/gs1/gs1_parser.h"
#include "parsers/samples.h"
#include "parsers/support.h"
#include "parsers/text/strings.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <thread>

namespace skaldo::test {
namespace {

using namespace std::string_view_literals;
using testing::ElementsAreArray;

// Default type in call, for the tests in which the symbology should not rule a parser out.
constexpr int kAnyType = 65535;
constexpr int kLastType = 37;

// One message per parser. The name must match the "Parser" value in the JSON, and the types must
// be in ascending order, because the symbology test collects the accepted ones by counting upwards
// and compares the sequence.
struct Sample {
    std::uint32_t mask;
    std::string_view name;
    std::string_view data;
    std::vector<int> types;
};

const Sample kSamples[] = {
    {kParserMaskGS1, "GS1", kGs1Sample, {1,  3,  4,  5,  6,  7,  9,  11, 12, 13, 14, 15, 17, 19,
                                         20, 21, 22, 23, 25, 27, 28, 29, 30, 31, 33, 35, 36, 37}},
    {kParserMaskIUID, "IUID", kIuidSample, {1,  3,  5,  7,  9,  11, 12, 13, 14, 15, 17, 19,
                                            21, 23, 25, 27, 28, 29, 30, 31, 33, 35, 37}},
    {kParserMaskISBT, "ISBT", kIsbtSample, {11, 15, 27, 31}},
    {kParserMaskAAMVA, "AAMVA", kAamvaSample, {12, 13, 14, 15, 28, 29, 30, 31}},
    {kParserMaskHIBC, "HIBC", kHibcSample, {1,  2,  3,  5,  6,  7,  9,  10, 11, 13, 14, 15, 17, 18,
                                            19, 21, 22, 23, 25, 26, 27, 29, 30, 31, 33, 34, 35, 37}},
    {kParserMaskSCM, "SCM", kScmSample, {29, 31}},
};

// Takes ownership of a malloc'ed string. A null pointer becomes nullopt, which keeps "no text"
// apart from an empty text.
std::optional<std::string> adopt(char* text)
{
    // Owns the pointer before the copy is made, so it is freed even if building the string throws.
    // unique_ptr does not call its deleter for null.
    const std::unique_ptr<char, decltype(&std::free)> owner(text, std::free);
    return text ? std::optional<std::string>(text) : std::nullopt;
}

// Runs one entry point and pairs its numeric result, a text length or a negative code, with the
// text it handed out. The defaults accept GS1 data of unspecified symbology, so a test names only
// what it varies.
ParserOutput call(decltype(&TQP_getJSON) entry, std::uint32_t mask, std::string_view data, int type = kAnyType,
                  int isGS1 = 1)
{
    // A block of the exact size, so that the address sanitizer sees any read past the data.
    const std::vector<std::uint8_t> bytes(data.begin(), data.end());
    // Starts as null so that an entry point which writes no text is seen as nullopt by adopt.
    char* text = nullptr;
    // The length travels separately, so data may contain NUL bytes. For empty data the pointer
    // itself may be null.
    const double result = entry(mask, bytes.data(), static_cast<std::int32_t>(bytes.size()), type, isGS1, &text);
    return {result, adopt(text)};
}

TEST(ParserDispatch, FindsTheParserForEachKindOfData)
{
    for (const Sample& sample : kSamples) {
        const auto output = call(TQP_getJSON, kParserMaskAuto, sample.data);
        ASSERT_TRUE(output.text) << sample.name;
        EXPECT_THAT(*output.text, testing::StartsWith("{\n\t\"Parser\":\t\"" + std::string(sample.name) + "\",\n"));
        EXPECT_EQ(output.result, output.text->size());
        // Clears only this sample's own bit from the supported mask. The remaining parsers must
        // then all refuse the data, which shows that the automatic choice above did not depend on
        // the order in which they are tried.
        EXPECT_LT(call(TQP_getJSON, TQP_getSupportedParsers() & ~sample.mask, sample.data).result, 0) << sample.name;
    }
}

TEST(ParserDispatch, OffersEachParserOnlyItsSymbologies)
{
    // Both entry points must apply the same symbology rules, so the whole table is run through
    // each.
    for (const auto entry : {TQP_getJSON, TQP_getFormattedText}) {
        for (const Sample& sample : kSamples) {
            std::vector<int> accepted;
            for (int type = 0; type <= kLastType; ++type) {
                if (call(entry, sample.mask, sample.data, type).result > 0)
                    accepted.push_back(type);
            }
            EXPECT_THAT(accepted, ElementsAreArray(sample.types)) << sample.name;
        }
        // With the GS1 flag at 0 the GS1 parser must refuse even its own sample, whatever the
        // type.
        EXPECT_EQ(call(entry, kParserMaskGS1, kGs1Sample, kAnyType, 0).result, -1);
    }
}

TEST(ParserDispatch, SaysSoWhenNoParserAccepts)
{
    // The masks 0 and 0xC0 select no parser, as the supported bits are 0x3F. The other rows select
    // all of them with data that none accepts. In the last row the literal is split because "\010"
    // would be read as a single octal escape, and the sv suffix keeps the embedded NUL.
    const std::pair<std::uint32_t, std::string_view> cases[] = {
        {0, kGs1Sample},
        {0xC0, kGs1Sample},
        {0xFF, "hello"},
        {0xFF, ""},
        {0xFF, "\x1d"},
        {0xFF, "\x1d\0"
               "10A"sv},
    };
    for (const auto& [mask, data] : cases) {
        const auto json = call(TQP_getJSON, mask, data);
        EXPECT_EQ(json.result, -1);
        EXPECT_EQ(compactJson(json), R"({"Parser":"Unknown","Version":"Unkown","Status":"Failed",)"
                                     R"("Error":{"ErrorMessage":"Unsupported barcode parser.","ErrorCode":-1}})");
        const auto text = call(TQP_getFormattedText, mask, data);
        EXPECT_EQ(text.result, -1);
        EXPECT_FALSE(text.text);
    }
    // A null data pointer must give -1 although the length claims 9 bytes, and a null output
    // pointer must be tolerated on this path.
    EXPECT_EQ(TQP_getJSON(0xFF, nullptr, 9, kAnyType, 1, nullptr), -1);
}

TEST(ParserDispatch, GivesTheLastParsersErrorWithoutItsDocument)
{
    // The identifier 14 with the digits 123456 is refused by the GS1 parser with -2. That code is
    // passed on, but without text. Once HIBC is also allowed, its later refusal replaces the -2
    // with -1.
    const auto output = call(TQP_getJSON, kParserMaskGS1, "14123456");
    EXPECT_EQ(output.result, -2);
    EXPECT_FALSE(output.text);
    EXPECT_EQ(call(TQP_getJSON, kParserMaskGS1 | kParserMaskHIBC, "14123456").result, -1);
}

TEST(ParserDispatch, StopsAtAnEmptyText)
{
    // The result 0 with a text that is present but empty counts as an answer: the search ends
    // there instead of falling through to the -1 of an unsupported barcode.
    const auto output = call(TQP_getFormattedText, kParserMaskAuto, withSeparators("[)>^06|"));
    EXPECT_EQ(output.result, 0);
    EXPECT_EQ(output.text, "");
}

TEST(ParserDispatch, ReportsVersions)
{
    // 63 is six set bits, one for each entry of kSamples.
    EXPECT_EQ(TQP_getSupportedParsers(), 63U);
    EXPECT_EQ(adopt(TQP_getGS1VersionString()), "1.0.1");
    EXPECT_EQ(adopt(TQP_getHIBCVersionString()), "1.0.0");
    EXPECT_EQ(adopt(TQP_getAAMVAVersion()), "2.0.0");
    // Compared in place and not passed to adopt, unlike the three strings above, so this pointer
    // is not freed here.
    EXPECT_STREQ(TQP_getSCMVersionString(), "1.0.0");
    // The number packs the same version as the string: 0x10001 is 1 in the upper 16 bits and 0.1
    // below, for "1.0.1".
    EXPECT_EQ(getGS1Version(), 0x10001);
    EXPECT_EQ(getAAMVAVersion(), 0x20000);
}

TEST(ParserDispatch, LetsCallsOverlap)
{
    // The jthreads join when the vector is destroyed at the end of the test, so no thread outlives
    // it.
    std::vector<std::jthread> threads;
    for (const auto entry : {TQP_getJSON, TQP_getFormattedText, TQP_getJSON, TQP_getFormattedText}) {
        // Captures entry by value, since the loop variable is gone or changed by the time the
        // thread runs.
        threads.emplace_back([entry] {
            for (const Sample& sample : kSamples) {
                const auto first = call(entry, sample.mask, sample.data);
                for (int i = 0; i < 20; ++i)
                    EXPECT_EQ(call(entry, sample.mask, sample.data).text, first.text);
            }
        });
    }
}

TEST(ParserDispatch, StillWorksWhileTheHostExits)
{
    // Static, so that the lambda given to atexit can use it without a capture; atexit takes a
    // plain function pointer.
    static constexpr auto kParseAll = [] {
        std::string texts;
        for (const Sample& sample : kSamples)
            texts += call(TQP_getFormattedText, sample.mask, sample.data).text.value_or("");
        return texts;
    };
    const auto parseBeforeAndDuringExit = [] {
        // Static for the same reason. It is also initialized before the handler is registered, so
        // it is destroyed after the handler has run and can still be read there.
        static std::string before;
        // Registered before the first parse, so it runs after the destructors of whatever that sets up.
        std::atexit([] { std::_Exit(kParseAll() == before ? EXIT_SUCCESS : EXIT_FAILURE); });
        before = kParseAll();
        // This status shows only if the handler does not run. Normally the handler's _Exit
        // replaces it with success when the texts match.
        std::exit(EXIT_FAILURE);
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // a fresh process, which has not parsed yet
    EXPECT_EXIT(parseBeforeAndDuringExit(), testing::ExitedWithCode(EXIT_SUCCESS), "");
}

// Checks what must hold for arbitrary input: there is a text or a negative result, the text is
// already UTF-8, and JSON can be read back. It returns void because ASSERT_TRUE leaves the
// function with a plain return.
void expectSoundOutputs(std::uint32_t mask, std::string_view data)
{
    for (const auto entry : {TQP_getJSON, TQP_getFormattedText}) {
        const auto output = call(entry, mask, data);
        SCOPED_TRACE(testing::PrintToString(data));
        ASSERT_TRUE(output.text || output.result < 0);
        if (!output.text)
            continue;
        EXPECT_EQ(toUtf8(*output.text), *output.text);
        if (output.result > 3) {
            EXPECT_EQ(output.result, output.text->size());
        }
        if (entry == TQP_getJSON) {
            EXPECT_NE(compactJson(output), "invalid");
        }
    }
}

/** Messages that take other paths through their parsers than the samples do. */
const std::pair<std::uint32_t, std::string_view> kOtherMessages[] = {
    {kParserMaskGS1, "]d2011234567890123117251231310300123410LOT7\x1d"
                     "21SN99\x1d"
                     "7031276AB\x1d"
                     "91\xe9\""},
    {kParserMaskIUID, "[)>\x1e"
                      "05\x1d"
                      "0112345678901231\x1d"
                      "2199\x1d"
                      "240X\x1e\x04"},
    {kParserMaskIUID, "[)>\x1e"
                      "06\x1d"
                      "22S1F00AB12\x1d"
                      "7LAB2345\x1d"
                      "1T7\x1e\x04x"},
    {kParserMaskIUID, "[)>\x1e"
                      "DD\x1dMFR 1A2B3\x1dLOT 12\x1dSEQ 456\x1dXYZ \"\x1e\x04"},
    {kParserMaskISBT, "=>020060=*921365&*0210401830=#0119800315&#010512345=]202003=(1001202003151200"},
    {kParserMaskISBT, "=)1BA1234567&)0000012345=;A99990000000000012345='A9999000123=-BA00001234=$A999912000010102"
                      "=,A00000&+A9999000001=/A9999000001T0000&,31234ABCDEFGHIJ12345"},
    {kParserMaskISBT, "=\\485000000000000000&\\480000000000000001&{240207088450000000&\"800300000000000009"
                      "&%0010040010401&(N0008=}020060&}0210401830&,1ABCDEFGHI123456789&,2ABCDEFGHI123456789"},
    {kParserMaskAAMVA, "@\n\x1c\rANSI 6360000101DL00290060DLDAASMITH,JOHN\nDBB01-02-1985\nxDBA20300102\nDAU5-09\n"
                       "DBCM\nDARC\r"},
    {kParserMaskAAMVA, "@\n\x1e\rAAMVA6360000102IR00390020TD00590020IRRBCACME\nVBC2\rTDTACVA\nTAA123\nVAOXX\r"},
    {kParserMaskHIBC, "+A123ABC1/$$8053251231LOT7/$+SER1/25365L/S9X"},
    {kParserMaskHIBC, "+$$+900012625365071SERXY"},
};

TEST(ParserDispatch, GivesSoundOutputsForCutAndDamagedData)
{
    for (const auto& [mask, message] : kOtherMessages) {
        for (std::size_t length = 0; length <= message.size(); ++length)
            expectSoundOutputs(mask, message.substr(0, length));
    }

    // The sv suffix matters: the first character is NUL, so a plain C string would be empty and
    // the modulo below would divide by zero.
    constexpr auto kTroublemakers = "\0\x04\n\r\x1d\x1e\"\\ $/+=&()*09AZ\x80\xc3\xff"sv;
    // A fixed seed makes the damage the same on every run, so a failure can be repeated.
    std::mt19937 random(1);
    for (const Sample& sample : kSamples) {
        for (std::size_t length = 0; length <= sample.data.size(); ++length)
            expectSoundOutputs(sample.mask, sample.data.substr(0, length));

        for (int round = 0; round < 1000; ++round) {
            std::string data(sample.data);
            // Makes one to four edits, depending on the round.
            for (int edit = 0; edit <= round % 4; ++edit) {
                const std::size_t position = random() % data.size();
                const std::size_t removed = random() % 3;
                // Puts in one character for zero, one or two removed, so the data grows, keeps its
                // length or shrinks by one. It cannot become empty, which keeps the modulo by
                // data.size() valid.
                data.replace(position, removed, 1, kTroublemakers[random() % kTroublemakers.size()]);
            }
            expectSoundOutputs(sample.mask, data);
        }
    }
}

} // namespace
} // namespace skaldo::test
