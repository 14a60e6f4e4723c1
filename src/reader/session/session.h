/*
 * Holds one connection to a reader: it takes commands and settings from the caller, hands them to
 * its helper members and publishes the connection state to observers. Commands, heartbeats, live
 * images and batches are all built on the one channel_. ReplyFeed is a friend, which lets it reach
 * private handlers such as route() and didHearFromReader(). Sessions are made by static functions
 * and owned through a shared_ptr.
 */
#pragma once

#include "platform/signal.h"
#include "reader/lifetime.h"
#include "reader/session/command_batches.h"
#include "reader/session/command_channel.h"
#include "reader/session/heartbeat.h"
#include "reader/session/live_image.h"
#include "reader/session/reply_feed.h"
#include "reader/transport/connector.h"

#include <skaldo/session.h>

#include <functional>
#include <memory>

namespace skaldo {

/** The one implementation of QSKSkaldoSystem. It keeps the connection's state and leaves the rest to its members. */
class Session final : public QSKSkaldoSystem, public std::enable_shared_from_this<Session> {
    // std::make_shared needs a public constructor, so this private type does the guarding: outside
    // code cannot name Key, and the explicit default constructor stops it from passing {} instead.
    struct Key {
        explicit Key() = default;
    };

public:
    /** Given the session's encoding, and the delegate to report to. */
    using ConnectorFactory =
        std::function<std::shared_ptr<QSKConnectorProtocol>(TextEncoding, std::weak_ptr<QSKConnectorDelegate>)>;

    // Takes a factory and not a finished connector, because the connector must be built with this
    // session's encoding and delegate. The delegate goes in as a weak_ptr, so the connector does
    // not keep it alive.
    static std::shared_ptr<Session> withConnector(DeviceClass deviceClass, ResultTypes resultTypes,
                                                  const ConnectorFactory& makeConnector, Delegate delegate);
    static std::shared_ptr<Session> withAccessory(const std::shared_ptr<Accessory>& accessory, Delegate delegate);

    Session(Key, DeviceClass deviceClass, ResultTypes resultTypes, Delegate delegate);
    ~Session() override;

    DeviceClass deviceClass() const override { return deviceClass_; }
    // Null once the delegate has gone. Hold the returned pointer for the whole of a call, so that
    // the delegate cannot be destroyed halfway through it.
    std::shared_ptr<QSKSkaldoSystemDelegate> delegate() const override { return delegate_.lock(); }
    void setDelegate(Delegate delegate) override { delegate_ = std::move(delegate); }
    void setCameraPreviewContainer(std::shared_ptr<View> view, const Completion& completion) override;

    bool connect() override;
    bool connectWithUsername(const std::optional<std::string>& username,
                             const std::optional<std::string>& password) override;
    void disconnect() override;
    ConnectionState connectionState() const override { return state_.value(); }
    bool isConnected() const override;
    Subscription observeConnectionState(std::function<void(ConnectionState)> observer) override;
    void reset() override;

    using QSKSkaldoSystem::sendCommand;
    // The using-declaration above keeps the base class's other overloads callable on a Session;
    // this override alone would hide them.
    bool sendCommand(std::string_view command, std::span<const std::uint8_t> data, Seconds timeout,
                     bool expectBinaryResponse, ResponseCallback callback) override;
    bool sendBatchCommands(std::vector<std::string> commands, std::function<void()> completed) override;

    void enableHeartbeatWithInterval(Seconds interval) override { heartbeat_.enable(interval); }
    void disableHeartbeat() override { heartbeat_.disable(); }
    bool heartbeatEnabled() const override { return heartbeat_.isEnabled(); }
    Seconds heartbeatInterval() const override { return heartbeat_.interval(); }

    void enableLiveImageWithFormat(int format, int imageSize, int imageQuality, LiveImageCallback callback) override;
    void disableLiveImage() override;
    bool liveImageEnabled() const override { return liveImage_.isEnabled(); }

    void setResultTypes(ResultTypes types) override;
    ResultTypes resultTypes() const override { return resultTypes_; }
    // Timeout, encoding and extra header live in channel_ alone. Adding copies of them here would
    // create a second value to keep in step.
    void setTimeout(Seconds timeout) override { channel_.setTimeout(timeout); }
    Seconds timeout() const override { return channel_.timeout(); }
    void setEncoding(TextEncoding encoding) override { channel_.setEncoding(encoding); }
    TextEncoding encoding() const override { return channel_.encoding(); }
    void setExtraHeaderData(std::string text) override { channel_.setExtraHeader(std::move(text)); }
    std::string extraHeaderData() const override { return channel_.extraHeader(); }
    void setMaxFrameSize(std::size_t size) override { maxFrameSize_ = size; }
    std::size_t maxFrameSize() const override { return maxFrameSize_; }
    void setExpectReadStringAsBinaryResponse(bool expect) override { readStringsAreBinary_ = expect; }
    bool expectReadStringAsBinaryResponse() const override { return readStringsAreBinary_; }

private:
    friend class ReplyFeed;

    static std::shared_ptr<Session> create(DeviceClass deviceClass, ResultTypes resultTypes, Delegate delegate);

    void useAccessory(const std::shared_ptr<Accessory>& accessory);
    void replaceMissingAccessory();
    void sendResultTypes();

    void didConnectToSystem();
    void didDisconnectWithError(const std::optional<Error>& error);
    void didHearFromReader() { heartbeat_.enqueueNextHeartbeat(); }
    /** Hangs up, and reports the error when the connector says that the link is down. */
    void dropConnection(Error error);

    bool expectsTail(const QSKMessage& message) const;
    void route(QSKMessage message);
    void dispatchUnsolicited(const QSKResponse& response, QSKSkaldoSystemDelegate& receiver);
    void reportProgress(std::size_t totalSize, std::size_t sizeTransferred);
    void reportOffProtocolByte(std::uint8_t byte);
    void reportMissedHeartbeat();

    // Fixed for the life of the session, so a decision based on it cannot go stale.
    const DeviceClass deviceClass_;
    ResultTypes resultTypes_;
    Delegate delegate_;
    bool readStringsAreBinary_ = false;
    std::size_t maxFrameSize_ = kDefaultMaxFrameSize;
    /** Why the session hung up, until the connector reports the link down. */
    std::optional<Error> dropReason_;
    Observable<ConnectionState> state_{ConnectionState::Disconnected};

    // Declared ahead of the helpers below because members are constructed in declaration order and
    // each helper takes it in its initializer. They are also destroyed first, in reverse order.
    Lifetime lifetime_;
    std::shared_ptr<ReplyFeed> feed_;
    /** Null only in an accessory session that has not found its accessory yet. */
    std::shared_ptr<QSKConnectorProtocol> connector_;
    // Weak, so the session does not keep a detached accessory alive; lock it and check for null
    // before use.
    std::weak_ptr<Accessory> accessory_;

    // Must stay above heartbeat_, liveImage_ and batches_, which are given this channel when they
    // are constructed.
    CommandChannel channel_{lifetime_};
    // The callback captures a bare this. That holds while heartbeat_ is a member and dies with the
    // session, so the callback must not be handed to anything that outlives it.
    Heartbeat heartbeat_{lifetime_, channel_, [this] { reportMissedHeartbeat(); }};
    LiveImage liveImage_{lifetime_, channel_};
    CommandBatches batches_{lifetime_, channel_};
};

} // namespace skaldo
