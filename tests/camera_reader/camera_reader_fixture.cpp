/*
 * Drives a camera reader from the outside and turns its answers into plain strings that a test can
 * compare. A helper that starts something then drains the queues or moves the clock, so the result
 * is there when it returns. The reader pointer starts out null, so tryToConnect() or connect() has
 * to come before any helper that talks to the reader.
 */
#include "camera_reader/camera_reader_fixture.h"

#include <skaldo/notification_center.h>

namespace skaldo::test {

CameraReaderTest::~CameraReaderTest()
{
    // Members are destroyed only after this body, so without the explicit reset the two checks
    // would run while the fixture still held the reader.
    reader.reset();
    runUntilIdle();
    EXPECT_FALSE(camera.isRunning());
    EXPECT_FALSE(camera.isTorchOn());
}

std::string CameraReaderTest::tryToConnect(CameraMode mode, PreviewOptions options, std::shared_ptr<View> view)
{
    // Lets go of the old reader before the new one is made; assignment alone would do it
    // afterwards.
    reader.reset();
    reader = QMRReaderDevice::readerOfDeviceCameraWithCameraMode(mode, options, std::move(view));
    reader->setDelegate(recorder);

    // Shared with the completion, which may outlive this call. The text stays "no outcome" if the
    // completion has not run by the time the queues are idle.
    const auto outcome = std::make_shared<std::string>("no outcome");
    reader->connectWithCompletion([outcome](const std::optional<Error>& error) { *outcome = summary(error); });
    runUntilIdle();
    return *outcome;
}

void CameraReaderTest::connect(CameraMode mode, PreviewOptions options, std::shared_ptr<View> view)
{
    ASSERT_EQ(tryToConnect(mode, options, std::move(view)), "none");
    configure({"SET SYMBOL.QR ON"});
}

void CameraReaderTest::reconnect()
{
    reader->disconnect();
    clock.advance(kMoment);
    ASSERT_EQ(reader->connectionState(), ConnectionState::Disconnected);
    reader->connectWithCompletion({});
    runUntilIdle();
    ASSERT_EQ(reader->connectionState(), ConnectionState::Connected);
}

std::string CameraReaderTest::summaryOf(const QSKResponse& reply)
{
    // An empty payload ends up as "OK", an absent one as "(no text)". A status other than success
    // hides the payload.
    const std::string payload = reply.payload.value_or("(no text)");
    return reply.status != kStatusSuccess ? fmt::format("[{}]", reply.status) : payload.empty() ? "OK" : payload;
}

std::string CameraReaderTest::ask(std::string_view command, std::span<const std::uint8_t> data)
{
    const auto answer = std::make_shared<std::string>("no reply");
    QSKSkaldoSystem& session = reader->skaldoSystem();
    session.sendCommand(command, data, session.timeout(), false,
                        [answer](const QSKResponse& reply) { *answer = summaryOf(reply); });
    runUntilIdle();
    return *answer;
}

void CameraReaderTest::configure(std::initializer_list<std::string_view> commands)
{
    for (const std::string_view command : commands)
        EXPECT_EQ(ask(command), "OK") << command;
}

void CameraReaderTest::upload(std::span<const std::uint8_t> file)
{
    EXPECT_EQ(ask(fmt::format("IMAGE.LOAD {}", file.size()), file), "OK");
}

void CameraReaderTest::scan()
{
    reader->startScanning();
    clock.advance(kMoment);
}

std::vector<std::string> CameraReaderTest::takeTexts()
{
    std::vector<std::string> texts;
    // The exchange empties the record, so a read is handed out once.
    for (const QMRReadResults& results : std::exchange(recorder->reads, {})) {
        const QMRReadResult& read = results.readResults.at(0);
        texts.push_back(read.goodRead ? read.readString.value_or("(no text)") : kNoRead);
    }
    return texts;
}

void CameraReaderTest::post(const char* notification)
{
    NotificationCenter::shared().post(notification);
    runUntilIdle();
}

GrayImage qr(std::string_view data)
{
    return render(BARCODE_QRCODE, data, {.moduleSize = 6, .margin = 30});
}

} // namespace skaldo::test
