#pragma once

#include "reader/lifetime.h"

#include <skaldo/reader_device.h>
#include <skaldo/session.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace skaldo {

/** The operations of a reader that are commands with a reply. Each ends in exactly one call of its completion. */
class ReaderCommands {
public:
    template <typename Value>
    using ValueCompletion = QMRReaderDevice::ValueCompletion<Value>;

    ReaderCommands(const Lifetime& lifetime, QSKSkaldoSystem& session) : lifetime_(lifetime), session_(session) {}

    void setSymbology(Symbology symbology, bool enabled, Completion completion);
    void isSymbologyEnabled(Symbology symbology, ValueCompletion<bool> completion);
    void setLightsON(bool on, Completion completion);
    void getLightsState(ValueCompletion<bool> completion);
    void getDeviceBatteryLevel(ValueCompletion<int> completion);
    void resetConfig(Completion completion);

    /** Fails the operations under way, whose commands the session has dropped. */
    void didDisconnect();

private:
    /** The payload is empty when there is an error. */
    using ReplyHandler = std::function<void(std::string_view payload, const std::optional<Error>& error)>;

    void request(std::string_view command, ReplyHandler handler);
    void didReceiveReply(std::uint64_t ticket, const QSKResponse& response);

    const Lifetime& lifetime_;
    QSKSkaldoSystem& session_;
    std::map<std::uint64_t, ReplyHandler> waiting_;
    std::uint64_t lastTicket_ = 0;
};

} // namespace skaldo
