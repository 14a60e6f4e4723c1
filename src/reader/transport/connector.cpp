#include "reader/transport/connector.h"

#include <skaldo/main_queue.h>

namespace skaldo {

void ConnectorReporter::didConnectToSystem() const
{
    postToMainQueue([weak = delegate_] {
        if (const auto delegate = weak.lock())
            delegate->didConnectToSystem();
    });
}

void ConnectorReporter::didDisconnectWithError(std::optional<Error> error) const
{
    postToMainQueue([weak = delegate_, error = std::move(error)] {
        if (const auto delegate = weak.lock())
            delegate->didDisconnectWithError(error);
    });
}

void ConnectorReporter::didReadData(std::vector<std::uint8_t> chunk) const
{
    postToMainQueue([weak = delegate_, chunk = std::move(chunk)] {
        if (const auto delegate = weak.lock())
            delegate->didReadData(chunk);
    });
}

} // namespace skaldo
