/*
 * Drives a whole session against a scripted reader behind a fake accessory, with time moved by
 * hand. Commands leave through the session, the reader answers, ignores or sends what a test tells
 * it to, and the outcome is gathered as text: callbacks in replies, delegate calls in the
 * recorder's events. Nothing arrives until the run queues or the clock are driven, so a test acts,
 * runs until idle or advances the clock, and then compares. The file also replaces the global
 * allocation functions to simulate a lack of memory, and checks the table layout of the session's
 * virtual functions.
 */
#include <skaldo/session.h>

#include "reader/session/command_queue.h"
#include "support/platform/captured_log.h"
#include "support/platform/manual_clock.h"
#include "support/platform/run_queues.h"
#include "support/reader/fake_accessory.h"
#include "support/reader/frames.h"
#include "support/reader/recorders.h"

#include <gmock/gmock.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <thread>

namespace {

/** Larger allocations on this thread fail, as they do in a process that has run short of memory. */
thread_local std::size_t allocationLimit = std::numeric_limits<std::size_t>::max();

} // namespace

// Replaces the allocator of the whole test program, but the limit is per thread, so other threads
// go on undisturbed. The default array forms end up here too. A size of 0 is raised to 1 because
// malloc(0) may return null, which would be taken for a failure.
void* operator new(std::size_t size)
{
    if (size <= allocationLimit) {
        if (void* const memory = std::malloc(size == 0 ? 1 : size))
            return memory;
    }
    throw std::bad_alloc();
}

// Has to be replaced together with operator new, since memory from malloc must go back through
// free.
void operator delete(void* memory) noexcept
{
    std::free(memory);
}

// The compiler may choose this form when it knows the size, so both need to match.
void operator delete(void* memory, std::size_t /*size*/) noexcept
{
    std::free(memory);
}

namespace skaldo::test {
namespace {

using namespace std::chrono_literals;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

// Gives each test a session that is already connected. Members are built in the order of their
// declaration: the accessory needs the reader, and the session needs the accessory and the
// recorder. The clock comes first, so it is there before any of them and outlives them.
class SessionTest : public testing::Test {
protected:
    // These are the commands with ids 101 to 105. The first command of a test therefore gets 106,
    // the number used literally in several tests.
    static constexpr int kStartUpCommandCount = 5;

    void SetUp() override
    {
        // The events of connecting are cleared afterwards, so tests list only what they cause
        // themselves.
        connect();
        recorder->events.clear();
    }

    void connect()
    {
        // A true result only means that the attempt has begun; the connection stands once the
        // queues have run. A failed assertion leaves this helper, not the calling test.
        ASSERT_TRUE(session->connect());
        runUntilIdle();
        ASSERT_TRUE(session->isConnected());
    }

    void reconnect()
    {
        session->disconnect();
        runUntilIdle();
        connect();
    }

    /** The commands that the reader has got since those of the start-up. */
    std::vector<std::string> sent() const
    {
        runUntilIdle();
        const auto texts = reader->commandTexts();
        return {texts.begin() + kStartUpCommandCount, texts.end()};
    }

    QSKSkaldoSystem::ResponseCallback recordAs(const std::string& name)
    {
        // Writes the status in brackets and a dash for a missing payload. An empty payload leaves
        // nothing after the blank, so "A [102] " and "image [-1] -" are different outcomes.
        return [this, name](const QSKResponse& response) {
            replies.push_back(fmt::format("{} [{}] {}", name, response.status, response.payload.value_or("-")));
        };
    }

