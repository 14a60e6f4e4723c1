/**
 * What a peer sends, through the login, the session and the collector up to the application.
 *
 * Four bytes choose the results, the parser, the encoding and the chunk size. The rest is a script whose steps are set
 * apart by '~': "@" lets every time-out expire, "!" reconnects, a step that begins with '#' is sent as a tail with its
 * length in front, which keeps a mutated document in its frame, and any other is sent as it stands.
 */
#include "fuzz_input.h"

#include "platform/bytes.h"
#include "platform/text_encoding.h"
#include "reader/results/xml_tree.h"
#include "reader/skaldo_reader.h"
#include "reader/transport/login_answer.h"
#include "support/platform/manual_clock.h"
#include "support/platform/run_queues.h"
#include "support/reader/direct_connector.h"
#include "support/reader/recorders.h"

#include <fmt/format.h>

#include <limits>

namespace skaldo::test {
namespace {

// Has to stay above the longest time-out in use, or an "@" step would leave some operations
// waiting.
constexpr Seconds kBeyondEveryTimeout{12};

struct Options {
    bool wantsImage = false;
    bool wantsGraphics = false;
    bool readStringsAreBinary = false;
    ResultParser parser = ResultParser::None;
    TextEncoding encoding = TextEncoding::Ascii;
};

Options takeOptions(FuzzInput& input)
{
    constexpr TextEncoding kEncodings[] = {TextEncoding::Ascii, TextEncoding::Utf8, TextEncoding::Latin1};
    // One bit for each switch: 5 asks for images and binary read strings, but not for graphics.
    // The braces below are evaluated in order, so the parser is drawn before the encoding.
    const int flags = input.number(0, 7);
    return {(flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0,
            static_cast<ResultParser>(input.number(0, static_cast<int>(ResultParser::StructuredCarrierMessage))),
            kEncodings[input.number(0, std::size(kEncodings) - 1)]};
}

/** Calls `take` with each stretch of `size` bytes, for as long as it returns true. */
template <typename Take>
void forEachChunk(std::string_view bytes, std::size_t size, Take take)
{
    // The size must not be 0, or the loop would never end. substr shortens the last stretch by
    // itself, but remove_prefix must not go past the end, hence the minimum.
    while (!bytes.empty() && take(bytes.substr(0, size)))
        bytes.remove_prefix(std::min(size, bytes.size()));
}

/** A connected reader with commands under way, which notes all that it is told. */
class Application {
public:
    explicit Application(const Options& options) : options_(options)
    {
        // Set before connect(), so that the recorder is there for the first connection too.
        reader_->setDelegate(recorder_);
        reader_->setImageResultEnabled(options.wantsImage);
        reader_->setSVGResultEnabled(options.wantsGraphics);
        reader_->setParser(options.parser);
        rig_.session->setEncoding(options.encoding);
        connect();
    }

    void run(std::string_view step, std::size_t chunkSize)
    {
        if (step == "@") {
            // Work that is already queued runs before the time moves, and what the jump has made
            // due runs after it.
            runUntilIdle();
            clock_.jump(kBeyondEveryTimeout);
            runUntilIdle();
        } else if (step == "!") {
            reader_->disconnect();
            runUntilIdle();
            connect();
        } else if (step.starts_with('#')) {
            // The '#' is not counted: "#<a/>" is sent as "4", a line end and "<a/>".
            receive(fmt::format("{}\r\n{}", step.size() - 1, step.substr(1)), chunkSize);
        } else {
            receive(step, chunkSize);
        }
    }

    std::vector<std::string> finish()
    {
        reader_->disconnect();
        runUntilIdle();
        // Above 0, an operation was never answered; below 0, one was answered more than once. The
        // disconnection comes first, so that operations still open have their chance to end.
        require(waitingCount_ == 0, "every operation completes once");
        for (const auto& read : recorder_->reads) {
            // A missing document gets a note of its own, so that it differs from an empty one.
            notes_.push_back(read.XML.value_or("no document"));
            for (const auto& result : read.readResults)
                noteResult(result);
        }
        return notes_;
    }

private:
    /** The start-up takes the command ids up to 105; these get 106 to 110. */
    void connect()
    {
        reader_->connectWithCompletion({});
        runUntilIdle();
        require(reader_->connectionState() == ConnectionState::Connected, "the reader connects again");

        const auto noteValue = [this](int value, const std::optional<Error>& error) {
            --waitingCount_;
            notes_.push_back(fmt::format("{} {}", value, summary(error)));
        };
        const auto noteImage = [this](const Image& image, const QSKResponse& response) {
            notes_.push_back(fmt::format("{} {} {}", image.width(), response.status, asChars(response.binaryPayload)));
        };
        // Counts the three requests below that take noteValue, and has to change with them. After
        // two "!" steps connect() has run three times, so nine answers are due. Live images and
        // the batch are not counted.
        waitingCount_ += 3;
        reader_->isSymbologyEnabled(Symbology::QR, noteValue);
        reader_->getDeviceBatteryLevelWithCompletion(noteValue);
        reader_->getLightsStateWithCompletion(noteValue);
        rig_.session->enableLiveImageWithFormat(0, 0, 0, noteImage);
        rig_.session->sendBatchCommands({"FIRST", "SECOND"}, {});
        // Set here and not in the constructor, so that it is set again after each reconnection.
        rig_.session->setExpectReadStringAsBinaryResponse(options_.readStringsAreBinary);
    }

    void receive(std::string_view bytes, std::size_t chunkSize) const
    {
        // Takes every chunk, since it always returns true. The queues are not run here, so work
        // left in them may wait for the next "@" or "!" step or for finish().
        forEachChunk(bytes, chunkSize, [&](std::string_view chunk) {
            rig_.input->didReadData(asBytes(chunk));
            return true;
        });
    }

    void noteResult(const QMRReadResult& result)
    {
        require(isValidUtf8(result.readString.value_or("")), "a read string is UTF-8");
        // Parsing and writing again must give the same bytes. A document that cannot be parsed has
        // no root element and fails as well.
        const auto element = QSKXMLParser(result.XML).rootElement();
        require(element && element->xmlString() == result.XML, "a result's XML reads back the same");
        notes_.push_back(fmt::format("{} {} {} {}", result.readString.value_or(""), result.parsedJSON.value_or(""),
                                     result.image.width(), asChars(result.imageGraphics)));
    }

    const Options options_;
    // Declared before the session and the reader, so that it exists before them and outlives them.
    ManualClock clock_;
    std::vector<std::string> notes_;
    int waitingCount_ = 0;
    const std::shared_ptr<ReaderRecorder> recorder_ = std::make_shared<ReaderRecorder>();
    const DirectConnector::Rig rig_ = DirectConnector::makeSession({});
    // Has to follow rig_: members are initialized in the order of their declaration, and this one
    // needs its session.
    const std::shared_ptr<QMRReaderDevice> reader_ = SkaldoReader::withSession(rig_.session);
};

std::vector<std::string> play(std::string_view script, const Options& options, std::size_t chunkSize)
{
    // A new application for each run, so that its notes and its count start afresh.
    Application application(options);
    while (!script.empty()) {
        const auto step = script.substr(0, script.find('~'));
        application.run(step, chunkSize);
        // Removes the step and its '~'. For "ab~@" that is 3 bytes, and then 1, since no '~'
        // follows the last step.
        script.remove_prefix(std::min(step.size() + 1, script.size()));
    }
    return application.finish();
}

void logIn(std::string_view bytes, std::size_t chunkSize)
{
    LoginAnswer answer;
    forEachChunk(bytes, chunkSize,
                 [&](std::string_view chunk) { return answer.validateAuthentication(chunk) == AuthState::Pending; });
    // The chunk that ends the login holds at least one byte of it. With chunks of 16 and a login
    // of 20 bytes, the second chunk leaves at most 12.
    require(answer.surplus().size() < chunkSize, "only the last chunk of a login holds bytes for the session");
}

} // namespace
} // namespace skaldo::test

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace skaldo::test;

    FuzzInput input(data, size);
    const auto options = takeOptions(input);
    const std::size_t chunkSize = input.number(1, 256);
    const auto script = input.restAsText();

    // The login is tried by itself. play() starts with a connected session, which gets the whole
    // script again.
    logIn(script, chunkSize);
    // The second run gets each step in one piece. Both must note the same, so a note must not hold
    // anything that differs between runs, such as an address or the real time.
    require(play(script, options, chunkSize) == play(script, options, std::numeric_limits<std::size_t>::max()),
            "where the bytes are cut makes no difference");
    return 0;
}
