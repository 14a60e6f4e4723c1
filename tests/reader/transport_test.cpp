/*
 * Covers how a session reaches a reader: judging the answer to a login, connecting over a real
 * loopback socket, and connecting through an attached accessory. The network tests wait for
 * conditions because socket data arrives in its own time, while the accessory tests can simply run
 * the queues until idle. In both, time-outs depend on a manual clock, and a final jump of a minute
 * shows whether a timer was left behind.
 */
#include "reader/transport/accessory_connector.h"
#include "reader/transport/login_answer.h"
#include "support/platform/captured_log.h"
#include "support/platform/manual_clock.h"
#include "support/platform/run_queues.h"
#include "support/reader/direct_connector.h"
#include "support/reader/fake_accessory.h"
#include "support/reader/frames.h"
#include "support/reader/loopback_port.h"
#include "support/reader/recorders.h"

#include <skaldo/accessory_discoverer.h>
#include <skaldo/notification_center.h>
#include <skaldo/session.h>

#include <gmock/gmock.h>

namespace skaldo::test {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

TEST(LoginAnswer, TellsTheOutcomeAndKeepsWhatFollowsTheReply)
{
    using enum AuthState;
    // After a prompt, the line about success or failure settles the matter. Without one, success
    // counts only when the reply to the first command, ||[0], is complete, even if its line end is
    // split between chunks. That reply with no word about a login means NoLogin, and "Login
    // failed" inside the result frame behind it is data, not an answer.
    const struct {
        std::vector<const char*> chunks;
        AuthState state;
        const char* surplus;
    } cases[] = {
        {{"Login succeeded\r\n"}, Pending, ""},
        {{"Username: \r\n", "Password: "}, Pending, ""},
        {{"Login succeeded\r\n", "||[0]\r", "\n"}, Succeeded, ""},
        {{"\xff\xfb\x01Username: \r\nPassword: \r\nLogin succeeded\r\n"}, Succeeded, ""},
        {{"Welcome\r\nLogin succeeded\r\nHello\r\n||[", "0]\r\n||::1[5]9\r\nab"}, Succeeded, "||::1[5]9\r\nab"},
        {{"Username: \r\n", "Login failed\r\n"}, Failed, ""},
        {{"Login failed\r\n||[0]\r\nUsername: "}, Failed, ""},
        {{"Good morning\r\n"}, NoLogin, ""},
        {{"||[0]\r\n||::1[1]Login failed\r\n"}, NoLogin, "||::1[1]Login failed\r\n"},
    };
    for (const auto& each : cases) {
        LoginAnswer answer;
        AuthState state = Pending;
        for (const char* chunk : each.chunks) {
            // The outcome must not be known before the last chunk, so each list also fixes the
            // earliest moment of the decision.
            EXPECT_EQ(state, Pending) << chunk;
            state = answer.validateAuthentication(chunk);
        }
        EXPECT_EQ(state, each.state) << each.chunks.front();
        // Bytes behind the reply already belong to the session, even half a frame; losing them
        // would lose a read. A fresh prompt after a failure is not kept.
        EXPECT_EQ(answer.surplus(), each.surplus) << each.chunks.front();
    }
}

// The port is optional so that a test can close it while the session keeps its number. It is
// declared before the session, which needs that number.
class NetworkTest : public testing::Test {
protected:
    // Counts from the start of the test, not from the last call, so the numbers passed in keep
    // growing.
    void awaitEvents(std::size_t count)
    {
        ASSERT_TRUE(runUntil([&] { return recorder->events.size() >= count; }));
    }

