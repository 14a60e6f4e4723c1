#include "reader/transport/ethernet_connector.h"

#include "platform/log.h"
#include "platform/net/tcp_stream.h"

namespace skaldo {

QSKEthernetConnector::QSKEthernetConnector(std::string host, int port, std::weak_ptr<QSKConnectorDelegate> delegate)
    : QSKStreamConnector(std::move(delegate)), host_(std::move(host)), port_(port)
{
}

std::unique_ptr<ByteStream> QSKEthernetConnector::makeStream()
{
    logMessage("Setting up streams...");
    return makeTcpStream(host_, port_, queue());
}

} // namespace skaldo
