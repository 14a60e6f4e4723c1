#pragma once

#include "support/camera/fake_phone.h"
#include "support/engine/render.h"
#include "support/platform/manual_clock.h"
#include "support/platform/run_queues.h"
#include "support/platform/temporary_folders.h"
#include "support/reader/recorders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <span>
#include <string>
#include <vector>

namespace skaldo::test {

/** A camera reader as an application has it, on a fake phone and a clock that the test moves. */
class CameraReaderTest : public testing::Test {
protected:
    /** Long enough for a scanner to start, read what it is shown and stop. */
    static constexpr Seconds kMoment{0.2};

    ~CameraReaderTest() override;

    /** Replaces the reader by a new one. Gives the summary() of the outcome. */
    std::string tryToConnect(CameraMode mode = CameraMode::NoAimer, PreviewOptions options = kPreviewOptionDefaults,
                             std::shared_ptr<View> view = nullptr);
    /** Also switches QR on. */
    void connect(CameraMode mode = CameraMode::NoAimer, PreviewOptions options = kPreviewOptionDefaults,
                 std::shared_ptr<View> view = nullptr);
    void reconnect();

    /** Its payload, "OK" for a success without one, or "[status]". */
    static std::string summaryOf(const QSKResponse& reply);
    /** The summaryOf() the reply. */
    std::string ask(std::string_view command, std::span<const std::uint8_t> data = {});
    /** Each command must succeed. */
    void configure(std::initializer_list<std::string_view> commands);
    void upload(std::span<const std::uint8_t> file);

    /** Triggers, and lets kMoment pass. */
    void scan();
    /** The texts of the reads since the last call, "(no read)" for a bad one. */
    std::vector<std::string> takeTexts();
    const QMRReadResult& lastRead() const { return recorder->reads.at(recorder->reads.size() - 1).readResults.at(0); }

    static void post(const char* notification);

    TemporaryFolders folders;
    ManualClock clock;
    FakePhone phone;
    FakeCamera& camera = *phone.camera;
    const std::shared_ptr<ReaderRecorder> recorder = std::make_shared<ReaderRecorder>();
    std::shared_ptr<QMRReaderDevice> reader;
};

inline constexpr char kNoRead[] = "(no read)";

GrayImage qr(std::string_view data);

} // namespace skaldo::test
