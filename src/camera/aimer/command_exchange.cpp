/*
 * Carries one command at a time from transmission to completion. ExecuteCommand() makes an
 * exchange, opens the camera if an answer is due, and parks the exchange in a single global slot
 * that owns it and marks the link as busy. After the pulses, a command without an answer completes
 * directly; otherwise the camera's light is recorded until the answer is over, then decoded, and
 * the command is sent again if that fails. Callbacks hold a bare pointer to the exchange, so it
 * must stay in the slot until finish() lets it go.
 */
#include "camera/aimer/command_exchange.h"

#include "camera/aimer/answer_recorder.h"
#include "platform/immortal.h"
#include "platform/log.h"

#include <cstdio>
#include <optional>
#include <utility>

namespace skaldo::kr7 {
namespace {

// These come on top of the first attempt, so a command is sent at most four times.
constexpr int MAX_RETRIES = 3;
/** What each retry adds to the pause before it, as a share of the pause between commands. */
constexpr double kRetryBackOff = 0.2;

constexpr Seconds kPauseWithAcknowledgments{0.1};
constexpr Seconds kPauseWithoutAcknowledgments{0.25};

constexpr Seconds kDelayBeforeSymbol{0.001};
constexpr Seconds kDelayBeforeRecord{0.0015};
/** An answer ends with its frames, so a camera that sends none for this long ends it too. */
constexpr Seconds kMaxWaitForFrame{1};

void printUndecoded(std::span<const float> intensities)
{
    std::string text = "Not decoded:";
    for (const float intensity : intensities)
        text += fmt::format("{:2.2f}, ", intensity);
    std::puts(text.c_str());
}

// An outcome without a firmware leaves the stored version alone. The stored version decides
// whether later exchanges expect acknowledgments.
void rememberFirmware(CommandCode code, const Outcome& outcome)
{
    int firmware = kUnknown;
    if (code == CommandCode::Model)
        firmware = outcome.model().firmware;
    else if (code == CommandCode::UniqueId)
        firmware = outcome.identity().firmware;
    if (firmware != kUnknown)
        setFwVersion(firmware);
}

/** One command, from its first pulse to its completion. */
class Exchange {
public:
    Exchange(std::shared_ptr<KR7Communication> session, KR7CommandFrame frame,
             std::function<void(const Outcome&)> completion)
        : session_(std::move(session)), frame_(std::move(frame)), completion_(std::move(completion))
    {
    }

    /** The one that runs, if any. */
    static std::unique_ptr<Exchange>& current() { return immortal<std::unique_ptr<Exchange>>(); }

    /** False if an answer is due and the camera cannot be opened. */
    bool prepare();
    void send();

private:
    // A request is answered by any firmware, a setting only by one that acknowledges.
    bool expectsAnswer() const { return frame_.isRequest() || (acknowledges_ && frame_.isSetting()); }
    Seconds pause() const { return acknowledges_ ? kPauseWithAcknowledgments : kPauseWithoutAcknowledgments; }

    void completeUnanswered();
    void receive();
    void takeLight(float intensity);
    std::optional<KR7ResponseFrame> readAnswer();
    void endAnswer();
    /** May destroy this. */
    void finish(Seconds delay, Outcome outcome);

    std::shared_ptr<KR7Communication> session_;
    const KR7CommandFrame frame_;
    const std::function<void(const Outcome&)> completion_;
    // Read once, so that expectsAnswer() and pause() cannot change their result halfway through
    // the exchange.
    const bool acknowledges_ = fwVersion() >= kFirmwareWithAcknowledgments;

