#include "reader/session/session.h"

#include "platform/bytes.h"
#include "platform/log.h"
#include "platform/text_encoding.h"
#include "reader/transport/accessory_connector.h"
#include "reader/transport/ethernet_connector.h"
#include "reader/wire_format.h"

#include <skaldo/accessory_discoverer.h>

#include <fmt/format.h>

#include <utility>

namespace skaldo {
namespace {

/** Whom a password alone logs in as. */
constexpr char kDefaultUsername[] = "admin";

std::shared_ptr<Accessory> firstCompatibleAccessory()
{
    const auto accessories = QSKEADiscoverer::sharedDiscoverer().compatibleAccessories();
    return accessories.empty() ? nullptr : accessories.front();
}

} // namespace

std::string_view QSKSkaldoSystem::getVersion()
{
    return "v2.2.3 (126)";
}

std::shared_ptr<QSKSkaldoSystem> QSKSkaldoSystem::skaldoSystemWithHostname(std::string host, int port,
                                                                           Delegate delegate)
{
    const auto makeConnector = [&](TextEncoding, std::weak_ptr<QSKConnectorDelegate> connectorDelegate) {
        return std::make_shared<QSKEthernetConnector>(std::move(host), port, std::move(connectorDelegate));
    };
    return Session::withConnector(DeviceClass::Network, kResultTypeNone, makeConnector, std::move(delegate));
}

std::shared_ptr<QSKSkaldoSystem> QSKSkaldoSystem::skaldoSystemWithAccessory(const std::shared_ptr<Accessory>& accessory,
                                                                            Delegate delegate)
{
    return Session::withAccessory(accessory, std::move(delegate));
}

std::shared_ptr<QSKSkaldoSystem> QSKSkaldoSystem::skaldoSystemOfExternalAccessoryWithDelegate(Delegate delegate)
{
    return Session::withAccessory(firstCompatibleAccessory(), std::move(delegate));
}

std::shared_ptr<Session> Session::withConnector(DeviceClass deviceClass, ResultTypes resultTypes,
                                                const ConnectorFactory& makeConnector, Delegate delegate)
{
    auto session = create(deviceClass, resultTypes, std::move(delegate));
    session->connector_ = makeConnector(session->encoding(), session->feed_);
    return session;
}

std::shared_ptr<Session> Session::withAccessory(const std::shared_ptr<Accessory>& accessory, Delegate delegate)
{
    auto session = create(DeviceClass::Accessory, kResultTypeReadString, std::move(delegate));
    session->useAccessory(accessory);
    logMessage("skaldoSystemWithAccessory created");
    return session;
}

std::shared_ptr<Session> Session::create(DeviceClass deviceClass, ResultTypes resultTypes, Delegate delegate)
{
    auto session = std::make_shared<Session>(Key(), deviceClass, resultTypes, std::move(delegate));
    session->lifetime_.bindTo(session);
    session->feed_ = std::make_shared<ReplyFeed>(session);
    return session;
}

Session::Session(Key, DeviceClass deviceClass, ResultTypes resultTypes, Delegate delegate)
    : deviceClass_(deviceClass), resultTypes_(resultTypes), delegate_(std::move(delegate))
{
}

Session::~Session()
{
    logMessage("QSKSkaldoSystem <{}> dealloc", fmt::ptr(this));
    disconnect();
}

void Session::setCameraPreviewContainer(std::shared_ptr<View> view, const Completion& completion)
{
    std::optional<Error> error;
    if (deviceClass_ != DeviceClass::PhoneCamera || !connector_->setCameraContainer(view)) {
        const std::string text = "Method is only supported for Phone Camera.";
        error = Error{
            kSdkErrorDomain, kErrorOperationFailed, {{kErrorMessageKey, text}, {kErrorLocalizedDescriptionKey, text}}};
    }
    if (completion)
        completion(error);
}

bool Session::connect()
{
    logMessage("QSKSkaldoSystem<{}> connect", fmt::ptr(this));
    return connectWithUsername(std::nullopt, std::nullopt);
}

bool Session::connectWithUsername(const std::optional<std::string>& username,
                                  const std::optional<std::string>& password)
{
    logMessage("QSKSkaldoSystem<{}> connectWithUsername", fmt::ptr(this));
    if (const auto state = state_.value(); state == ConnectionState::Connecting || state == ConnectionState::Connected)
        return false;

    // An observer of the state may release the session.
    const auto self = shared_from_this();
    state_.set(ConnectionState::Connecting);
    feed_->reset();
    if (deviceClass_ == DeviceClass::Accessory)
        replaceMissingAccessory();

    const auto user = password && !username ? kDefaultUsername : username;
    if (connector_ && connector_->connectWithTimeout(timeout(), user, password))
        return true;
    state_.set(ConnectionState::Disconnected);
    return false;
}

void Session::disconnect()
{
    logMessage("QSKSkaldoSystem<{}> disconnect", fmt::ptr(this));
    if (state_.value() == ConnectionState::Connected)
        connector_->disconnect();
}

bool Session::isConnected() const
{
    const bool connected = state_.value() == ConnectionState::Connected;
    logMessage("QSKSkaldoSystem<{}> isConnected: {:d}", fmt::ptr(this), connected);
    return connected;
}

Subscription Session::observeConnectionState(std::function<void(ConnectionState)> observer)
{
    return state_.observe(std::move(observer));
}

void Session::reset()
{
    // A callback that is dropped here may be the session's last owner.
    const auto self = shared_from_this();
    readStringsAreBinary_ = false;
    feed_->reset();
    heartbeat_.reset();
    channel_.reset();
    batches_.reset();
    liveImage_.reset();
}

bool Session::sendCommand(std::string_view command, std::span<const std::uint8_t> data, Seconds timeout,
                          bool expectBinaryResponse, ResponseCallback callback)
{
    return channel_.send(command, std::move(callback), {data, timeout, expectBinaryResponse});
}

bool Session::sendBatchCommands(std::vector<std::string> commands, std::function<void()> completed)
{
    return batches_.send(std::move(commands), std::move(completed));
}

void Session::enableLiveImageWithFormat(int format, int imageSize, int imageQuality, LiveImageCallback callback)
{
    const auto self = shared_from_this();
    liveImage_.enable(format, imageSize, imageQuality, std::move(callback));
}

void Session::disableLiveImage()
{
    const auto self = shared_from_this();
    liveImage_.disable();
}

void Session::setResultTypes(ResultTypes types)
{
    resultTypes_ = types;
    if (channel_.isOpen())
        sendResultTypes();
}

void Session::sendResultTypes()
{
    channel_.send(fmt::format("SET DATA.RESULT-TYPE {}", resultTypes_));
}

void Session::useAccessory(const std::shared_ptr<Accessory>& accessory)
{
    const bool isReader = accessory && isReaderAccessory(*accessory);
    accessory_ = isReader ? accessory : nullptr;
    connector_ = isReader ? std::make_shared<QSKEAConnector>(accessory, kReaderAccessoryProtocol, feed_) : nullptr;
}

void Session::replaceMissingAccessory()
{
    if (const auto accessory = accessory_.lock(); !accessory || accessory->isDetached())
        useAccessory(firstCompatibleAccessory());
}

void Session::didConnectToSystem()
{
    logMessage("QSKSkaldoSystem<{}> didConnectToSystem", fmt::ptr(this));
    channel_.open(connector_);
    heartbeat_.didConnect();

    // These set up the framing, so they go out before an observer of the state can send anything.
    channel_.send("SET COM.SKCC-RESPONSE 1");
    channel_.send("SET COM.SKCC-HEADER 1");
    sendResultTypes();
    channel_.send("SET COM.SKCC-EVENT 255");
    channel_.send("COM.BUFFER-START-SEND");

    state_.set(ConnectionState::Connected);
    if (const auto receiver = delegate())
        receiver->skaldoSystemDidConnect(*this);
}

void Session::didDisconnectWithError(const std::optional<Error>& error)
{
    logMessage("QSKSkaldoSystem<{}> didDisconnectWithError connector callback (error:{})", fmt::ptr(this),
               error ? error->description() : "(null)");
    if (const auto state = state_.value();
        state == ConnectionState::Disconnected || state == ConnectionState::Disconnecting)
        return;

    // The connector saw a plain hang-up where the session had a reason for it.
    const auto reason = dropReason_ ? std::exchange(dropReason_, std::nullopt) : error;
    channel_.close();
    reset();
    state_.set(ConnectionState::Disconnecting);
    if (const auto receiver = delegate())
        receiver->skaldoSystemDidDisconnect(*this, reason);

    // The delegate or an observer may have begun to connect again.
    if (state_.value() == ConnectionState::Disconnecting)
        state_.set(ConnectionState::Disconnected);
}

void Session::dropConnection(Error error)
{
    logMessage("QSKSkaldoSystem<{}> hangs up: {}", fmt::ptr(this), error.message());
    if (state_.value() != ConnectionState::Connected || dropReason_)
        return;
    dropReason_ = std::move(error);
    connector_->disconnect();
}

bool Session::expectsTail(const QSKMessage& message) const
{
    switch (message.responseStatusCode) {
    case kStatusSuccess: return channel_.expectsBinaryResponse(message.commandId);
    case kStatusReadString: return readStringsAreBinary_;
    default: return statusAlwaysHasTail(message.responseStatusCode);
    }
}

void Session::route(QSKMessage message)
{
    const QSKResponse response{message.responseId, message.responseStatusCode, std::move(message.payLoad),
                               std::move(message.binaryData)};
    if (message.commandId != kAbsent) {
        channel_.complete(message.commandId, response);
        return;
    }
    logMessage("Processing auto-response - CID={} , ST={}", message.commandId, response.status);
    if (const auto receiver = delegate())
        dispatchUnsolicited(response, *receiver);
}

void Session::dispatchUnsolicited(const QSKResponse& response, QSKSkaldoSystemDelegate& receiver)
{
    const auto& tail = response.binaryPayload;
    const std::int32_t id = response.responseId;
    switch (response.status) {
    case kStatusReadString:
        if (readStringsAreBinary_)
            receiver.didReceiveReadString(*this, textFromBytes(asChars(tail), encoding()), id);
        else
            receiver.didReceiveReadString(*this, response.payload, id);
        break;
    case kStatusXmlResult: receiver.didReceiveXmlResult(*this, tail, id); break;
    case kStatusXmlStatistics: receiver.didReceiveXmlStatistics(*this, tail); break;
    case kStatusImage: receiver.didReceiveImage(*this, decodeImage(tail), id); break;
    case kStatusImageGraphics: receiver.didReceiveImageGraphics(*this, tail, id); break;
    case kStatusTrainingResult: receiver.didReceiveTrainingResult(*this, response.payload); break;
    case kStatusEvent: receiver.didReceiveStatusEvent(*this, tail); break;
    default: break;
    }
}

void Session::reportProgress(std::size_t totalSize, std::size_t sizeTransferred)
{
    if (const auto receiver = delegate())
        receiver->didReceiveTransferProgress(*this, TransferDirection::Incoming, totalSize, sizeTransferred);
}

void Session::reportOffProtocolByte(std::uint8_t byte)
{
    if (const auto receiver = delegate())
        receiver->didReceiveOffProtocolByte(*this, byte);
}

void Session::reportMissedHeartbeat()
{
    if (const auto receiver = delegate())
        receiver->skaldoSystemDidMissHeartbeatResponse(*this);
}

} // namespace skaldo
