#include "platform/camera/capture_session.h"

#include "platform/camera/video_frame.h"
#include "platform/host_services.h"
#include "platform/immortal.h"
#include "platform/task_queue.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <utility>

namespace skaldo {
namespace {

// Bounds the memory behind a main queue that has stalled: about a second at the highest frame rates.
constexpr std::size_t kMaxKeptFrames = 256;

/** In the order in which they started. */
using RunningSessions = std::vector<const CaptureSession*>;

RunningSessions sessionsOn(const std::shared_ptr<CameraDevice>& device)
{
    auto sessions = immortal<RunningSessions>();
    std::erase_if(sessions, [&](const CaptureSession* session) { return session->device() != device; });
    return sessions;
}

} // namespace

/** Carries the frames of one run of a session from the camera's thread to the main queue. */
class CaptureSession::Inbox : public std::enable_shared_from_this<Inbox> {
public:
    explicit Inbox(const CaptureSession& session)
        : capacity_(session.lateFrames_ == LateFrames::Keep ? kMaxKeptFrames : 1), session_(&session)
    {
    }

    void put(const VideoFrame& frame)
    {
        const std::lock_guard lock(mutex_);
        frames_.push_back(frame);
        if (frames_.size() > capacity_)
            frames_.pop_front();
        else
            TaskQueue::main().async([self = shared_from_this()] { self->deliverOldest(); });
    }

    void close() { session_ = nullptr; }

private:
    void deliverOldest()
    {
        std::unique_lock lock(mutex_);
        const VideoFrame frame = std::move(frames_.front());
        frames_.pop_front();
        lock.unlock();

        if (!session_)
            return;
        // The call may destroy the session.
        const FrameSink onFrame = session_->onFrame_;
        onFrame(frame);
    }

    const std::size_t capacity_;
    std::mutex mutex_;
    std::deque<VideoFrame> frames_;
    const CaptureSession* session_; // main thread only
};

std::shared_ptr<CameraDevice> defaultCamera()
{
    const auto devices = cameraProvider()->devices();
    return devices.empty() ? nullptr : devices.front();
}

std::shared_ptr<CameraDevice> cameraAt(CameraPosition position)
{
    for (const auto& device : cameraProvider()->devices()) {
        if (device && device->position() == position)
            return device;
    }
    return nullptr;
}

std::unique_ptr<CaptureSession> CaptureSession::open(std::shared_ptr<CameraDevice> device, LateFrames lateFrames,
                                                     FrameSink onFrame)
{
    if (!device || cameraProvider()->authorization() == CameraAuthorization::Denied || !device->open())
        return nullptr;
    const auto formats = device->formats();
    if (formats.empty())
        return nullptr;
    return std::make_unique<CaptureSession>(std::move(device), formats.front(), lateFrames, std::move(onFrame));
}

CaptureSession::CaptureSession(std::shared_ptr<CameraDevice> device, CameraFormat format, LateFrames lateFrames,
                               FrameSink onFrame)
    : device_(std::move(device)), settings_{.format = format}, lateFrames_(lateFrames), onFrame_(std::move(onFrame))
{
}

bool CaptureSession::setPreset(int width, int height)
{
    const auto formats = device_->formats();
    const auto found = std::ranges::find_if(
        formats, [&](const CameraFormat& format) { return format.width == width && format.height == height; });
    if (found == formats.end())
        return false;
    settings_.format = *found;
    return true;
}

void CaptureSession::start()
{
    if (isRunning())
        return;
    if (!sessionsOn(device_).empty())
        device_->stop();
    inbox_ = std::make_shared<Inbox>(*this);
    immortal<RunningSessions>().push_back(this);
    streamToRunningSessions();
}

void CaptureSession::stop()
{
    if (!isRunning())
        return;
    std::exchange(inbox_, nullptr)->close();
    std::erase(immortal<RunningSessions>(), this);
    device_->stop();
    streamToRunningSessions();
}

void CaptureSession::streamToRunningSessions() const
{
    const auto sessions = sessionsOn(device_);
    if (sessions.empty())
        return;

    std::vector<std::shared_ptr<Inbox>> inboxes(sessions.size());
    std::ranges::transform(sessions, inboxes.begin(), &CaptureSession::inbox_);
    device_->start(sessions.back()->settings_, [inboxes = std::move(inboxes)](const VideoFrame& frame) {
        if (!isWellFormed(frame))
            return;
        const VideoFrame retained = retainFrame(frame);
        for (const auto& inbox : inboxes)
            inbox->put(retained);
    });
}

} // namespace skaldo