    ManualClock clock;
    std::shared_ptr<ScriptedReader> reader = std::make_shared<ScriptedReader>();
    std::optional<LoopbackPort> port{reader};
    std::shared_ptr<SessionRecorder> recorder = std::make_shared<SessionRecorder>();
    std::shared_ptr<QSKSkaldoSystem> session =
        QSKSkaldoSystem::skaldoSystemWithHostname(LoopbackPort::kHost, port->port(), recorder);
};

TEST_F(NetworkTest, LogsInAfterARefusalAndNeverLogsThePassword)
{
    const CapturedLog log;
    reader->requireLogin("admin", "s3cret");
    ASSERT_TRUE(session->connectWithUsername("guest", "s3cret"));
    awaitEvents(1);
    ASSERT_TRUE(session->connectWithUsername(std::nullopt, "s3cret"));
    // The third numbered command of the start-up shows that the second login has gone through and
    // that ids began again after the refusal.
    ASSERT_TRUE(runUntil([&] { return reader->idOf("SET DATA.RESULT-TYPE 0") == 103; }));
    clock.advance(1min);

    // The refused attempt reports its error and no "connected". Prompts must not reach the
    // delegate as stray bytes, and a missing user name falls back to admin, as the log shows.
    EXPECT_THAT(recorder->events, ElementsAre("disconnected: com.quillon.sks.sdk -101", "connected"));
    EXPECT_EQ(recorder->offProtocolBytes, "");
    EXPECT_THAT(log.text(), HasSubstr("authenticate - admin"));
    EXPECT_THAT(log.text(), Not(HasSubstr("s3cret")));
}

TEST_F(NetworkTest, PassesOnAReadThatArrivesWithTheLoginAnswer)
{
    // The answer and the frame are sent as one piece, so the frame has to be handed on from the
    // login to the parser, and only after "connected" has been reported.
    reader->answerLoginWith("Login succeeded\r\n||[0]\r\n" + resultFrame(1, 1, "early"));
    session->connect();
    awaitEvents(2);
    EXPECT_THAT(recorder->events, ElementsAre("connected", "read 1: early"));
}

TEST_F(NetworkTest, RefusesCredentialsThatWouldInjectCommandsOrCannotBeSent)
{
    // A line break would end the login line early and let the rest pass as a command. All three
    // are turned down before a connection is opened, hence no event and not a single byte at the
    // reader.
    EXPECT_FALSE(session->connectWithUsername("admin\r\n\r\n||>CONFIG.DEFAULT", ""));
    EXPECT_FALSE(session->connectWithUsername("admin", "a\nb"));
    EXPECT_FALSE(session->connectWithUsername("admin", "é"));
    clock.advance(1min);
    EXPECT_EQ(session->connectionState(), ConnectionState::Disconnected);
    EXPECT_THAT(recorder->events, IsEmpty());
    EXPECT_EQ(reader->receivedBytes(), "");
}

TEST_F(NetworkTest, GivesUpOnASilentReaderOnce)
{
    reader->answerLoginWith("");
    session->connect();
    // Disconnecting during the attempt does not cut it short: the state is still Connecting after
    // 9.9 s, and the time-out brings the only event.
    session->disconnect();
    clock.advance(9.9s);
    EXPECT_EQ(session->connectionState(), ConnectionState::Connecting);
    clock.advance(1min);
    EXPECT_THAT(recorder->events, ElementsAre("disconnected: com.quillon.sks.sdk -100"));
    EXPECT_EQ(session->connectionState(), ConnectionState::Disconnected);
}

TEST_F(NetworkTest, ReportsAClosedPortAsAStreamError)
{
    port.reset();
    // The call succeeds because the attempt has begun; the refusal comes later as an event, and
    // the login timer must not add a second one.
    ASSERT_TRUE(session->connect());
    awaitEvents(1);
    clock.advance(1min);
    EXPECT_THAT(recorder->events, ElementsAre("disconnected: general 8"));
}

TEST_F(NetworkTest, ReconnectsAfterThePeerDropsInMidFrame)
{
    session->connect();
    // Waits for the last start-up command, so that the connection is complete before it breaks.
    ASSERT_TRUE(runUntil([&] { return reader->idOf("COM.BUFFER-START-SEND") > 0; }));
    // The second frame announces 5000 bytes and stops after a few. The remainder must be forgotten
    // on reconnecting, or the parser would swallow the "next" frame as its continuation.
    reader->send(resultFrame(1, 1, "whole") + "||::2[5]5000\r\nonly the start");
    reader->hangUp();
    awaitEvents(3);

    session->connect();
    awaitEvents(4);
    reader->send(resultFrame(3, 1, "next"));
    awaitEvents(5);
    EXPECT_THAT(recorder->events,
                ElementsAre("connected", "read 1: whole", "disconnected: none", "connected", "read 3: next"));
}

TEST_F(NetworkTest, ReleasingTheSessionWhileItConnectsHangsUp)
{
    reader->answerLoginWith("");
    session->connect();
    ASSERT_TRUE(runUntil([&] { return reader->isConnected(); }));
    session.reset();
    // Nobody is left to report to, so the closed connection at the reader is the only sign to wait
    // for.
    EXPECT_TRUE(runUntil([&] { return !reader->isConnected(); }));
}

// Holds no session, since each test needs its own way of creating one.
class AccessoryTest : public testing::Test {
protected:
    ManualClock clock;
    std::shared_ptr<ScriptedReader> reader = std::make_shared<ScriptedReader>();
    std::shared_ptr<FakeAccessory> accessory = std::make_shared<FakeAccessory>(reader);
    std::shared_ptr<SessionRecorder> recorder = std::make_shared<SessionRecorder>();
};

TEST_F(AccessoryTest, AFailedAttemptLeavesNoTimerBehindForTheNext)
{
    const auto session = QSKSkaldoSystem::skaldoSystemWithAccessory(accessory, recorder);
    accessory->quirks = {.refusesSession = true};
    EXPECT_FALSE(session->connect());
    // The attempt itself moves the clock by half a second before it gives up. It fails directly
    // through the return value, so it leaves no event in the list below.
    EXPECT_EQ(clock.elapsed(), 0.5s);

    for (const FakeAccessory::Quirks quirks :
         {FakeAccessory::Quirks{.failsToRead = true}, {.failsToWrite = true}, {}}) {
        accessory->quirks = quirks;
        // Trouble with reading or writing shows only after connect has returned true, and arrives
        // as a disconnection.
        EXPECT_TRUE(session->connect());
        runUntilIdle();
    }
    clock.advance(1min);
    EXPECT_THAT(recorder->events, ElementsAre("disconnected: general 5", "disconnected: general 5", "connected"));
}

TEST_F(AccessoryTest, ReadsOnlyABoundedAmountAheadOfTheParser)
{
    // The noise is twice the allowed lead, so a session that read everything before parsing would
    // exceed the bound.
    constexpr std::size_t kNoiseSize = 4 << 20;
    constexpr std::size_t kMostAhead = 2 << 20;

    /** Compares, at every byte that the session parses, how far reading has got. */
    struct Lag final : QSKSkaldoSystemDelegate {
        explicit Lag(const FakeAccessory& fake) : source(fake) {}
        void didReceiveOffProtocolByte(QSKSkaldoSystem&, std::uint8_t) override
        {
            // No byte can be parsed before it is read, so once start is set the unsigned
            // difference cannot wrap. The count is never set back, which relies on the start-up
            // producing no stray bytes.
            ++parsed;
            most = std::max(most, source.bytesRead() - start - parsed);
        }
        const FakeAccessory& source;
        std::size_t start = 0;
        std::size_t parsed = 0;
        std::size_t most = 0;
    };
    const auto lag = std::make_shared<Lag>(*accessory);
    const auto session = QSKSkaldoSystem::skaldoSystemWithAccessory(accessory, lag);
    ASSERT_TRUE(session->connect());
    runUntilIdle();
    lag->start = accessory->bytesRead();

    // An x outside any frame is passed to the delegate singly, which gives a measurement at each
    // byte.
    reader->send(std::string(kNoiseSize, 'x'));
    ASSERT_TRUE(runUntil([&] { return lag->parsed == kNoiseSize; }));
    EXPECT_LE(lag->most, kMostAhead);
    EXPECT_TRUE(session->isConnected());
}

TEST_F(AccessoryTest, SessionMovesToAnotherAccessoryWhenItsOwnHasGone)
{
    std::optional<Attachment> attachment(accessory);
    const auto session = QSKSkaldoSystem::skaldoSystemOfExternalAccessoryWithDelegate(recorder);
    attachment.reset();
    // The session finds its accessory itself, so with none attached it fails at once and stays
    // Disconnected, ready for the next try.
    EXPECT_FALSE(session->connect());
    EXPECT_EQ(session->connectionState(), ConnectionState::Disconnected);

    const auto other = std::make_shared<ScriptedReader>();
    attachment.emplace(std::make_shared<FakeAccessory>(other));
    EXPECT_TRUE(session->connect());
    runUntilIdle();
    EXPECT_TRUE(other->isConnected());
    EXPECT_FALSE(reader->isConnected());
}

TEST_F(AccessoryTest, RawConnectSkipsTheLogin)
{
    const auto rig = DirectConnector::makeSession(recorder);
    const auto connector = std::make_shared<QSKEAConnector>(accessory, kReaderAccessoryProtocol, rig.input);
    // The connector is used without a session's login or start-up, so the reader gets no bytes at
    // all. The 10 s limit must end with success; otherwise the minute would add a disconnection.
    ASSERT_TRUE(connector->rawconnectWithTimeout(10s));
    clock.advance(1min);
    EXPECT_THAT(recorder->events, ElementsAre("connected"));
    EXPECT_EQ(reader->receivedBytes(), "");
}

TEST_F(AccessoryTest, DiscovererListsAndAnnouncesOnlyReaders)
{
    auto& discoverer = QSKEADiscoverer::sharedDiscoverer();
    std::vector<std::shared_ptr<Accessory>> announced;
    const auto subscription = NotificationCenter::shared().observe("qskAccessoryConnected", [&](const auto& each) {
        announced.push_back(*findInfo<std::shared_ptr<Accessory>>(each.userInfo, "accessory"));
    });
    // The discoverer is shared by the whole program, so announcements still on their way are
    // delivered and thrown away first.
    runUntilIdle();
    announced.clear();

    discoverer.startDiscovery();
    const Attachment stranger(std::make_shared<FakeAccessory>(reader, "org.example.audio"));
    const Attachment first(accessory);
    discoverer.stopDiscovery();
    // Attached after the stop, this reader is not announced, yet it is listed: the list follows
    // what is attached, not what was announced. The stranger speaks another protocol and appears
    // in neither.
    const auto unannounced = std::make_shared<FakeAccessory>(reader);
    const Attachment second(unannounced);
    runUntilIdle();

    EXPECT_THAT(announced, ElementsAre(accessory));
    EXPECT_THAT(discoverer.compatibleAccessories(), ElementsAre(accessory, unannounced));
}

} // namespace
} // namespace skaldo::test
