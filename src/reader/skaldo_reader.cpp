/*
 * Turns a session's callbacks into finished read results and reports them, with state and
 * availability changes, to the reader's delegate. Each part of a result goes from the session to
 * collector_, which returns a ComplexResult to complexResultArrived(), where it is parsed and
 * delivered. A connect completion waits in connectCompletion_ until the session connects, or moves
 * to failedConnectCompletion_ when the attempt breaks down. withSession() must finish its setup
 * before the reader is used, since collector_ is null until then.
 */
#include "reader/skaldo_reader.h"

#include "platform/log.h"
#include "reader/results/read_results.h"

#include <skaldo/accessory_discoverer.h>
#include <skaldo/main_queue.h>
#include <skaldo/notification_center.h>

#include <fmt/format.h>

#include <utility>

namespace skaldo {
namespace {

// The types requested whatever the image and graphics switches say; requestResults() adds to this
// set and never removes from it.
constexpr ResultTypes kDefaultResultTypes = kResultTypeReadXml | kResultTypeCountedReadString;

Error connectError()
{
    return Error::withMessage(kSdkErrorDomain, kErrorNotConnected, "Error during connecting.");
}

// An absent text becomes a default Data, while a text that is present but empty is still passed on
// as a string.
SimpleResult::Data partData(const std::optional<std::string>& text)
{
    return text ? SimpleResult::Data(*text) : SimpleResult::Data();
}

SimpleResult::Data partData(const Image& image)
{
    return image.empty() ? SimpleResult::Data() : SimpleResult::Data(image);
}

// The bytes are copied because a span only borrows them, and the result must not depend on the
// caller's buffer. An empty span gives an empty vector, not a default Data.
SimpleResult::Data partData(std::span<const std::uint8_t> bytes)
{
    return std::vector(bytes.begin(), bytes.end());
}

} // namespace

// Discovery is started before the session is made. The session gets an empty delegate at first,
// because the reader that will fill that place does not exist until withSession() has built it.
std::shared_ptr<QMRReaderDevice> QMRReaderDevice::readerOfKRDevice()
{
    logMessage("initWithExternalAccessory");
    QSKEADiscoverer::sharedDiscoverer().startDiscovery();
    return SkaldoReader::withSession(QSKSkaldoSystem::skaldoSystemOfExternalAccessoryWithDelegate({}));
}

std::shared_ptr<SkaldoReader> SkaldoReader::withSession(std::shared_ptr<QSKSkaldoSystem> session)
{
    // The setup below cannot move into the constructor: weak_from_this() yields an empty pointer
    // until a shared_ptr owns the object.
    auto reader = std::make_shared<SkaldoReader>(Key(), std::move(session));
    // Comes before observeSessionAndAccessories(), whose callbacks are wrapped by this lifetime.
    reader->lifetime_.bindTo(reader);
    reader->session_->setDelegate(reader);
    reader->requestResults(false, false);
    reader->observeSessionAndAccessories();
    return reader;
}

SkaldoReader::~SkaldoReader()
{
    logMessage("SkaldoReader <{}> dealloc", fmt::ptr(this));
}

// Worked out afresh on each call and not stored. A network reader is Undetermined, an accessory
// reader is Unavailable while the discoverer lists no compatible accessory, and otherwise the
// answer is Available.
Availability SkaldoReader::availability() const
{
    if (deviceClass() == DeviceClass::Network)
        return Availability::Undetermined;
    if (deviceClass() == DeviceClass::Accessory && QSKEADiscoverer::sharedDiscoverer().compatibleAccessories().empty())
        return Availability::Unavailable;
    return Availability::Available;
}

void SkaldoReader::connectWithCompletion(Completion completion)
{
    // The delegate hears of the new state from inside connect(), and may release the reader there.
    const auto self = shared_from_this();

    // Stays empty when the attempt has started. Only Unavailable is refused up front, so a network
    // reader, being Undetermined, is still tried. On refusal the completion runs before this
    // method returns; otherwise it is stored for a later callback.
    std::optional<Error> error;
    if (availability() == Availability::Unavailable)
        error = Error::withMessage(kSdkErrorDomain, kErrorNotConnected, "Reader is unavailable.");
    else if (!session_->connect())
        error = connectError();

    if (!error)
        connectCompletion_ = std::move(completion);
    else if (completion)
        completion(error);
}

// Does nothing unless the reader is connected, and the caller is not told. No callback is passed,
// so the reader's answer goes unreported too.
void SkaldoReader::startScanning()
{
    if (connectionState() == ConnectionState::Connected)
        session_->sendCommand("TRIGGER ON");
}

void SkaldoReader::stopScanning()
{
    if (connectionState() == ConnectionState::Connected)
        session_->sendCommand("TRIGGER OFF");
}

void SkaldoReader::setSymbology(Symbology symbology, bool enabled, Completion completion)
{
    commands_.setSymbology(symbology, enabled, std::move(completion));
}

void SkaldoReader::isSymbologyEnabled(Symbology symbology, ValueCompletion<bool> completion)
{
    commands_.isSymbologyEnabled(symbology, std::move(completion));
}

void SkaldoReader::setLightsON(bool on, Completion completion)
{
    commands_.setLightsON(on, std::move(completion));
}

void SkaldoReader::getLightsStateWithCompletion(ValueCompletion<bool> completion)
{
    commands_.getLightsState(std::move(completion));
}

void SkaldoReader::getDeviceBatteryLevelWithCompletion(ValueCompletion<int> completion)
{
    commands_.getDeviceBatteryLevel(std::move(completion));
}

void SkaldoReader::resetConfigWithCompletion(Completion completion)
{
    commands_.resetConfig(std::move(completion));
}

void SkaldoReader::setCameraPreviewContainer(std::shared_ptr<View> view, const Completion& completion)
{
    session_->setCameraPreviewContainer(std::move(view), completion);
}

// Changes no state of its own: the delegate is only prompted to ask availability() again.
void SkaldoReader::skaldoSystemDidBecomeUnavailable()
{
    logMessage("SkaldoReader <{}> skaldoSystemDidBecomeUnavailable", fmt::ptr(this));
    availabilityDidChange();
}

void SkaldoReader::skaldoSystemDidConnect(QSKSkaldoSystem&)
{
    // The slot is emptied before the call, so the completion runs once, and it may itself call
    // connectWithCompletion() without its new completion being wiped. An empty slot or a null
    // completion is skipped.
    if (const auto completion = std::exchange(connectCompletion_, nullptr))
        completion(std::nullopt);
}

// Finds a completion only if the attempt failed before connecting. After a successful connect the
// slot was already emptied, so a later disconnect posts nothing here. Without an error from the
// session, the completion gets connectError().
void SkaldoReader::skaldoSystemDidDisconnect(QSKSkaldoSystem&, const std::optional<Error>& error)
{
    commands_.didDisconnect();
    // Posted, so that the completion finds the reader disconnected and not still disconnecting.
    if (auto completion = std::exchange(failedConnectCompletion_, nullptr)) {
        postToMainQueue(lifetime_.guard(
            [completion = std::move(completion), reason = error.value_or(connectError())] { completion(reason); }));
    }
}

void SkaldoReader::didReceiveReadString(QSKSkaldoSystem&, const std::optional<std::string>& text, std::int32_t id)
{
    collector_->responseArrivedWithResultType(kResultTypeReadString, id, partData(text));
}

void SkaldoReader::didReceiveImage(QSKSkaldoSystem&, const Image& image, std::int32_t id)
{
    collector_->responseArrivedWithResultType(kResultTypeImage, id, partData(image));
}

void SkaldoReader::didReceiveImageGraphics(QSKSkaldoSystem&, Bytes svg, std::int32_t id)
{
    collector_->responseArrivedWithResultType(kResultTypeImageGraphics, id, partData(svg));
}

void SkaldoReader::didReceiveXmlResult(QSKSkaldoSystem&, Bytes xml, std::int32_t id)
{
    collector_->responseArrivedWithResultType(kResultTypeReadXml, id, partData(xml));
}

// The session gives statistics and training results no id, so 0 is passed in its place.
void SkaldoReader::didReceiveXmlStatistics(QSKSkaldoSystem&, Bytes xml)
{
    collector_->responseArrivedWithResultType(kResultTypeXmlStatistics, 0, partData(xml));
}

void SkaldoReader::didReceiveTrainingResult(QSKSkaldoSystem&, const std::optional<std::string>& text)
{
    collector_->responseArrivedWithResultType(kResultTypeTrainingResult, 0, partData(text));
}

// Without a delegate the result is dropped, not queued. parser_ is read at this moment, so a call
// to setParser() also affects results whose parts were already arriving.
void SkaldoReader::complexResultArrived(ComplexResult result)
{
    if (const auto receiver = delegate())
        receiver->didReceiveReadResultFromReader(*this, makeReadResults(std::move(result), parser_));
}

void SkaldoReader::observeSessionAndAccessories()
{
    subscriptions_.push_back(session_->observeConnectionState(
        lifetime_.guard([this](ConnectionState state) { connectionStateDidChange(state); })));
    // Only accessory readers depend on the discoverer's list, so the others have no use for the
    // notifications below.
    if (deviceClass() != DeviceClass::Accessory)
        return;

    const auto accessoriesDidChange = lifetime_.guard([this](const Notification&) {
        logMessage("compatibleAccessorsyAvailable");
        availabilityDidChange();
    });
    // Attaching and detaching share one callback, because availability() reads the current list
    // and need not know which of the two happened.
    for (const char* name : {kReaderAccessoryConnectedNotification, kReaderAccessoryDisconnectedNotification})
        subscriptions_.push_back(NotificationCenter::shared().observe(name, accessoriesDidChange));
}

void SkaldoReader::connectionStateDidChange(ConnectionState state)
{
    // The completion is moved aside before the delegate is told, because the delegate may start a
    // new attempt from inside its callback. The new completion then goes into connectCompletion_
    // while the old one still waits for its error.
    logMessage("SkaldoReader observeValueForKeyPath callback with change:\n{}", static_cast<int>(state));
    if (state == ConnectionState::Disconnecting)
        failedConnectCompletion_ = std::exchange(connectCompletion_, nullptr);
    if (const auto receiver = delegate())
        receiver->connectionStateDidChangeOfReader(*this);
}

void SkaldoReader::availabilityDidChange()
{
    if (const auto receiver = delegate())
        receiver->availabilityDidChangeOfReader(*this);
}

// Sets the session's types and replaces the collector with one built for the same mask, so the two
// agree. With withImage true and withGraphics false, the mask is the defaults plus
// kResultTypeImage. Parts that arrive afterwards go to the new collector; what the former one had
// gathered is not carried over.
void SkaldoReader::requestResults(bool withImage, bool withGraphics)
{
    const ResultTypes types = kDefaultResultTypes | (withImage ? kResultTypeImage : kResultTypeNone) |
                              (withGraphics ? kResultTypeImageGraphics : kResultTypeNone);
    session_->setResultTypes(types);
    collector_ = ResultCollector::create(types, weak_from_this(), collectorQueue_);
}

} // namespace skaldo
