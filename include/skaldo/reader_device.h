/**
 * A barcode reader: an attached accessory, or the camera. This is where an application starts.
 *
 *     auto reader = QMRReaderDevice::readerOfDeviceCameraWithCameraMode(CameraMode::NoAimer, kPreviewOptionDefaults);
 *     reader->setDelegate(myDelegate);
 *     reader->connectWithCompletion([&](const std::optional<Error>& error) {
 *         if (error)
 *             return;
 *         reader->setSymbology(Symbology::QR, true);
 *         reader->startScanning();
 *     });
 *     runMainQueue();
 *
 * Threads: use a reader on the main thread (see main_queue.h), where its delegate and all completions are called.
 * Ownership: the application owns the reader, which holds its delegate weakly. Releasing it, which is safe at any
 * moment and inside any callback, closes the connection and drops the completions that are still waiting.
 * Errors: a completion may be empty; otherwise it is called once, before the operation returns if that cannot even
 * start. When the reader refuses a command or does not answer, the error is kErrorOperationFailed and holds the
 * QSKResponse; when it is not connected or the connection ends first, it is kErrorNotConnected. With an error, a
 * completion's value is false or 0.
 */
#pragma once

#include <skaldo/error.h>
#include <skaldo/export.h>
#include <skaldo/read_results.h>
#include <skaldo/reader_types.h>
#include <skaldo/symbology.h>

#include <functional>
#include <memory>
#include <optional>

namespace skaldo {

class QMRReaderDevice;
class QSKSkaldoSystem;
class View;

enum class Availability {
    /** Only connecting can tell, as with a network reader. */
    Undetermined = 0,
    Available = 1,
    /** No reader is among the attached accessories. */
    Unavailable = 2,
};

/** Override what you need. */
class SKALDO_EXPORT QMRReaderDeviceDelegate {
public:
    virtual ~QMRReaderDeviceDelegate() = default;

    /** A reader accessory was attached or detached. */
    virtual void availabilityDidChangeOfReader(QMRReaderDevice&) {}
    virtual void connectionStateDidChangeOfReader(QMRReaderDevice&) {}
    /** Called once for each read, good or not, in the order of their arrival. */
    virtual void didReceiveReadResultFromReader(QMRReaderDevice&, const QMRReadResults&) {}
};

class SKALDO_EXPORT QMRReaderDevice {
public:
    template <typename Value>
    using ValueCompletion = std::function<void(Value value, const std::optional<Error>& error)>;

    /** The first reader among the accessories (see accessory.h). It may be attached later. */
    static std::shared_ptr<QMRReaderDevice> readerOfKRDevice();
    /** Without a view the preview fills the screen. */
    static std::shared_ptr<QMRReaderDevice> readerOfDeviceCameraWithCameraMode(CameraMode mode, PreviewOptions options,
                                                                               std::shared_ptr<View> previewView = {});

    virtual ~QMRReaderDevice() = default;

    virtual DeviceClass deviceClass() const = 0;
    virtual Availability availability() const = 0;
    virtual ConnectionState connectionState() const = 0;

    virtual std::shared_ptr<QMRReaderDeviceDelegate> delegate() const = 0;
    virtual void setDelegate(std::weak_ptr<QMRReaderDeviceDelegate> delegate) = 0;

    /** The session underneath (see session.h), for free-form commands. Its delegate must remain this reader. */
    virtual QSKSkaldoSystem& skaldoSystem() = 0;

    /** An attempt that fails completes with the error of the link. For an accessory this blocks for half a second. */
    virtual void connectWithCompletion(Completion completion) = 0;
    virtual void disconnect() = 0;

    /** These three have no effect unless the reader is connected. */
    virtual void startScanning() = 0;
    virtual void stopScanning() = 0;
    virtual void beep() = 0;

    virtual void setSymbology(Symbology symbology, bool enabled, Completion completion = {}) = 0;
    virtual void isSymbologyEnabled(Symbology symbology, ValueCompletion<bool> completion) = 0;

    virtual void setLightsON(bool on, Completion completion = {}) = 0;
    virtual void getLightsStateWithCompletion(ValueCompletion<bool> completion) = 0;

    /** In percent. */
    virtual void getDeviceBatteryLevelWithCompletion(ValueCompletion<int> completion) = 0;
    /** Puts the reader's settings back to their defaults. */
    virtual void resetConfigWithCompletion(Completion completion) = 0;

    /** Only the camera has a preview. */
    virtual void setCameraPreviewContainer(std::shared_ptr<View> view, const Completion& completion = {}) = 0;

    /** Whether results come with their image, and with graphics to lay over it. Setting one drops a read under way. */
    virtual void setImageResultEnabled(bool enabled) = 0;
    virtual bool imageResultEnabled() const = 0;
    virtual void setSVGResultEnabled(bool enabled) = 0;
    virtual bool SVGResultEnabled() const = 0;

    virtual void setParser(ResultParser parser) = 0;
    virtual ResultParser parser() const = 0;
};

} // namespace skaldo
