#pragma once

#include "camera_reader/protocol/framing.h"
#include "camera_reader/settings/reader_settings.h"
#include "reader/transport/connector.h"

namespace skaldo {

/** Everything that the camera reader says to its session leaves through here, and arrives in order. */
class FrameWriter {
public:
    FrameWriter(ConnectorReporter session, TextEncoding encoding, const ReaderSettings& settings)
        : session_(std::move(session)), encoding_(encoding), settings_(settings)
    {
    }

    void sendReply(FrameContent content, int commandId) const;
    void sendResult(FrameContent content, int resultId) const;

private:
    void send(Frame frame) const;

    const ConnectorReporter session_;
    const TextEncoding encoding_;
    const ReaderSettings& settings_;
};

} // namespace skaldo
