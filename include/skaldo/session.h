/**
 * A session with one reader, in the reader's command language. Most applications want reader_device.h, and come here
 * for network readers, free-form commands, the heartbeat and live images.
 *
 * Threads: use a session on the main thread (see main_queue.h), where its delegate and all callbacks are called.
 * sendCommand(), sendBatchCommands(), connectionState() and isConnected() may be called from any thread.
 * Ownership: the application owns the session, which holds its delegate weakly. Releasing it, which is safe at any
 * moment and inside any callback, closes the connection and drops the callbacks that are still waiting.
 * Errors: a failed command has a status other than kStatusSuccess; a failed connection is reported to the delegate.
 */
#pragma once

#include <skaldo/clock.h>
#include <skaldo/error.h>
#include <skaldo/export.h>
#include <skaldo/image.h>
#include <skaldo/reader_types.h>
#include <skaldo/subscription.h>
#include <skaldo/text_encoding.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace skaldo {

class Accessory;
class QSKSkaldoSystem;
class View;

enum class TransferDirection { Incoming = 0 };

/** Of QSKSkaldoSystem::maxFrameSize(): far above the largest image that a hardware reader sends. */
inline constexpr std::size_t kDefaultMaxFrameSize = std::size_t{64} << 20; // bytes
/** Of QSKSkaldoSystem::maxFrameSize(): every frame is taken, however large. */
inline constexpr std::size_t kNoMaxFrameSize = std::numeric_limits<std::size_t>::max();

/** Override what you need. The parts of one read arrive one by one, and carry ids that say how they belong together. */
class SKALDO_EXPORT QSKSkaldoSystemDelegate {
public:
    using Bytes = std::span<const std::uint8_t>;

    virtual ~QSKSkaldoSystemDelegate() = default;

    virtual void skaldoSystemDidConnect(QSKSkaldoSystem&) {}
    /** Also ends an attempt to connect that failed. Connecting again from here is allowed. */
    virtual void skaldoSystemDidDisconnect(QSKSkaldoSystem&, const std::optional<Error>&) {}
    /** The session stays connected. */
    virtual void skaldoSystemDidMissHeartbeatResponse(QSKSkaldoSystem&) {}

    /** There is no text when the reader's bytes are not valid in the session's encoding. */
    virtual void didReceiveReadString(QSKSkaldoSystem&, const std::optional<std::string>&, std::int32_t /*id*/) {}
    /** The image is empty when it cannot be decoded. */
    virtual void didReceiveImage(QSKSkaldoSystem&, const Image&, std::int32_t /*id*/) {}
    virtual void didReceiveImageGraphics(QSKSkaldoSystem&, Bytes /*svg*/, std::int32_t /*id*/) {}
    virtual void didReceiveXmlResult(QSKSkaldoSystem&, Bytes /*xml*/, std::int32_t /*id*/) {}
    virtual void didReceiveXmlStatistics(QSKSkaldoSystem&, Bytes /*xml*/) {}
    virtual void didReceiveTrainingResult(QSKSkaldoSystem&, const std::optional<std::string>&) {}
    virtual void didReceiveStatusEvent(QSKSkaldoSystem&, Bytes) {}

    /** Called at the start and at the end of each binary transfer. */
    virtual void didReceiveTransferProgress(QSKSkaldoSystem&, TransferDirection, std::size_t /*totalSize*/,
                                            std::size_t /*sizeTransferred*/)
    {
    }
    /** A byte that stands outside any frame, or that spoils one. */
    virtual void didReceiveOffProtocolByte(QSKSkaldoSystem&, std::uint8_t) {}
};

class SKALDO_EXPORT QSKSkaldoSystem {
public:
    using Delegate = std::weak_ptr<QSKSkaldoSystemDelegate>;
    using ResponseCallback = std::function<void(const QSKResponse&)>;
    /** The image is empty when the request failed or its reply cannot be decoded. */
    using LiveImageCallback = std::function<void(const Image&, const QSKResponse&)>;

    static std::string_view getVersion();

    /** A network reader. It sends no results until setResultTypes() asks for some. */
    static std::shared_ptr<QSKSkaldoSystem> skaldoSystemWithHostname(std::string host, int port, Delegate delegate);
    /** If the accessory is null, is no reader or has gone, connecting takes the first reader that is attached. */
    static std::shared_ptr<QSKSkaldoSystem> skaldoSystemWithAccessory(const std::shared_ptr<Accessory>& accessory,
                                                                      Delegate delegate);
    static std::shared_ptr<QSKSkaldoSystem> skaldoSystemOfExternalAccessoryWithDelegate(Delegate delegate);
    static std::shared_ptr<QSKSkaldoSystem> skaldoSystemWithCameraMode(CameraMode mode, PreviewOptions options,
                                                                       Delegate delegate);
    /** Without a view the preview fills the screen. */
    static std::shared_ptr<QSKSkaldoSystem> skaldoSystemWithCameraMode(CameraMode mode, PreviewOptions options,
                                                                       std::shared_ptr<View> previewView,
                                                                       Delegate delegate);

