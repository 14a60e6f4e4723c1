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
