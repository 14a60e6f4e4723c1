#include "reader/session/reply_parser.h"

#include "platform/bytes.h"
#include "support/platform/captured_log.h"
#include "support/platform/run_queues.h"
#include "support/reader/direct_connector.h"
#include "support/reader/frames.h"
#include "support/reader/recorders.h"

#include <skaldo/main_queue.h>

#include <gmock/gmock.h>

#include <random>
#include <stdexcept>

namespace skaldo::test {
namespace {

using State = QSKParser::State;
using testing::ElementsAre;

State feed(QSKParser& parser, std::string_view bytes)
{
    for (const auto byte : asBytes(bytes))
        parser.parseByte(byte);
    return parser.state();
}

QSKMessage parseLine(std::string_view line, TextEncoding encoding = TextEncoding::Ascii)
{
    QSKParser parser;
    parser.setEncoding(encoding);
    EXPECT_EQ(feed(parser, std::string(line) + "\r\n"), State::LineComplete) << line;
    return parser.takeMessage();
}

TEST(ReplyParser, ReadsEveryFormOfHeader)
{
    using enum QSKMessage::Type;
    const struct {
        const char* line;
        int commandId, responseId, status;
        QSKMessage::Type type;
    } cases[] = {
        {"||0:103[0]x", 103, -1, 0, Response}, {"||::7[1]x", -1, 7, 1, Response},
        {"||[101]x", -1, -1, 101, Response},   {"||:[0]x", -1, -1, 0, Response},
        {"||0::[3]x", -1, -1, 3, Response},    {"||:0[007]x", 0, -1, 7, Response},
        {"||0;1>x", -1, -1, -1, Command},      {"||>x", -1, -1, -1, Command},
        {"||::5;0>x", -1, 5, -1, Command},     {"||:2147483647>x", 2147483647, -1, -1, Command},
    };
    for (const auto& each : cases) {
        const auto message = parseLine(each.line);
        EXPECT_EQ(std::tuple(message.commandId, message.responseId, message.responseStatusCode, message.type),
                  std::tuple(each.commandId, each.responseId, each.status, each.type))
            << each.line;
        EXPECT_EQ(message.payLoad, "x") << each.line;
    }
}

TEST(ReplyParser, UnescapesPayloads)
{
    const std::pair<const char*, const char*> cases[] = {
        {R"(||[0]\"\|\\\n\r\t)", "\"|\\\n\r\t"},
        {R"(||[0]a\qb)", R"(a\qb)"},
        {"||[0]a\\", "a\\"},
        {"||[0]a\\\nb", "a\\\nb"},
        {"||[0]a\nb", "a\nb"},
        {"||[0]a\rb\rc", "ab\rc\r"},
        {"||1:9[0]AB", "A"},
    };
    for (const auto& [line, payload] : cases)
        EXPECT_EQ(parseLine(line).payLoad, payload) << line;
}

TEST(ReplyParser, ReadsBackEveryEscapedByteInItsEncoding)
{
    std::string ascii;
    for (int code = 0; code < 128; ++code)
        ascii += static_cast<char>(code);
    ascii += "\r\n||::1[1]forged\\";
    EXPECT_EQ(parseLine("||[1]" + escapePayload(ascii)).payLoad, ascii);

    EXPECT_EQ(parseLine("||[1]\xe9", TextEncoding::Latin1).payLoad, "é");
    EXPECT_EQ(parseLine("||[1]\xe9").payLoad, std::nullopt);
}

TEST(ReplyParser, NamesEachErrorAndReadsTheNextFrame)
{
    const std::pair<const char*, const char*> cases[] = {
        {"\n", "unexpected byte: <0x0a>, (first | is expected)"},
        {"|x", "unexpected byte: x, (second | is expected)"},
        {"||x", "invalid character after second bar: 0x78"},
        {"||2:", "invalid checksum type: 2"},
        {"||0x", "invalid character after header number: 0x78"},
        {"||::\xff", "invalid character after header colon: 0xff"},
        {"||:5:", "invalid character after command id: 0x3a"},
        {"||:00[", "invalid command id: 00"},
        {"||::2147483648[", "invalid response id: 2147483648"},
        {"||;2", "invalid character after command id: 0x32"},
        {"||;1[", "invalid character response mode flag: 0x5b"},
        {"||[-", "invalid character after opening bracket: 0x2d"},
        {"||[1>", "invalid character in status code: 0x3e"},
        {"||[99999999999", "invalid status code: 99999999999"},
        {"||:00000000001", "invalid command id: 00000000001"},
        {"||1:9[0]\r\n", "missing checksum byte"},
    };
    runUntilIdle(); // What earlier tests left on the queues must not reach this log.
    for (const auto& [bytes, complaint] : cases) {
        const CapturedLog log;
        QSKParser parser;
        EXPECT_EQ(feed(parser, bytes), State::Error) << bytes;
        EXPECT_EQ(feed(parser, "||[0]ok\r\n"), State::LineComplete) << bytes;
        EXPECT_EQ(parser.lastQSKMessage().payLoad, "ok") << bytes;
        EXPECT_EQ(parser.lastQSKMessage().commandId, -1) << bytes;
        EXPECT_THAT(log.messages(), ElementsAre(std::string("parse error: ") + complaint));
    }
}

TEST(ReplyParser, TakesATailBytewiseButNoMoreThanAnnounced)
{
    QSKParser parser;
    parser.setExpectedBinaryDataSize(2);
    EXPECT_EQ(feed(parser, "ab"), State::TailComplete);
    EXPECT_EQ(asChars(parser.takeMessage().binaryData), "ab");

    parser.setExpectedBinaryDataSize(2'000'000'000);
    EXPECT_EQ(parser.lastQSKMessage().binaryData.capacity(), 0U);

    parser.setExpectedBinaryDataSize(2);
    parser.storeBinaryDataBytes(asBytes("abc"));
    EXPECT_EQ(parser.state(), State::Error);
}

class ReplyFeedTest : public testing::Test {
protected:
    void feed(std::string_view bytes, std::size_t chunkSize = std::string::npos)
    {
        for (; !bytes.empty(); bytes.remove_prefix(std::min(chunkSize, bytes.size())))
            rig.input->didReadData(asBytes(bytes.substr(0, chunkSize)));
    }

    std::shared_ptr<SessionRecorder> recorder = std::make_shared<SessionRecorder>();
    DirectConnector::Rig rig = DirectConnector::makeSession(recorder);
};

TEST_F(ReplyFeedTest, RoutesByStatusHoweverTheBytesAreCut)
{
    const std::string stream =
        resultFrame(7, 1, "ABC") + binaryResultFrame(7, 3, "||[1]\r\n") + "|x" + binaryResultFrame(0, 4, "stats") +
        binaryResultFrame(7, 5, "no picture") + resultFrame(1, 2, "for nobody") + binaryResultFrame(8, 6, "svg") +
        resultFrame(0, 7, "trained") + binaryResultFrame(0, 10, "||[1]x\r\n") + binaryResultFrame(0, 12, "e");
    for (std::size_t chunkSize = 1; chunkSize <= stream.size(); ++chunkSize) {
        *recorder = {};
        feed(stream, chunkSize);
        ASSERT_THAT(recorder->events, ElementsAre("read 7: ABC", "xml 7: ||[1]\r\n", "statistics: stats",
                                                  "image 7: 0x0", "graphics 8: svg", "training: trained", "event: e"))
            << "chunks of " << chunkSize;
        ASSERT_EQ(recorder->offProtocolBytes, "x");
    }
}

TEST_F(ReplyFeedTest, ReportsProgressAtTheStartAndTheEndOfATail)
{
    feed(binaryResultFrame(1, 12, std::string(4096, 'x')), 1024);
    EXPECT_THAT(recorder->progress, ElementsAre("0 of 4096", "4096 of 4096"));
}

TEST_F(ReplyFeedTest, ExpectsNoTailForACountThatIsNoPositiveNumber)
{
    for (const char* count : {"0", "-4", "", "four", "4x", "4294967300"}) {
        *recorder = {};
        feed(resultFrame(3, 6, count) + resultFrame(4, 1, "next"));
        EXPECT_THAT(recorder->events, ElementsAre("graphics 3: ", "read 4: next")) << count;
    }
}

TEST_F(ReplyFeedTest, TakesReadStringsFromTailsOnRequest)
{
    rig.session->setExpectReadStringAsBinaryResponse(true);
    rig.session->setEncoding(TextEncoding::Latin1);
    feed(binaryResultFrame(2, 1, "a\r\n\xe9"));
    EXPECT_THAT(recorder->events, ElementsAre("read 2: a\r\né"));
}

TEST_F(ReplyFeedTest, FindsTheNextFrameAfterNoise)
{
    // No digit here makes a status that has a tail, which would rightly swallow the frame.
    constexpr std::string_view kAlphabet{"||||::;>[]0179\\\r\n\0\xff", 19};
    std::mt19937 random(1);
    for (int round = 0; round < 2000; ++round) {
        std::string noise;
        while (random() % 40 != 0)
            noise += kAlphabet[random() % kAlphabet.size()];
        if (noise.find("10]") != std::string::npos)
            continue;
        recorder->events.clear();
        feed(noise + "\r\n" + resultFrame(5, 1, "good"), 1 + random() % 9);
        ASSERT_THAT(recorder->events, testing::Contains("read 5: good")) << testing::PrintToString(noise);
    }
}

TEST_F(ReplyFeedTest, KeepsTheBytesInOrderWhenACallbackRunsTheMainQueue)
{
    // As a host does that shows a modal dialog.
    recorder->onEvent = [](const std::string&) { drainMainQueue(); };
    const std::string stream = resultFrame(1, 1, "A") + binaryResultFrame(2, 3, "xml") + resultFrame(3, 1, "C");
    for (std::size_t chunkSize = 1; chunkSize <= stream.size(); ++chunkSize) {
        recorder->events.clear();
        for (std::size_t start = 0; start < stream.size(); start += chunkSize)
            postToMainQueue([this, chunk = stream.substr(start, chunkSize)] { feed(chunk); });
        drainMainQueue();
        ASSERT_THAT(recorder->events, ElementsAre("read 1: A", "xml 2: xml", "read 3: C")) << chunkSize;
    }
}

TEST_F(ReplyFeedTest, ACallbackThatThrowsCostsNoOtherFrame)
{
    recorder->onEvent = [](const std::string& event) {
        if (event == "read 1: A")
            throw std::runtime_error("the host's fault");
    };
    postToMainQueue([this] { feed(resultFrame(1, 1, "A") + resultFrame(2, 1, "B")); });
    runUntilIdle();
    EXPECT_THAT(recorder->events, ElementsAre("read 1: A", "read 2: B"));
}

TEST_F(ReplyFeedTest, SessionReleasedInACallbackHearsNothingMore)
{
    recorder->onEvent = [&](const std::string&) { rig.session.reset(); };
    feed(resultFrame(1, 1, "first") + resultFrame(2, 1, "second") + binaryResultFrame(2, 3, "xml") + "x");
    EXPECT_THAT(recorder->events, ElementsAre("read 1: first"));
    EXPECT_EQ(recorder->offProtocolBytes, "");
}

} // namespace
} // namespace skaldo::test
