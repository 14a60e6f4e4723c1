#pragma once

#include "reader/transport/stream_connector.h"

#include <skaldo/accessory.h>

#include <memory>
#include <string>

namespace skaldo {

/** The link to a reader that is attached as an accessory. */
class QSKEAConnector final : public QSKStreamConnector {
public:
    QSKEAConnector(std::weak_ptr<Accessory> accessory, std::string protocol,
                   std::weak_ptr<QSKConnectorDelegate> delegate);
    ~QSKEAConnector() override;

    /** Connects at once and without a login. */
    bool rawconnectWithTimeout(Seconds timeout);

    /** Only logs: it is the end of the stream that takes the link down. */
    void accessoryDidDisconnect() const;

private:
    std::unique_ptr<ByteStream> makeStream() override;
    std::unique_ptr<ByteStream> openSession() const;

    const std::weak_ptr<Accessory> accessory_;
    const std::string protocol_;
};

/** Whether the accessory offers the protocol of readers. */
bool isReaderAccessory(const Accessory& accessory);

} // namespace skaldo