    virtual ~QSKSkaldoSystem() = default;

    virtual DeviceClass deviceClass() const = 0;
    virtual std::shared_ptr<QSKSkaldoSystemDelegate> delegate() const = 0;
    virtual void setDelegate(Delegate delegate) = 0;

    /** Completes at once; with an error unless the reader is the camera. */
    virtual void setCameraPreviewContainer(std::shared_ptr<View> view, const Completion& completion) = 0;

    // Connection

    /** Connects without credentials. */
    virtual bool connect() = 0;
    /**
     * Starts an attempt, whose outcome the delegate hears within timeout(). A password alone logs in as "admin". For an
     * accessory this call first blocks for half a second.
     *
     * @return False when no attempt starts: the session is connected or connecting, there is no accessory, or the
     *         credentials are not single lines of ASCII.
     */
    virtual bool connectWithUsername(const std::optional<std::string>& username,
                                     const std::optional<std::string>& password) = 0;
    /** Has an effect only while connected, and the state changes only once the link is down. */
    virtual void disconnect() = 0;
    /** Has no effect: a session always connects out. */
    void acceptIncomingConnection() {}

    virtual ConnectionState connectionState() const = 0;
    virtual bool isConnected() const = 0;
    virtual Subscription observeConnectionState(std::function<void(ConnectionState)> observer) = 0;

    /**
     * What every disconnect does: drops waiting commands and batches without calling back, stops the heartbeat and the
     * live image, and clears extraHeaderData() and expectReadStringAsBinaryResponse().
     */
    virtual void reset() = 0;

    // Commands

    /** Sends a command such as "GET DEVICE.TYPE", with the session's time-out. */
    bool sendCommand(std::string_view command, ResponseCallback callback = {})
    {
        return sendCommand(command, {}, timeout(), false, std::move(callback));
    }
    /**
     * Sends the command as it stands, followed by `data`. The callback is called once, with the reply or with the
     * status kStatusTimeout, unless the session disconnects first.
     *
     * @return False, and no callback, when the session is not connected or its encoding cannot carry the command.
     */
    virtual bool sendCommand(std::string_view command, std::span<const std::uint8_t> data, Seconds timeout,
                             bool expectBinaryResponse, ResponseCallback callback) = 0;
    /**
     * Sends each command when the one before has ended, however it ended. A batch that is still running goes first, and
     * the completions of both are called when both are through.
     *
     * @return False when the session is not connected.
     */
    virtual bool sendBatchCommands(std::vector<std::string> commands, std::function<void()> completed) = 0;

    // Heartbeat

    /** Probes a reader that has been silent for `interval`. Ignored if that is shorter than timeout(). */
    virtual void enableHeartbeatWithInterval(Seconds interval) = 0;
    virtual void disableHeartbeat() = 0;
    virtual bool heartbeatEnabled() const = 0;
    virtual Seconds heartbeatInterval() const = 0;

    // Live image

    /**
     * Fetches image after image from a connected reader. The numbers are those of the command LIVEIMG.SEND; 0 selects
     * the default: format 1 (JPEG), size 2, quality 50.
     */
    virtual void enableLiveImageWithFormat(int format, int imageSize, int imageQuality, LiveImageCallback callback) = 0;
    virtual void disableLiveImage() = 0;
    virtual bool liveImageEnabled() const = 0;

    // Settings

    /** Sent to the reader at once if it is connected, and at every connect. */
    virtual void setResultTypes(ResultTypes types) = 0;
    virtual ResultTypes resultTypes() const = 0;

    /** For connecting and for commands; 10 seconds by default. */
    virtual void setTimeout(Seconds timeout) = 0;
    virtual Seconds timeout() const = 0;

    /** Of commands, payloads and read strings on the wire; ASCII by default. */
    virtual void setEncoding(TextEncoding encoding) = 0;
    virtual TextEncoding encoding() const = 0;

    /** A text for the header of every command. */
    virtual void setExtraHeaderData(std::string text) = 0;
    virtual std::string extraHeaderData() const = 0;

    /** For a reader that has been set up to send its read strings as binary transfers. */
    virtual void setExpectReadStringAsBinaryResponse(bool expect) = 0;
    virtual bool expectReadStringAsBinaryResponse() const = 0;

    // New virtual functions go last, so that a program built against earlier headers still finds its own in place.

    /**
     * The most bytes that one frame from the reader may hold, its binary tail included. A larger frame, or one that
     * there is no memory for, ends the connection with an error of kGeneralErrorDomain, code kErrorStreamReadOrWrite;
     * the frames before it are delivered. kDefaultMaxFrameSize for a network reader or an accessory; kNoMaxFrameSize
     * for the camera, whose frames are made whole in this process and so hold no memory that a peer could claim. A
     * limit of 0 lets no frame through: the first byte from the reader ends the connection.
     */
    virtual void setMaxFrameSize(std::size_t size) = 0;
    virtual std::size_t maxFrameSize() const = 0;
};

} // namespace skaldo