    ManualClock clock;
    std::shared_ptr<ScriptedReader> reader = std::make_shared<ScriptedReader>();
    std::shared_ptr<FakeAccessory> accessory = std::make_shared<FakeAccessory>(reader);
    std::shared_ptr<SessionRecorder> recorder = std::make_shared<SessionRecorder>();
    std::shared_ptr<QSKSkaldoSystem> session = QSKSkaldoSystem::skaldoSystemWithAccessory(accessory, recorder);
    std::vector<std::string> replies;
};

TEST_F(SessionTest, WritesTheLoginTheStartUpAndCommandsByteForByte)
{
    accessory->quirks.burst = 3;
    reconnect();
    session->setExtraHeaderData("X=1");
    session->setEncoding(TextEncoding::Latin1);
    // In Latin-1 the é becomes the single byte e9. The two data bytes follow the command line as
    // they are, with no line end of their own, so the next header comes right behind them.
    session->sendCommand("IMAGE.LOAD é\\|", asBytes("\x01\xff"), 1s, false, {});
    session->setResultTypes(kResultTypeReadXml | kResultTypeImage);
    runUntilIdle();

    // The expected text starts with a single login although the session has connected twice, as
    // the reader's record begins anew with each connection. The two blank lines are an empty user
    // name and password; the command after them has no id, and counting starts at 101. The last
    // number is the sum of two flags, 2 + 8.
    EXPECT_EQ(reader->receivedBytes(), "\r\n\r\n||;1>SET DATA.RESULT-TYPE 0\r\n"
                                       "||0:101;1>SET COM.SKCC-RESPONSE 1\r\n"
                                       "||0:102;1>SET COM.SKCC-HEADER 1\r\n"
                                       "||0:103;1>SET DATA.RESULT-TYPE 1\r\n"
                                       "||0:104;1>SET COM.SKCC-EVENT 255\r\n"
                                       "||0:105;1>COM.BUFFER-START-SEND\r\n"
                                       "||0:106;1;X=1>IMAGE.LOAD \xe9\\|\r\n\x01\xff"
                                       "||0:107;1;X=1>SET DATA.RESULT-TYPE 10\r\n");
}

TEST_F(SessionTest, RepliesOutOfOrderReachTheirOwnCallbacks)
{
    for (const char* name : {"A", "B", "C"}) {
        reader->ignore(name);
        session->sendCommand(name, recordAs(name));
    }
    runUntilIdle();
    // The second reply to C finds its callback already used up and must vanish. The minute that
    // follows would bring out any time-out still running for an answered command.
    reader->send(replyFrame(reader->idOf("C"), 0, "c") + replyFrame(reader->idOf("A"), 102) +
                 replyFrame(reader->idOf("B"), 0, "b") + replyFrame(reader->idOf("C"), 0, "again"));
    clock.advance(1min);
    EXPECT_THAT(replies, ElementsAre("C [0] c", "A [102] ", "B [0] b"));
}

TEST_F(SessionTest, TimesOutOnceAndDiscardsTheTailOfTheLateReply)
{
    const CapturedLog log;
    reader->ignore("IMAGE.SEND");
    session->sendCommand("IMAGE.SEND", {}, 3s, true, recordAs("image"));
    clock.advance(2.9s);
    EXPECT_THAT(replies, IsEmpty());
    clock.advance(0.2s);

    // The body of the late reply looks like a result frame itself. It has to be skipped by its
    // announced length; dropping only the header would deliver "forged" as a read.
    reader->send(binaryReplyFrame(106, resultFrame(1, 1, "forged")) + resultFrame(2, 1, "real"));
    runUntilIdle();
    EXPECT_THAT(replies, ElementsAre("image [-1] -"));
    EXPECT_THAT(recorder->events, ElementsAre("read 2: real"));
    EXPECT_THAT(log.text(), HasSubstr("Response to command (106) arrived too late, ignoring response."));
}

TEST_F(SessionTest, DisconnectDropsCommandsAndTheirTimersWhenTheIdsRestart)
{
    reader->ignore("SLOW");
    session->sendCommand("SLOW", recordAs("old"));
    session->setExtraHeaderData("X=1");
    clock.advance(8s);
    reconnect();
    EXPECT_EQ(session->extraHeaderData(), "");

    session->sendCommand("SLOW", recordAs("new"));
    // Both SLOW commands have id 106, because numbering restarts with the connection. The old one
    // was sent 8 s earlier, so its timer would come due within these 5 s and hit the new command
    // if disconnecting had left it running.
    clock.advance(5s);
    reader->send(replyFrame(106, 0, "done"));
    clock.advance(1min);
    EXPECT_THAT(replies, ElementsAre("new [0] done"));
}

TEST_F(SessionTest, RefusesCommandsThatCannotBeSent)
{
    // A refused command returns false and its callback is not called, not even later with an
    // error.
    EXPECT_FALSE(session->sendCommand("SET NAME é", recordAs("not ASCII")));
    EXPECT_THAT(sent(), IsEmpty());

    session->disconnect();
    runUntilIdle();
    EXPECT_FALSE(session->sendCommand("GET X", recordAs("offline")));
    EXPECT_FALSE(session->sendBatchCommands({"GET X"}, [] { FAIL(); }));
    clock.advance(1min);
    EXPECT_THAT(replies, IsEmpty());
}

TEST_F(SessionTest, TakesCommandsFromManyThreads)
{
    constexpr int kThreadCount = 4;
    constexpr int kCommandsEach = 200;
    std::vector<std::jthread> threads;
    for (int i = 0; i < kThreadCount; ++i) {
        threads.emplace_back([&] {
            for (int n = 0; n < kCommandsEach; ++n)
                session->sendCommand("LOAD", asBytes("data"), 1s, false, recordAs("load"));
        });
    }
    // The clock stands still, so none of the 800 replies can come from a time-out.
    ASSERT_TRUE(runUntil([&] { return replies.size() == kThreadCount * kCommandsEach; }));
    threads.clear();
    runUntilIdle();
    EXPECT_THAT(replies, Each("load [0] "));
    // A header right behind the command line would mean that a command from another thread had
    // slipped between LOAD and its data.
    EXPECT_THAT(reader->receivedBytes(), testing::Not(HasSubstr("LOAD\r\n||")));
}

TEST_F(SessionTest, CanBeReconnectedFromItsDisconnectCallback)
{
    std::vector<ConnectionState> states;
    const auto subscription = session->observeConnectionState([&](auto state) { states.push_back(state); });
    recorder->onEvent = [&](const std::string& event) {
        // Connecting again on "connected" as well would break the second expectation, so only the
        // disconnection reacts. The second call is refused because the first attempt is already
        // under way.
        if (event != "connected") {
            EXPECT_TRUE(session->connect());
            EXPECT_FALSE(session->connect());
        }
    };
    session->disconnect();
    session->disconnect();
    clock.advance(1min);

    using enum ConnectionState;
    // Disconnected is absent because the delegate starts the next attempt first. The repeated
    // disconnect call adds neither a state nor an event.
    EXPECT_THAT(states, ElementsAre(Disconnecting, Connecting, Connected));
    EXPECT_THAT(recorder->events, ElementsAre("disconnected: none", "connected"));
}

TEST_F(SessionTest, ReleasingItSendsWhatWasQueuedAndHangsUp)
{
    session->sendCommand("TRIGGER OFF", recordAs("last"));
    // The command is still queued here. It goes out before the connection closes, but its callback
    // is dropped with the session.
    session.reset();
    clock.advance(1min);
    EXPECT_THAT(sent(), ElementsAre("TRIGGER OFF"));
    EXPECT_FALSE(reader->isConnected());
    EXPECT_THAT(replies, IsEmpty());
    EXPECT_THAT(recorder->events, IsEmpty());
}

TEST_F(SessionTest, HeartbeatProbesOnlyASilentReader)
{
    session->enableHeartbeatWithInterval(5s);
    EXPECT_FALSE(session->heartbeatEnabled()) << "shorter than the time-out";

    session->enableHeartbeatWithInterval(10s);
    // Thirty seconds pass, three times the interval, but a frame every 3 s keeps pushing the probe
    // back.
    for (int i = 0; i < 10; ++i) {
        clock.advance(3s);
        reader->send(resultFrame(i, 2, "noise"));
    }
    EXPECT_THAT(sent(), IsEmpty());

    // Silence now lasts 25 s, so probes are due after 10 s and 20 s and the third is not yet.
    clock.advance(25s);
    EXPECT_THAT(sent(), ElementsAre("GET DEVICE.TYPE", "GET DEVICE.TYPE"));
    session->disableHeartbeat();
    clock.advance(1min);
    EXPECT_THAT(sent(), SizeIs(2));
    EXPECT_THAT(recorder->events, IsEmpty());
}

TEST_F(SessionTest, MissedHeartbeatsAreReportedWithoutDisconnecting)
{
    reader->ignore("GET DEVICE.TYPE");
    session->enableHeartbeatWithInterval(10s);
    // The first probe is out and unanswered when the connection is replaced; it must not be
    // counted against the new one. The heartbeat itself stays enabled across the reconnection.
    clock.advance(11s);
    reconnect();
    recorder->events.clear();

    clock.advance(35s);
    EXPECT_THAT(recorder->events, ElementsAre("missed heartbeat", "missed heartbeat"));
    clock.advance(1s);
    EXPECT_THAT(recorder->events, SizeIs(3));
    EXPECT_TRUE(session->isConnected());
}

TEST_F(SessionTest, LiveImageFetchesOneImageAfterAnotherUntilDisabled)
{
    const Image picture(2, 1, PixelFormat::Gray8, {10, 200});
    // The two mode commands take ids 106 and 107, so 109 is the second image request. Its refusal
    // reaches the callback as an empty image and does not end the sequence.
    reader->answer("LIVEIMG.SEND 2 1 50", [&](const ScriptedReader::Command& command) {
        return command.id == 109 ? replyFrame(command.id, 105)
                                 : binaryReplyFrame(command.id, asChars(encodePng(picture)));
    });
    std::vector<Image> images;
    const auto keep = [&](const Image& image, const QSKResponse&) {
        images.push_back(image);
        if (images.size() == 3)
            session->disableLiveImage();
    };
    session->enableLiveImageWithFormat(0, 3, 90, keep);
    // Enabling again replaces the running live image: the mode is set twice, yet only one chain of
    // requests follows, three for three images.
    session->enableLiveImageWithFormat(0, 0, 0, keep);

    // The first image comes at once, but the next request waits for a pause, which 49 ms do not
    // yet fill.
    clock.advance(49ms);
    EXPECT_THAT(images, SizeIs(1));
    clock.advance(1s);
    EXPECT_THAT(images, ElementsAre(picture, Image(), picture));
    EXPECT_THAT(sent(), ElementsAre("SET LIVEIMG.MODE 2", "SET LIVEIMG.MODE 2", "LIVEIMG.SEND 2 1 50",
                                    "LIVEIMG.SEND 2 1 50", "LIVEIMG.SEND 2 1 50", "SET LIVEIMG.MODE 0"));
}

TEST_F(SessionTest, LiveImageEndsWhenTheReaderRefusesIt)
{
    reader->answer("SET LIVEIMG.MODE 2", 104);
    session->enableLiveImageWithFormat(1, 1, 1,
                                       [&](const Image&, const auto& response) { recordAs("live")(response); });
    clock.advance(1s);
    EXPECT_THAT(replies, ElementsAre("live [104] "));
    EXPECT_FALSE(session->liveImageEnabled());
    // Only the mode command went out; no image may be requested after its refusal.
    EXPECT_THAT(sent(), SizeIs(1));
}

TEST_F(SessionTest, BatchesSendEveryCommandInTurnWhateverFails)
{
    int completions = 0;
    reader->ignore("SLOW");
    reader->answer("OFF", 101);
    session->sendBatchCommands({"ON", "SLOW", "OFF", "é", "ON"}, [&] { ++completions; });
    session->sendBatchCommands({"LAST"}, [&] { ++completions; });
    // SLOW holds up the rest of its batch and the whole second batch until it times out. After
    // that a refused command (OFF) and one that cannot be encoded (é) are passed over, and both
    // completions still run.
    EXPECT_THAT(sent(), ElementsAre("ON", "SLOW"));
    EXPECT_EQ(completions, 0);

    clock.advance(10s);
    EXPECT_THAT(sent(), ElementsAre("ON", "SLOW", "OFF", "ON", "LAST"));
    EXPECT_EQ(completions, 2);
}

TEST_F(SessionTest, DisconnectAbandonsABatch)
{
    reader->ignore("SLOW");
    session->sendBatchCommands({"SLOW", "STALE"}, [] { FAIL(); });
    reconnect();
    // The new batch must not wait for SLOW of the old connection, and an empty completion is
    // allowed.
    session->sendBatchCommands({"FRESH"}, {});
    EXPECT_THAT(sent(), ElementsAre("FRESH"));
}

TEST_F(SessionTest, AFrameOverTheLimitEndsTheConnectionAfterTheWholeOnes)
{
    constexpr std::size_t kLimit = 100;
    const std::string refused = "disconnected: general 5";
    // The limit covers the whole frame. The header with its line end takes 12 bytes, so 88 bytes
    // of data make exactly 100 and pass, while 89 make 101. The third case announces 89 bytes
    // without sending them and is refused on the header alone. For a plain frame, 8 + 90 + 2 is
    // again 100; the last case runs past the limit with no line end in sight.
    const std::pair<std::string, std::string> cases[] = {
        {binaryResultFrame(2, 3, std::string(88, 'x')), "xml 2: " + std::string(88, 'x')},
        {binaryResultFrame(2, 3, std::string(89, 'x')), refused},
        {"||::2[3]89\r\n", refused},
        {"||::2[1]" + std::string(kLimit - 10, 'x') + "\r\n", "read 2: " + std::string(kLimit - 10, 'x')},
        {"||::2[1]" + std::string(kLimit, 'x'), refused},
    };
    session->setMaxFrameSize(kLimit);
    for (const auto& [bytes, outcome] : cases) {
        recorder->events.clear();
        reader->send(resultFrame(1, 1, "whole") + bytes);
        runUntilIdle();
        EXPECT_THAT(recorder->events, ElementsAre("read 1: whole", outcome)) << bytes;
        // Refused cases have closed the connection. The limit is set only once, so it has to
        // survive reconnecting.
        if (!session->isConnected())
            connect();
    }
}

TEST_F(SessionTest, ALimitOfZeroLetsNoFrameThrough)
{
    // Zero is taken literally and does not mean "no limit".
    session->setMaxFrameSize(0);
    reader->send(resultFrame(1, 1, "whole"));
    runUntilIdle();
    EXPECT_THAT(recorder->events, ElementsAre("disconnected: general 5"));
}

TEST_F(SessionTest, RefusesAHugeTailAsSoonAsItIsAnnounced)
{
    EXPECT_EQ(session->maxFrameSize(), kDefaultMaxFrameSize);
    // This is the largest signed 32-bit number, so adding the header's length to it in that type
    // would overflow.
    reader->send(resultFrame(1, 1, "whole") + "||::2[5]2147483647\r\n");
    runUntilIdle();
    EXPECT_THAT(recorder->events, ElementsAre("read 1: whole", "disconnected: general 5"));
}

TEST_F(SessionTest, ATailThatThereIsNoMemoryForEndsTheConnection)
{
    reader->send(resultFrame(1, 1, "whole") + "||::2[5]4000000\r\n" + std::string(3'000'000, 'x'));

    // Set only now, because building the bytes above needs large allocations of its own, and
    // lifted right after the run so that the checks are unaffected. Room for the announced
    // 4,000,000 bytes exceeds it. The failed allocation must end the connection but leave the
    // session able to connect again.
    allocationLimit = 1'000'000;
    runUntilIdle();
    allocationLimit = std::numeric_limits<std::size_t>::max();

    EXPECT_THAT(recorder->events, ElementsAre("read 1: whole", "disconnected: general 5"));
    ASSERT_TRUE(recorder->lastError);
    EXPECT_THAT(recorder->lastError->message(), HasSubstr("memory"));
    connect();
    reader->send(resultFrame(3, 1, "after"));
    runUntilIdle();
    EXPECT_THAT(recorder->events,
                ElementsAre("read 1: whole", "disconnected: general 5", "connected", "read 3: after"));
}

/** Where the virtual function lies in its class's table, from the member pointer of the Itanium C++ ABI. */
template <typename Member>
std::size_t slotOf(Member member)
{
    struct {
        std::uintptr_t offsetPlusOne;
        std::ptrdiff_t adjustment;
    } pointer{};
    // The copy below reads as many bytes as this struct has, so a member pointer of another size
    // must not compile.
    static_assert(sizeof(pointer) == sizeof(member));
    std::memcpy(&pointer, &member, sizeof(pointer));
    // For a virtual function the first word is its byte offset in the table plus 1. With 8-byte
    // pointers, 17 gives (17 - 1) / 8 = 2.
    return (pointer.offsetPlusOne - 1) / sizeof(void*);
}

// A compiled program calls a virtual function by its position. Inserting, removing or swapping a
// declaration would make older programs call the wrong function without any error when linking.
TEST(SessionInterface, ProgramsBuiltAgainstTheFirstHeadersFindEachFunctionInItsPlace)
{
    using S = QSKSkaldoSystem;
    using SendCommand =
        bool (S::*)(std::string_view, std::span<const std::uint8_t>, Seconds, bool, S::ResponseCallback);
    // In the order of the first released header, after the two entries of the destructor.
    const std::size_t released[] = {
        slotOf(&S::deviceClass),
        slotOf(&S::delegate),
        slotOf(&S::setDelegate),
        slotOf(&S::setCameraPreviewContainer),
        slotOf(&S::connect),
        slotOf(&S::connectWithUsername),
        slotOf(&S::disconnect),
        slotOf(&S::connectionState),
        slotOf(&S::isConnected),
        slotOf(&S::observeConnectionState),
        slotOf(&S::reset),
        slotOf(static_cast<SendCommand>(&S::sendCommand)),
        slotOf(&S::sendBatchCommands),
        slotOf(&S::enableHeartbeatWithInterval),
        slotOf(&S::disableHeartbeat),
        slotOf(&S::heartbeatEnabled),
        slotOf(&S::heartbeatInterval),
        slotOf(&S::enableLiveImageWithFormat),
        slotOf(&S::disableLiveImage),
        slotOf(&S::liveImageEnabled),
        slotOf(&S::setResultTypes),
        slotOf(&S::resultTypes),
        slotOf(&S::setTimeout),
        slotOf(&S::timeout),
        slotOf(&S::setEncoding),
        slotOf(&S::encoding),
        slotOf(&S::setExtraHeaderData),
        slotOf(&S::extraHeaderData),
        slotOf(&S::setExpectReadStringAsBinaryResponse),
        slotOf(&S::expectReadStringAsBinaryResponse),
    };
    // The first function, deviceClass, must therefore be at 2, and the last of the thirty at 31.
    for (std::size_t i = 0; i < std::size(released); ++i)
        EXPECT_EQ(released[i], i + 2) << "function " << i;
    // Later additions have to go behind all of these, from 32 on.
    EXPECT_GE(slotOf(&S::setMaxFrameSize), std::size(released) + 2);
    EXPECT_GE(slotOf(&S::maxFrameSize), std::size(released) + 2);
}

TEST(CommandQueue, IdsWrapAroundToOneHundred)
{
    // The queue starts from the last id used. After the largest 32-bit number it goes on at 100
    // instead of overflowing into negative ids.
    QSKCommandQueue queue(2147483646);
    EXPECT_EQ(queue.getNextCommandId(), 2147483647);
    EXPECT_EQ(queue.getNextCommandId(), 100);
    EXPECT_EQ(queue.getNextCommandId(), 101);
}

} // namespace
} // namespace skaldo::test
