#pragma once

#include "camera_reader/connection.h"
#include "reader/transport/connector.h"

#include <memory>

namespace skaldo {

/**
 * Makes the camera and the engine behave like a hardware reader at the other end of a session's link.
 * Any thread may call and release it: it does all its work on the main queue, and ends there.
 */
class QSKCameraConnector final : public QSKConnectorProtocol {
public:
    static std::shared_ptr<QSKCameraConnector> create(CameraMode mode, PreviewOptions options, TextEncoding encoding,
                                                      std::weak_ptr<QSKConnectorDelegate> delegate);

    /** Needs no time-out and no credentials. */
    bool connectWithTimeout(Seconds timeout, const std::optional<std::string>& username,
                            const std::optional<std::string>& password) override;
    void disconnect() override;
    void writeData(std::span<const std::uint8_t> bytes) override;
    bool setCameraContainer(const std::shared_ptr<View>& view) override;

private:
    QSKCameraConnector(CameraMode mode, PreviewOptions options, TextEncoding encoding,
                       std::weak_ptr<QSKConnectorDelegate> delegate);

    void post(Task task) const { TaskQueue::main().async(callbacks_.guard(std::move(task))); }

    void checkForPermission();
    void registerCameraConnector();
    void initCamera();
    void endConnect(bool succeeded);
    void beginDisconnect();
    void closeStreams(std::optional<Error> error);

    const TextEncoding encoding_;
    const ConnectorReporter session_;
    CameraReader reader_;
    /** Null unless connected. */
    std::unique_ptr<Connection> connection_;
    bool disconnecting_ = false;
    Timer closeTimer_;
    CallbackScope callbacks_;
};

} // namespace skaldo
