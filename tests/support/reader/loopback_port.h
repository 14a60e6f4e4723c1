#pragma once

#include "support/reader/scripted_reader.h"

#include <atomic>
#include <memory>
#include <thread>

namespace skaldo::test {

/** Makes a scripted reader a network reader on 127.0.0.1, for one connection at a time. */
class LoopbackPort {
public:
    static constexpr char kHost[] = "127.0.0.1";

    explicit LoopbackPort(std::shared_ptr<ScriptedReader> reader);
    ~LoopbackPort();

    int port() const { return port_; }
    /** Whether the latest connection has ended and its socket is closed. */
    bool isIdle() const { return isIdle_; }

private:
    void serve();

    const std::shared_ptr<ScriptedReader> reader_;
    const int listener_;
    int port_ = 0;
    /** Becomes readable when the port is to close. */
    const int stopEvent_;
    std::atomic<bool> isIdle_ = true;
    std::thread thread_;
};

} // namespace skaldo::test
