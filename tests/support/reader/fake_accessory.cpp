#include "support/reader/fake_accessory.h"

#include "platform/bytes.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <utility>

namespace skaldo::test {
namespace {

/** The bytes on their way to the library. */
class Pipe final : public ScriptedReader::Link {
public:
    void setHandler(ByteStream::EventHandler handler)
    {
        const std::lock_guard lock(mutex_);
        handler_ = std::move(handler);
    }

    void raise(StreamEvent event)
    {
        std::unique_lock lock(mutex_);
        const auto handler = handler_;
        lock.unlock();
        if (handler)
            handler(event);
    }

    void send(std::string_view bytes) override
    {
        std::unique_lock lock(mutex_);
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
        lock.unlock();
        raise(StreamEvent::BytesAvailable);
    }

    void hangUp() override
    {
        std::unique_lock lock(mutex_);
        hasHungUp_ = true;
        lock.unlock();
        raise(StreamEvent::BytesAvailable);
    }

    std::size_t take(std::span<std::uint8_t> buffer)
    {
        std::unique_lock lock(mutex_);
        const auto count = std::min(buffer.size(), bytes_.size());
        std::copy_n(bytes_.begin(), count, buffer.begin());
        bytes_.erase(bytes_.begin(), bytes_.begin() + count);
        const bool hasEnded = count == 0 && hasHungUp_;
        lock.unlock();
        if (hasEnded)
            raise(StreamEvent::Ended);
        return count;
    }

private:
    std::mutex mutex_;
    ByteStream::EventHandler handler_;
    std::deque<std::uint8_t> bytes_;
    bool hasHungUp_ = false;
};

class AccessoryStream final : public ByteStream {
public:
    AccessoryStream(std::shared_ptr<ScriptedReader> reader, const FakeAccessory::Quirks& quirks,
                    std::shared_ptr<std::atomic<std::size_t>> bytesRead)
        : reader_(std::move(reader)), quirks_(quirks), bytesRead_(std::move(bytesRead))
    {
    }

    void open(EventHandler handler) override
    {
        pipe_->setHandler(std::move(handler));
        reader_->didAccept(pipe_);
        pipe_->raise(StreamEvent::Opened);
        pipe_->raise(StreamEvent::SpaceAvailable);
    }

    void close() override
    {
        pipe_->setHandler(nullptr);
        reader_->didClose(*pipe_);
    }

    std::optional<std::size_t> read(std::span<std::uint8_t> buffer) override
    {
        if (quirks_.failsToRead)
            return std::nullopt;
        // After a full burst the stream runs dry once, which ends the connector's chunk.
        if (std::exchange(burstIsOver_, false)) {
            pipe_->raise(StreamEvent::BytesAvailable);
            return 0;
        }
        const auto count = pipe_->take(buffer.first(std::min(buffer.size(), quirks_.burst)));
        burstIsOver_ = count == quirks_.burst;
        *bytesRead_ += count;
        return count;
    }

    std::optional<std::size_t> write(std::span<const std::uint8_t> bytes) override
    {
        if (quirks_.failsToWrite)
            return std::nullopt;
        const auto taken = bytes.first(std::min(bytes.size(), quirks_.burst));
        reader_->didReceive(*pipe_, asChars(taken));
        if (taken.size() < bytes.size())
            pipe_->raise(StreamEvent::SpaceAvailable);
        return taken.size();
    }

    std::optional<Error> error() const override { return std::nullopt; }

private:
    const std::shared_ptr<ScriptedReader> reader_;
    const FakeAccessory::Quirks quirks_;
    const std::shared_ptr<std::atomic<std::size_t>> bytesRead_;
    const std::shared_ptr<Pipe> pipe_ = std::make_shared<Pipe>();
    bool burstIsOver_ = false;
};

} // namespace

std::unique_ptr<ByteStream> FakeAccessory::openSession(std::string_view protocol)
{
    if (quirks.refusesSession || protocol != protocol_)
        return nullptr;
    return std::make_unique<AccessoryStream>(reader_, quirks, bytesRead_);
}

} // namespace skaldo::test
