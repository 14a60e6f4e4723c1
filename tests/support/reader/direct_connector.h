#pragma once

#include "reader/session/session.h"
#include "reader/transport/connector.h"

#include <memory>

namespace skaldo::test {

/** A connector that always connects and discards what is written, for feeding a session chunks of one's own choice. */
class DirectConnector final : public QSKConnectorProtocol {
public:
    /** A session that is not yet connected, and the delegate through which to feed it on the main thread. */
    struct Rig {
        std::shared_ptr<QSKSkaldoSystem> session;
        std::shared_ptr<QSKConnectorDelegate> input;
    };

    static Rig makeSession(QSKSkaldoSystem::Delegate delegate)
    {
        Rig rig;
        const auto makeConnector = [&](TextEncoding, const std::weak_ptr<QSKConnectorDelegate>& input) {
            rig.input = input.lock();
            return std::make_shared<DirectConnector>(input);
        };
        rig.session = Session::withConnector(DeviceClass::Network, kResultTypeNone, makeConnector, std::move(delegate));
        return rig;
    }

    explicit DirectConnector(std::weak_ptr<QSKConnectorDelegate> delegate) : reporter_(std::move(delegate)) {}

    bool connectWithTimeout(Seconds, const std::optional<std::string>&, const std::optional<std::string>&) override
    {
        reporter_.didConnectToSystem();
        return true;
    }
    void disconnect() override { reporter_.didDisconnectWithError(std::nullopt); }
    void writeData(std::span<const std::uint8_t>) override {}

private:
    ConnectorReporter reporter_;
};

} // namespace skaldo::test