    bool startedCapture_ = false;
    int currentRetry_ = 0;
    Seconds commandStartTime_{};
    Seconds responseStartTime_{};
    std::optional<AnswerRecorder> recorder_;
    Timer timer_;
};

bool Exchange::prepare()
{
    if (!expectsAnswer() || session_->isCapturing())
        return true;
    // Stays false if the capture was already running, so that finish() does not stop a capture
    // that belongs to someone else.
    startedCapture_ = true;
    return session_->startCapture();
}

void Exchange::send()
{
    // Set again for each attempt, because endAnswer() takes it back before a retry.
    if (expectsAnswer())
        session_->setShortExposure(true);
    commandStartTime_ = uptime();
    session_->transmit(frame_, [this] {
        if (!expectsAnswer())
            completeUnanswered();
        else
            timer_.start(frame_.expectedCRC55 >= 0 ? kDelayBeforeSymbol : kDelayBeforeRecord, [this] { receive(); });
    });
}

void Exchange::completeUnanswered()
{
    setCommandEndTime(session_->transmitter().lastPulseEnd());
    logMessage("Command execution time: {:f}", (uptime() - commandStartTime_).count());
    session_->setShortExposure(false);
    if (session_->observer().CommandCompleted)
        session_->observer().CommandCompleted();

    // A command that switches the aimer on completes without a pause; the others hold the link for
    // pause() first.
    const bool switchesOn = frame_.switchesAimer() && frame_.code != CommandCode::AimerOff;
    finish(switchesOn ? Seconds{} : pause(), {});
}

void Exchange::receive()
{
    responseStartTime_ = uptime();
    // A new recorder for each attempt keeps the light of a failed one out of the next decoding.
    recorder_.emplace(frame_.isSetting(), session_->maxTotalFrames());
    session_->setLightListener([this](float intensity) { takeLight(intensity); });
    timer_.start(kMaxWaitForFrame, [this] { endAnswer(); });
}

void Exchange::takeLight(float intensity)
{
    recorder_->add(intensity);
    // Each frame that does not end the answer starts the wait for the next one afresh, so the
    // limit applies to a gap between frames and not to the whole answer.
    if (recorder_->isOver())
        endAnswer();
    else
        timer_.start(kMaxWaitForFrame, [this] { endAnswer(); });
}

std::optional<KR7ResponseFrame> Exchange::readAnswer()
{
    recorder_->logSummary();
    logMessage("Total execution time: {:f}", (uptime() - commandStartTime_).count());
    logMessage("Command response time: {:f}", (uptime() - responseStartTime_).count());

    auto answer = decodeAnswer(frame_, recorder_->intensityStream());
    if (answer)
        logMessage("Decoded by using intensity stream and linear scaler");
    else
        printUndecoded(recorder_->intensityStream());
    return answer;
}

void Exchange::endAnswer()
{
    // Frames that arrive during decoding or the pause before a retry must not reach the finished
    // recorder.
    session_->setLightListener(nullptr);
    const auto answer = readAnswer();
    session_->setShortExposure(false);

    // Without a completion nobody waits for the result, so a failed command is not repeated.
    if (!answer && completion_ && currentRetry_ < MAX_RETRIES) {
        ++currentRetry_;
        // With acknowledgments the three pauses are 0.12, 0.14 and 0.16 seconds.
        timer_.start(pause() * (1 + kRetryBackOff * currentRetry_), [this] {
            logMessage("Retrying command: {}", currentRetry_);
            // The session's owner may have stopped its capture meanwhile.
            prepare();
            // If the camera could not be opened again, no frame comes and kMaxWaitForFrame ends
            // this attempt like any other.
            send();
        });
        return;
    }

    const auto failure = frame_.expectedCRC55 >= 0 ? CommandStatus::Unacknowledged : CommandStatus::Unreadable;
    // send() resets the start time, so this covers the last attempt and not the retries before it.
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(uptime() - commandStartTime_);
    Outcome outcome{{answer ? CommandStatus::Done : failure, currentRetry_, static_cast<int>(elapsed.count())},
                    answer.value_or(KR7ResponseFrame{})};
    // Comes before the observer is told, so that the observer already finds the new version. Both
    // must precede finish(), which gives up the session.
    rememberFirmware(frame_.code, outcome);
    session_->observer().notifyOfAnswer(frame_.code, outcome);
    finish(pause(), std::move(outcome));
}

void Exchange::finish(Seconds delay, Outcome outcome)
{
    if (startedCapture_)
        session_->stopCapture();
    // The session is not kept alive through the delay that follows.
    session_.reset();

    if (!completion_) {
        // Destroys this exchange, so no member may be touched afterwards. The delay is skipped.
        current().reset();
        return;
    }
    // The exchange stays in the slot during the delay, so new commands are refused as busy until
    // it has passed.
    timer_.start(delay, [completion = completion_, outcome = std::move(outcome)] {
        // Emptying the slot first lets the completion start the next command. The local owner
        // keeps the exchange, and with it the timer that is running this function, until the
        // completion has returned.
        const auto finished = std::move(current());
        completion(outcome);
    });
}

} // namespace

bool commandInProgress()
{
    return Exchange::current() != nullptr;
}

// The completion is not called for Busy or NoSession; the caller has to act on the returned value.
SendResult ExecuteCommand(std::shared_ptr<KR7Communication> session, KR7CommandFrame frame,
                          std::function<void(const Outcome&)> completion)
{
    if (commandInProgress())
        return SendResult::Busy;
    if (!session)
        return SendResult::NoSession;
    if (frame.switchesAimer())
        logMessage("Command {}", frame.code == CommandCode::AimerOff ? "off" : "on");

    auto exchange = std::make_unique<Exchange>(std::move(session), std::move(frame), std::move(completion));
    // An exchange whose camera fails to open is dropped here before it takes the slot, so the link
    // does not stay busy.
    if (!exchange->prepare())
        return SendResult::NoSession;
    // The slot is filled before sending, since finish() works on current().
    Exchange::current() = std::move(exchange);
    Exchange::current()->send();
    return SendResult::Started;
}

} // namespace skaldo::kr7
