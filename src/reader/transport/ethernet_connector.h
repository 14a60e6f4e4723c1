#pragma once

#include "reader/transport/stream_connector.h"

#include <memory>
#include <string>

namespace skaldo {

/** The link to a network reader, over TCP. */
class QSKEthernetConnector final : public QSKStreamConnector {
public:
    QSKEthernetConnector(std::string host, int port, std::weak_ptr<QSKConnectorDelegate> delegate);

private:
    std::unique_ptr<ByteStream> makeStream() override;

    const std::string host_;
    const int port_;
};

} // namespace skaldo
