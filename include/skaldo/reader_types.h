/**
 * The plain values that readers and sessions share.
 *
 * Threads: any. Ownership: values. Errors: none.
 */
#pragma once

#include <skaldo/error.h>
#include <skaldo/export.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace skaldo {

enum class DeviceClass { Accessory = 0, Network = 1, PhoneCamera = 2 };

enum class ConnectionState { Disconnected = 0, Connecting = 1, Connected = 2, Disconnecting = 3 };

enum class CameraMode {
    /** The back camera, with a preview. */
    NoAimer = 0,
    /** The back camera, without a preview; codes near the centre are preferred. */
    PassiveAimer = 1,
    /** Like PassiveAimer, with the KR-7 aimer clipped on. */
    ActiveAimer = 2,
    /** The front camera, with a preview. */
    FrontCamera = 3,
};

/** A combination of the kPreviewOption bits. */
using PreviewOptions = std::int64_t;

constexpr PreviewOptions kPreviewOptionDefaults = 0;
constexpr PreviewOptions kPreviewOptionNoZoomButton = 1;
constexpr PreviewOptions kPreviewOptionNoTorchButton = 2;
/** The volume buttons trigger reads. */
constexpr PreviewOptions kPreviewOptionHardwareTrigger = 4;
/** The preview starts without decoding, and a button on it triggers reads. */
constexpr PreviewOptions kPreviewOptionPaused = 8;
/** Shows the preview in the aimer modes too. */
constexpr PreviewOptions kPreviewOptionAlwaysShow = 16;
/** Reads the aimer's configuration from the aimer at every connect. */
constexpr PreviewOptions kPreviewOptionPessimisticCaching = 32;
constexpr PreviewOptions kPreviewOptionHighResolution = 64;
constexpr PreviewOptions kPreviewOptionHighFrameRate = 128;
constexpr PreviewOptions kPreviewOptionShowCloseButton = 256;

/** A combination of the kResultType bits: what a reader sends for each read. */
using ResultTypes = std::uint32_t;

constexpr ResultTypes kResultTypeNone = 0;
constexpr ResultTypes kResultTypeReadString = 1;
constexpr ResultTypes kResultTypeReadXml = 2;
constexpr ResultTypes kResultTypeXmlStatistics = 4;
constexpr ResultTypes kResultTypeImage = 8;
/** An SVG drawing to lay over the image. */
constexpr ResultTypes kResultTypeImageGraphics = 16;
constexpr ResultTypes kResultTypeTrainingResult = 32;
/** A kind of result that sessions do not pass on. */
constexpr ResultTypes kResultTypeReserved = 64;
/** Another way to ask for the read string. */
constexpr ResultTypes kResultTypeCountedReadString = 128;

/** The statuses of replies. A reader may use others; every status but kStatusSuccess is a failure. */
constexpr std::int32_t kStatusSuccess = 0;
constexpr std::int32_t kStatusInvalidCommand = 101;
constexpr std::int32_t kStatusInvalidParameter = 102;
constexpr std::int32_t kStatusIncorrectChecksum = 103;
constexpr std::int32_t kStatusParameterRejected = 104;
constexpr std::int32_t kStatusSystemOffline = 105;
/** No reply came in time. This status is the session's own: no reader sends it. */
constexpr std::int32_t kStatusTimeout = -1;

/** A reader's reply to a command. */
struct SKALDO_EXPORT QSKResponse {
    /** -1 when the reader gave none. */
    std::int32_t responseId = 0;
    std::int32_t status = kStatusSuccess;
    /** As UTF-8. None after a time-out, and when the reader's bytes are not valid in the session's encoding. */
    std::optional<std::string> payload;
    std::vector<std::uint8_t> binaryPayload;

    std::string description() const { return "Status: " + std::to_string(status); }
};

/** The domain of the errors of readers and sessions. */
inline constexpr char kSdkErrorDomain[] = "com.quillon.sdk";
/** The reader cannot do what was asked, or did not answer. */
constexpr int kErrorOperationFailed = 0;
/** There is no connection, and none could be made. */
constexpr int kErrorNotConnected = 1;
/** Access to the camera has been denied, or the camera cannot be opened. */
constexpr int kErrorCameraDenied = 200;
/** The user refused access to the camera when asked, or the KR-7 aimer does not answer. */
constexpr int kErrorCameraConnectFailed = 201;

/** Where the user info of a failed command holds the QSKResponse. */
inline constexpr char kErrorResponseKey[] = "QSKResponse";
/** Where the user info holds a text that is fit to be shown to the user. */
inline constexpr char kErrorLocalizedDescriptionKey[] = "localizedDescription";

/** The domain of the errors that end an attempt to connect to an accessory or a network reader. */
inline constexpr char kTransportErrorDomain[] = "com.quillon.sks.sdk";
constexpr int kErrorConnectTimeout = -100;
constexpr int kErrorLoginFailed = -101;

/** The codes, in kGeneralErrorDomain, of a broken link to an accessory or a network reader. */
constexpr int kErrorStreamReadOrWrite = 5;
constexpr int kErrorStreamFailed = 8;

/** Told how an operation ended: with an error, or with none. May be empty. */
using Completion = std::function<void(const std::optional<Error>& error)>;

} // namespace skaldo
