#include "reader/session/live_image.h"

#include <fmt/format.h>

#include <utility>

namespace skaldo {
namespace {

constexpr int kDefaultSize = 2;
constexpr int kDefaultFormat = 1;
constexpr int kDefaultQuality = 50;
constexpr Seconds kPauseBetweenRequests{0.05};

int orDefault(int value, int fallback)
{
    return value != 0 ? value : fallback;
}

} // namespace

void LiveImage::enable(int format, int size, int quality, Callback callback)
{
    reset();
    request_ = fmt::format("LIVEIMG.SEND {} {} {}", orDefault(size, kDefaultSize), orDefault(format, kDefaultFormat),
                           orDefault(quality, kDefaultQuality));
    isEnabled_ = channel_.send("SET LIVEIMG.MODE 2", forThisRun(&LiveImage::didSwitchMode));
    if (isEnabled_)
        callback_ = std::move(callback);
}

void LiveImage::disable()
{
    reset();
    channel_.send("SET LIVEIMG.MODE 0");
}

void LiveImage::reset()
{
    isEnabled_ = false;
    ++run_;
    pause_.cancel();
    callback_ = nullptr;
}

void LiveImage::didSwitchMode(const QSKResponse& response)
{
    if (response.status == kStatusSuccess) {
        sendLiveImageCommand();
        return;
    }
    const Callback callback = std::exchange(callback_, nullptr);
    reset();
    if (callback)
        callback({}, response);
}

void LiveImage::sendLiveImageCommand()
{
    channel_.send(request_, forThisRun(&LiveImage::didReceiveImage), {.expectBinaryResponse = true});
}

void LiveImage::didReceiveImage(const QSKResponse& response)
{
    pause_.start(kPauseBetweenRequests, lifetime_.guard([this] { sendLiveImageCommand(); }));
    // A copy, because the callback may replace itself.
    if (const Callback callback = callback_)
        callback(response.status == kStatusSuccess ? decodeImage(response.binaryPayload) : Image(), response);
}

CommandChannel::Callback LiveImage::forThisRun(void (LiveImage::*handler)(const QSKResponse&))
{
    return [this, handler, run = run_](const QSKResponse& response) {
        if (run == run_)
            (this->*handler)(response);
    };
}

} // namespace skaldo
