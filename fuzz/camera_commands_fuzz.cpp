/**
 * What a session writes to a camera reader, up to the frames that come back.
 *
 * One byte chooses the camera mode and the encoding. The rest is a script whose steps are set apart by '~': "@" lets
 * every time-out expire, "!" reconnects, a step that begins with '#' is written as it stands, one that begins with '%'
 * and two bytes of its length (big-endian) is written as it stands even if it holds '~', and any other is written as a
 * command line with an id of its own. Each such command, once it parses, must be answered exactly once, unless its
 * write has the length of an announced upload. Every frame must be well formed, and afterwards the reader must still
 * read a code.
 */
#include "fuzz_input.h"

#include "camera_reader/camera_connector.h"
#include "camera_reader/protocol/command_line.h"
#include "platform/bytes.h"
#include "platform/text_encoding.h"
#include "support/camera/fake_phone.h"
#include "support/engine/render.h"
#include "support/platform/manual_clock.h"
#include "support/platform/run_queues.h"
#include "support/platform/temporary_folders.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace skaldo::test {
namespace {

constexpr Seconds kBeyondEveryTimeout{12};
constexpr Seconds kMoment{1};
constexpr Seconds kFrameTime{1.0 / 30};
/** A scanner starts within a few frames, and then reads the first. */
constexpr int kFramesToRead = 10;
/** Far above the ids that a script is likely to write itself. */
constexpr int kFirstId = 1'000'000'000;
constexpr std::string_view kCodeText = "still reading";

struct Options {
    CameraMode mode = CameraMode::NoAimer;
    TextEncoding encoding = TextEncoding::Ascii;
};

Options takeOptions(FuzzInput& input)
{
    // The aimer's mode needs an accessory in front of the camera; its commands have a target of their own.
    constexpr CameraMode kModes[] = {CameraMode::NoAimer, CameraMode::PassiveAimer, CameraMode::FrontCamera};
    constexpr TextEncoding kEncodings[] = {TextEncoding::Ascii, TextEncoding::Utf8, TextEncoding::Latin1};
    const int choice = input.number(0, 8);
    return {kModes[choice % 3], kEncodings[choice / 3]};
}

/** The session's end of the link: keeps each call apart, as the reader makes one for a line and one for its tail. */
struct Session : QSKConnectorDelegate {
    bool connected = false;
    std::vector<std::string> calls;

    void didConnectToSystem() override { connected = true; }
    void didDisconnectWithError(const std::optional<Error>& /*error*/) override { connected = false; }
    void didReadData(std::span<const std::uint8_t> chunk) override { calls.emplace_back(asChars(chunk)); }
};

struct Frame {
    bool isReply = false;
    int id = kAbsent;
    int status = kAbsent;
    std::string payload;
    std::optional<std::string> tail;
};

/** Takes the digits at the front of the text away. */
std::optional<int> takeNumber(std::string_view& text)
{
    const auto digits = text.substr(0, text.find_first_not_of("0123456789"));
    text.remove_prefix(digits.size());
    return validInt(digits);
}

bool takePrefix(std::string_view& text, std::string_view prefix)
{
    if (!text.starts_with(prefix))
        return false;
    text.remove_prefix(prefix.size());
    return true;
}

/** The frames of the calls, in order. A result of the bare response mode has no frame and is left out. */
std::vector<Frame> framesOf(const std::vector<std::string>& calls)
{
    std::vector<Frame> frames;
    for (std::size_t index = 0; index < calls.size(); ++index) {
        std::string_view text = calls[index];
        if (!takePrefix(text, kFrameStart))
            continue;

        Frame frame;
        frame.isReply = takePrefix(text, "0");
        if (frame.isReply) {
            if (takePrefix(text, ":"))
                frame.id = takeNumber(text).value_or(kAbsent);
        } else if (takePrefix(text, "::")) {
            frame.id = takeNumber(text).value_or(0);
            if (takePrefix(text, ":"))
                require(takeNumber(text).has_value(), "a result's length is a number");
        }
        require(takePrefix(text, "["), "a status follows the header");
        const auto status = takeNumber(text);
        require(status.has_value() && takePrefix(text, "]"), "a status is a number in brackets");
        frame.status = *status;

        require(text.ends_with(kLineEnd), "a frame's line ends with CR LF");
        text.remove_suffix(kLineEnd.size());
        require(text.find_first_of("\r\n") == std::string_view::npos, "a frame's text holds no line end");
        frame.payload = text;

        // A tail follows its line at once, and would not be taken for a frame.
        const auto length = validInt(frame.payload);
        if (length && *length > 0 && index + 1 < calls.size() && calls[index + 1].size() == std::size_t(*length) &&
            !calls[index + 1].starts_with(kFrameStart))
            frame.tail = calls[++index];
        frames.push_back(std::move(frame));
    }
    return frames;
}

const GrayImage& code()
{
    static const GrayImage image = render(BARCODE_QRCODE, kCodeText, {.moduleSize = 3, .margin = 12});
    return image;
}

/** A connected camera reader on a phone of its own. */
class Reader {
public:
    explicit Reader(const Options& options)
        : encoding_(options.encoding),
          camera_(options.mode == CameraMode::FrontCamera ? *phone_.frontCamera : *phone_.camera),
          connector_(QSKCameraConnector::create(options.mode, kPreviewOptionDefaults, options.encoding, session_))
    {
        // Small frames, and one after each step, are enough; more would only take time.
        camera_.availableFormats = {{.width = 320, .height = 180}};
        camera_.sendsFramesByItself = false;
        connect();
    }

