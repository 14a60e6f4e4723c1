#include "camera/aimer/kr7_communication.h"

#include "camera/aimer/aimer_light.h"
#include "camera/aimer/link_tables.h"
#include "platform/host_services.h"
#include "platform/log.h"

#include <skaldo/application.h>

#include <utility>

namespace skaldo::kr7 {
namespace {

constexpr double kFrameRate = 240;
constexpr Seconds kFrameDuration{1 / kFrameRate};
constexpr int kMaxTotalFramesAtFullRate = 416;

// One pixel in 256 of the frame's central quarter is few enough for that rate.
constexpr float kMeasuredPercent = 50;
constexpr int kMeasuringStep = 16;
constexpr float kValidationLight = 23; // percent

constexpr std::size_t kMaxStreamBytes = 166;

void ShowMessage(std::string message, std::string title)
{
    TaskQueue::main().async(
        [message = std::move(message), title = std::move(title)] { Application::shared().showAlert(title, message); });
}

} // namespace

std::shared_ptr<KR7Communication> KR7Communication::open(LinkObserver observer, std::shared_ptr<View> cameraImage)
{
    auto session = std::make_shared<KR7Communication>(defaultCamera(), std::move(observer), std::move(cameraImage));
    return session->startCapture() ? session : nullptr;
}

KR7Communication::KR7Communication(std::shared_ptr<CameraDevice> device, LinkObserver observer,
                                   std::shared_ptr<View> cameraImage)
    : camera_(std::move(device)),
      observer_(std::move(observer)),
      cameraImage_(std::move(cameraImage)),
      transmitter_(camera_)
{
}

KR7Communication::~KR7Communication()
{
    if (prevLayer_)
        prevLayer_->removeFromParent();
}

bool KR7Communication::startCapture()
{
    if (!capture_ && !initCapture())
        return false;
    capture_->start();
    return true;
}

void KR7Communication::stopCapture()
{
    if (capture_)
        capture_->stop();
}

bool KR7Communication::initCapture()
{
    // A frame that is dropped would shorten an element of the answer.
    capture_ =
        CaptureSession::open(camera_, LateFrames::Keep, [this](const VideoFrame& frame) { captureOutput(frame); });
    if (!capture_) {
        ShowMessage(fmt::format("{0} has not been given permission to use your camera. Please check the Privacy "
                                "Settings: Settings -> Privacy -> Camera -> {0}",
                                bundleResources()->applicationName()),
                    "Camera Unavailable");
        return false;
    }
    chooseFormat();

    if (cameraImage_) {
        const CameraFormat& format = capture_->settings().format;
        prevLayer_ = std::make_shared<PreviewLayer>(
            cameraImage_->bounds(), ViewSize{static_cast<double>(format.width), static_cast<double>(format.height)});
        prevLayer_->setQuarterTurns(1);
        prevLayer_->setHidden(true);
        cameraImage_->addChild(prevLayer_);
    }
    return true;
}

void KR7Communication::chooseFormat()
{
    const auto [width, height] = capture_->setPreset(1280, 720) ? std::pair(1280, 720) : std::pair(640, 480);
    for (const CameraFormat& format : camera_->formats()) {
        if (format.maxFrameRate >= kFrameRate && format.width == width && format.height == height) {
            capture_->setSettings({format, kFrameDuration, kFrameDuration});
            maxTotalFrames_ = kMaxTotalFramesAtFullRate;
        }
    }
}

void KR7Communication::setShortExposure(bool on)
{
    const CameraFeatures features = camera_->features();
    if (on && features.customExposure && capture_)
        camera_->setCustomExposure(kFrameDuration, capture_->settings().format.minIso);
    else if (!on && features.continuousExposure)
        camera_->setContinuousExposure();
}

void KR7Communication::captureOutput(const VideoFrame& frame)
{
    const AimerLight light(frame, kMeasuredPercent, kMeasuringStep);
    const float intensity = light.getAimerIntensity();
    if (cameraImage_) {
        cameraImage_->setContents(light.image());
        prevLayer_->showFrame(frame);
    }
    if (std::exchange(awaitsValidationFrame_, false) && observer_.ValidationBitCompleted)
        validationTimer_.start(bitTime_,
                               std::bind_front(observer_.ValidationBitCompleted, intensity > kValidationLight));

    // Last, and a copy, because the listener may replace itself and let go of this session.
    if (const LightListener listener = listener_)
        listener(intensity);
}

void KR7Communication::transmit(const KR7CommandFrame& frame, Task completion)
{
    const auto settings = PulseSettings::load();
    transmitter_.send(pulsesOf(frame, bitTime_, settings), settings.flashIntensity, std::move(completion));
}

bool KR7Communication::sendByteStream(std::span<std::uint8_t> bytes)
{
    if (bytes.size() > kMaxStreamBytes || transmitter_.isSending())
        return false;
    for (std::uint8_t& byte : bytes)
        byte %= kSymbolCount;

    logMessage("BC stream started");
    Pulses pulses = pulsesOfSymbols(bytes);
    const Seconds firstElementTime = uptime() + pulses[0] + pulses[1];
    transmitter_.send(std::move(pulses), PulseSettings::load().flashIntensity,
                      [firstElementTime, words = bytes.size()] {
                          const double elapsed = (uptime() - firstElementTime).count();
                          logMessage("BC stream finished. Time: {:02.2f}  per word: {:02.2f}", elapsed,
                                     words == 0 ? 0 : elapsed / static_cast<double>(words));
                      });
    return true;
}

void KR7Communication::CaptureValidationBit()
{
    // By then the torch's own light has faded.
    camera_->setTorchLevel(0);
    validationTimer_.start(2 * bitTime_, [this] { awaitsValidationFrame_ = true; });
}

void KR7Communication::showPreview(bool shown)
{
    if (prevLayer_)
        prevLayer_->setHidden(!shown);
}

} // namespace skaldo::kr7
