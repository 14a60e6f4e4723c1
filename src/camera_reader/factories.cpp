#include "camera_reader/camera_connector.h"
#include "reader/session/session.h"
#include "reader/skaldo_reader.h"

namespace skaldo {

std::shared_ptr<QSKSkaldoSystem> QSKSkaldoSystem::skaldoSystemWithCameraMode(CameraMode mode, PreviewOptions options,
                                                                             Delegate delegate)
{
    return skaldoSystemWithCameraMode(mode, options, nullptr, std::move(delegate));
}

std::shared_ptr<QSKSkaldoSystem> QSKSkaldoSystem::skaldoSystemWithCameraMode(CameraMode mode, PreviewOptions options,
                                                                             std::shared_ptr<View> previewView,
                                                                             Delegate delegate)
{
    const auto makeConnector = [&](TextEncoding encoding, std::weak_ptr<QSKConnectorDelegate> connectorDelegate) {
        return QSKCameraConnector::create(mode, options, encoding, std::move(connectorDelegate));
    };
    const auto session =
        Session::withConnector(DeviceClass::PhoneCamera, kResultTypeReadString, makeConnector, std::move(delegate));
    // The camera reader builds each frame whole in this process before the session reads a byte of it, so a limit
    // would bound no memory; it would only refuse its largest pictures, whose BMP files pass 256 MiB.
    session->setMaxFrameSize(kNoMaxFrameSize);
    session->setCameraPreviewContainer(std::move(previewView), {});
    return session;
}

std::shared_ptr<QMRReaderDevice> QMRReaderDevice::readerOfDeviceCameraWithCameraMode(CameraMode mode,
                                                                                     PreviewOptions options,
                                                                                     std::shared_ptr<View> previewView)
{
    logMessage("initWithDeviceCamera");
    return SkaldoReader::withSession(
        QSKSkaldoSystem::skaldoSystemWithCameraMode(mode, options, std::move(previewView), {}));
}

} // namespace skaldo