    ~Reader()
    {
        connector_->disconnect();
        clock_.advance(kMoment);
        connector_.reset();
        runUntilIdle();
        require(!camera_.isRunning() && !camera_.isTorchOn(), "the camera is off at the end");
        require(!testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed(), "the fakes see nothing amiss");
    }

    void run(std::string_view step)
    {
        runStep(step);
        camera_.sendFrame();
        runUntilIdle();
    }

    /** Sets the reader back as a session would, and lets it read a code. */
    void checkThatItStillReads()
    {
        // An upload that is still announced might take a command.
        command("IMAGE.LOAD 999999999");
        command("IMAGE.LOAD 999999999");
        for (const auto* line :
             {"TRIGGER OFF", "DEVICE.DEFAULT", "SET COM.SKCC-RESPONSE 1", "SET COM.SKCC-HEADER 1", "SET SYMBOL.QR ON"})
            command(line);
        clock_.advance(kMoment);
        camera_.show(code());
        command("TRIGGER ON");
        const auto hasRead = [this] {
            return std::ranges::any_of(framesOf(session_->calls), [](const Frame& frame) {
                return !frame.isReply && frame.status == kStatusReadString && frame.payload == kCodeText;
            });
        };
        for (int frame = 0; frame < kFramesToRead && !hasRead(); ++frame) {
            clock_.advance(kFrameTime);
            camera_.sendFrame();
            runUntilIdle();
        }
        require(hasRead(), "the reader still reads a code");
        checkReplies(framesOf(session_->calls));
    }

private:
    void runStep(std::string_view step)
    {
        if (step == "@") {
            clock_.advance(kBeyondEveryTimeout);
        } else if (step == "!") {
            connector_->disconnect();
            clock_.advance(kMoment);
            connect();
        } else if (step.starts_with('#')) {
            write(step.substr(1));
        } else if (step.starts_with('%')) {
            write(step.substr(std::min<std::size_t>(3, step.size())));
        } else {
            command(step);
        }
    }

    void connect()
    {
        require(connector_->connectWithTimeout(Seconds(5), {}, {}), "a connect starts");
        runUntilIdle();
        require(session_->connected, "the reader connects");
    }

    void write(std::string_view bytes)
    {
        for (const std::string_view line : split(bytes))
            noteAnnouncement(line);
        connector_->writeData(asBytes(bytes));
        runUntilIdle();
    }

    void command(std::string_view text)
    {
        const int id = nextId_++;
        const auto bytes = fmt::format("||0:{};1>{}\r\n", id, text);
        // A write that the encoding cannot take is kept for an upload.
        const auto decoded = textFromBytes(bytes, encoding_);
        const auto line = decoded ? std::string_view(*decoded).substr(0, decoded->find(kLineEnd)) : "";
        // A header further on in the line takes the command's place.
        const auto parsed = CameraSKCCParsed::parseSKCC(line);
        if (parsed && parsed->commandId == id && !announced_.contains(bytes.size()))
            expected_.insert(id);
        sent_.insert(id);
        write(bytes);
    }

    static std::vector<std::string_view> split(std::string_view bytes)
    {
        std::vector<std::string_view> lines;
        for (std::size_t end = 0; !bytes.empty(); bytes.remove_prefix(std::min(bytes.size(), end + kLineEnd.size()))) {
            end = bytes.find(kLineEnd);
            lines.push_back(bytes.substr(0, end));
        }
        return lines;
    }

    /** Whatever length an upload may have been given. */
    void noteAnnouncement(std::string_view line)
    {
        // What the reader cannot decode, it cannot parse.
        const auto text = textFromBytes(line, encoding_);
        const auto command = text ? CameraSKCCParsed::parseSKCC(*text) : std::nullopt;
        if (!command || command->skccString != "IMAGE.LOAD" || command->commandArguments.empty())
            return;
        if (const auto length = validInt(command->commandArguments.front()))
            announced_.insert(static_cast<std::size_t>(*length));
    }

    void checkReplies(const std::vector<Frame>& frames) const
    {
        std::map<int, int> replies;
        for (const Frame& frame : frames) {
            if (frame.isReply && frame.id >= kFirstId) {
                require(sent_.contains(frame.id), "a reply answers a command");
                ++replies[frame.id];
            }
        }
        for (const auto& [id, count] : replies)
            require(count == 1 || !expected_.contains(id), "no command is answered twice");
        for (const int id : expected_)
            require(replies.contains(id), "every command that parses is answered");
    }

    const TextEncoding encoding_;
    TemporaryFolders folders_;
    ManualClock clock_;
    FakePhone phone_;
    FakeCamera& camera_;
    const std::shared_ptr<Session> session_ = std::make_shared<Session>();
    std::shared_ptr<QSKCameraConnector> connector_;
    int nextId_ = kFirstId;
    std::set<int> sent_;
    std::set<int> expected_;
    std::set<std::size_t> announced_;
};

} // namespace
} // namespace skaldo::test

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace skaldo::test;

    FuzzInput input(data, size);
    const auto options = takeOptions(input);
    auto script = input.restAsText();

    Reader reader(options);
    while (!script.empty()) {
        std::string_view step = script.substr(0, script.find('~'));
        if (script.starts_with('%') && script.size() >= 3) {
            const auto length = 256 * static_cast<std::uint8_t>(script[1]) + static_cast<std::uint8_t>(script[2]);
            step = script.substr(0, 3 + length);
        }
        reader.run(step);
        script.remove_prefix(std::min(step.size() + 1, script.size()));
    }
    reader.checkThatItStillReads();
    return 0;
}
