#include "camera_reader/camera_connector.h"

#include "camera_reader/aimer/aimer_cache.h"
#include "camera_reader/settings/shared_cache.h"
#include "platform/host_services.h"

#include <skaldo/camera_reader_notifications.h>

namespace skaldo {
namespace {

constexpr Seconds kCloseDelay{0.1};

Error connectError(int code, const std::string& text)
{
    return {kSdkErrorDomain, code, {{kErrorLocalizedDescriptionKey, text}, {kErrorMessageKey, text}}};
}

Error permissionError(int code)
{
    return connectError(code, "Camera permission has not been granted.");
}

Error aimerError()
{
    return connectError(
        kErrorCameraConnectFailed,
        "KR-7 device is not detected. If it is attached please put down the phone to the table and try again..");
}

} // namespace

std::shared_ptr<QSKCameraConnector> QSKCameraConnector::create(CameraMode mode, PreviewOptions options,
                                                               TextEncoding encoding,
                                                               std::weak_ptr<QSKConnectorDelegate> delegate)
{
    // Always in a later turn: the host may let go of its reader from inside a call that the connector made.
    const auto release = [](QSKCameraConnector* connector) {
        TaskQueue::main().async([owner = std::shared_ptr<QSKCameraConnector>(connector)]() mutable { owner.reset(); });
    };
    return {new QSKCameraConnector(mode, options, encoding, std::move(delegate)), release};
}

QSKCameraConnector::QSKCameraConnector(CameraMode mode, PreviewOptions options, TextEncoding encoding,
                                       std::weak_ptr<QSKConnectorDelegate> delegate)
    : encoding_(encoding), session_(std::move(delegate)), reader_(mode, options)
{
}

bool QSKCameraConnector::connectWithTimeout(Seconds /*timeout*/, const std::optional<std::string>& /*username*/,
                                            const std::optional<std::string>& /*password*/)
{
    post([this] { checkForPermission(); });
    return true;
}

void QSKCameraConnector::disconnect()
{
    post([this] { beginDisconnect(); });
}

void QSKCameraConnector::writeData(std::span<const std::uint8_t> bytes)
{
    post([this, write = std::make_shared<ByteBuffer>(bytes.begin(), bytes.end())] {
        if (connection_)
            connection_->intake.writeData(std::move(*write));
    });
}

bool QSKCameraConnector::setCameraContainer(const std::shared_ptr<View>& view)
{
    post([this, view] { reader_.previewView = view; });
    return true;
}

void QSKCameraConnector::checkForPermission()
{
    const auto provider = cameraProvider();
    switch (provider->authorization()) {
    case CameraAuthorization::Authorized: registerCameraConnector(); return;
    case CameraAuthorization::Denied: session_.didDisconnectWithError(permissionError(kErrorCameraDenied)); return;
    default: break;
    }

    const auto answer = callbacks_.guard([this](bool granted) {
        if (granted)
            registerCameraConnector();
        else
            session_.didDisconnectWithError(permissionError(kErrorCameraConnectFailed));
    });
    provider->requestAccess([answer](bool granted) { TaskQueue::main().async([=] { answer(granted); }); });
}

void QSKCameraConnector::registerCameraConnector()
{
    if (getCachedInt(kCacheConnection) == kr7::kUnknown)
        NotificationCenter::shared().post(kReinitAimerNotification);
    if (reader_.usesAimer())
        reader_.aimer.checkPresence([this](bool present) { present ? initCamera() : endConnect(false); });
    else
        initCamera();
}

void QSKCameraConnector::initCamera()
{
    reader_.initCamera();
    if (reader_.usesAimer())
        reader_.aimer.loadConfiguration(!reader_.switches.usePessimisticCaching,
                                        [this](bool succeeded) { endConnect(succeeded); });
    else
        endConnect(true);
}

void QSKCameraConnector::endConnect(bool succeeded)
{
    reader_.aimer.closeSession();
    if (!succeeded) {
        session_.didDisconnectWithError(aimerError());
        return;
    }
    connection_ = std::make_unique<Connection>(
        reader_, session_, encoding_, [this] { closeStreams(permissionError(kErrorCameraDenied)); },
        [this] { beginDisconnect(); });
    session_.didConnectToSystem();
}

void QSKCameraConnector::beginDisconnect()
{
    if (!connection_ || std::exchange(disconnecting_, true))
        return;
    connection_->scanner.close();
    saveTQFlagsToSharedCache();
    closeTimer_.start(kCloseDelay,
                      [this] { connection_->scanner.whenSettled([this] { closeStreams(std::nullopt); }); });
}

void QSKCameraConnector::closeStreams(std::optional<Error> error)
{
    // In a turn of its own, because it is the connection that asks for this.
    post([this, error = std::move(error)] {
        if (!connection_)
            return;
        closeTimer_.cancel();
        connection_.reset();
        disconnecting_ = false;
        session_.didDisconnectWithError(error);
    });
}

} // namespace skaldo
