#pragma once

#include "support/reader/scripted_reader.h"

#include <skaldo/accessory.h>

#include <atomic>
#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace skaldo::test {

/**
 * Makes a scripted reader an accessory. All its traffic runs on the library's queues, so runUntilIdle() and a
 * ManualClock see an exchange through to its end.
 */
class FakeAccessory final : public Accessory {
public:
    /** They apply to the sessions that are opened afterwards. */
    struct Quirks {
        /** The most bytes that travel at once, in either direction. */
        std::size_t burst = std::numeric_limits<std::size_t>::max();
        bool refusesSession = false;
        bool failsToRead = false;
        bool failsToWrite = false;
    };

    explicit FakeAccessory(std::shared_ptr<ScriptedReader> reader, std::string protocol = "com.quillon.skcc")
        : reader_(std::move(reader)), protocol_(std::move(protocol))
    {
    }

    std::string name() const override { return "Fake reader"; }
    std::vector<std::string> protocolStrings() const override { return {"org.example.charging", protocol_}; }
    std::unique_ptr<ByteStream> openSession(std::string_view protocol) override;

    /** What the library has read so far, over all sessions. */
    std::size_t bytesRead() const { return *bytesRead_; }

    Quirks quirks;

private:
    const std::shared_ptr<ScriptedReader> reader_;
    const std::string protocol_;
    const std::shared_ptr<std::atomic<std::size_t>> bytesRead_ = std::make_shared<std::atomic<std::size_t>>(0);
};

/** Keeps an accessory attached for as long as it lives. */
class Attachment {
public:
    explicit Attachment(std::shared_ptr<Accessory> accessory) : accessory_(std::move(accessory))
    {
        AccessoryManager::shared().attach(accessory_);
    }
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;
    ~Attachment() { AccessoryManager::shared().detach(accessory_); }

private:
    const std::shared_ptr<Accessory> accessory_;
};

} // namespace skaldo::test
