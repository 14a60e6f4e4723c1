/*
 * Ties a connected session to the reader and runs its commands. A command goes from the intake to
 * dispatch and through the table to a handler, which replies at once or later through the respond
 * function; the reply leaves as a frame. Application notifications switch the volume trigger, hold
 * commands back while the application is inactive, and save and load flags.
 */
#include "camera_reader/connection.h"

#include "camera_reader/aimer/aimer_cache.h"
#include "camera_reader/commands/command_table.h"
#include "camera_reader/settings/shared_cache.h"

namespace skaldo {
namespace {

// By then the application has its camera back.
constexpr Seconds kAimerReadDelay{0.3};

Answer runCommand(const Request& request)
{
    const CommandRow* row = TQCameraSKCC::find(request.command.skccString);
    if (!row || !row->handler)
        return Reply{kStatusInvalidCommand};
    try {
        // A handler may throw, as the symbology ones do for a missing row. Catching it here means
        // that the command still gets a reply.
        return row->handler(request);
    } catch (const std::exception& failure) {
        logMessage("ERROR: {}", failure.what());
        return Reply{kStatusSystemOffline};
    }
}

} // namespace

// Parts take references to others, so they rely on the order in which the class declares them.
// With the aimer in use, the intake runs one command at a time.
Connection::Connection(CameraReader& cameraReader, ConnectorReporter session, TextEncoding encoding,
                       Task onCameraFailure, Task onAimerLost)
    : reader(cameraReader),
      frames(std::move(session), encoding, reader.settings),
      intake(encoding, reader.usesAimer(), std::bind_front(&Connection::dispatch, this)),
      reporter(reader, frames),
      scanner(reader, intake, reporter, std::move(onCameraFailure)),
      stillImages(reader, reporter, [this](TQResult code) { scanner.takeCodes({std::move(code)}); }),
      liveImages(reader),
      onAimerLost_(std::move(onAimerLost))
{
    observe(kOrientationDidChangeNotification, &Connection::didRotate);
    observe(kApplicationWillResignActiveNotification, &Connection::applicationWillResignActive);
    observe(kApplicationDidBecomeActiveNotification, &Connection::applicationDidBecomeActive);
    observe(kCloseButtonNotification, &Connection::scannerCloseButtonAction);
    if (reader.usesAimer() && reader.switches.usePessimisticCaching) {
        observe(kApplicationDidEnterBackgroundNotification, &Connection::applicationDidEnterBackground);
        observe(kApplicationWillEnterForegroundNotification, &Connection::applicationWillEnterForeground);
    }
    enableHWTrigger();
}

void Connection::dispatch(CameraSKCCParsed command, CommandIntake::Hold hold)
{
    // The id is copied here because the command itself is moved into the Request below.
    struct Unanswered {
        int commandId;
        CommandIntake::Hold hold;
    };
    // All copies of the function share this, so only the first answer counts, and that one releases the next command.
    const auto unanswered = std::make_shared<std::optional<Unanswered>>(Unanswered{command.commandId, std::move(hold)});
    const auto respond = callbacks_.guard([this, unanswered](Reply reply) {
        // The hold lives on in `open` until the frame has been sent, so the next command cannot
        // get in before this reply.
        if (const auto open = std::exchange(*unanswered, std::nullopt))
            frames.sendReply(std::move(reply), open->commandId);
    });

    if (Answer answer = runCommand({std::move(command), reader, *this, respond}))
        respond(std::move(*answer));
}

void Connection::observe(const char* notification, void (Connection::*handler)())
{
    const auto react = callbacks_.guard(std::bind_front(handler, this));
    observers_.push_back(NotificationCenter::shared().observe(notification, [react](const Notification&) {
        // On the main queue the handler finishes before the notification returns, so a read is
        // stopped while the application is still resigning. From elsewhere it has to be queued.
        if (TaskQueue::main().isCurrent())
            react();
        else
            TaskQueue::main().async(react);
    }));
}

void Connection::enableHWTrigger()
{
    if (!reader.switches.useHWTrigger || volumeTrigger_)
        return;
    // The trigger feeds in a command line as the session does, so it waits its turn in the intake.
    // It toggles: a running scanner gets OFF.
    volumeTrigger_.emplace(
        [this] { intake.handleCommand(reader.isScannerRunning() ? "||0:;1>TRIGGER OFF" : "||0:;1>TRIGGER ON"); });
}

void Connection::applicationDidBecomeActive()
{
    enableHWTrigger();
    reader.handler->params().appIsActive = true;
    // Waiting commands resume in a later turn of the queue, so the flags below are loaded before
    // they run.
    whileInactive_.reset();
    loadTQFlagsFromSharedCache();
}

void Connection::applicationWillResignActive()
{
    volumeTrigger_.reset();
    reader.handler->params().appIsActive = false;
    // Taken before the scanner stops, so that no waiting command runs in between. Null, and
    // without effect, unless commands run one at a time.
    whileInactive_ = intake.hold();
    if (scanner.isActive())
        scanner.stopScanner(OpenRead::Report);
    saveTQFlagsToSharedCache();
    reader.symbologies.markSharedSettingsStale();
}

void Connection::applicationWillEnterForeground()
{
    if (UserDefaults::standard().contains(kCacheConnection))
        return;
    // A hold of its own, as applicationDidBecomeActive may drop whileInactive_ before the aimer
    // has been read.
    whileAimerUnread_ = intake.hold();
    aimerReadTimer_.start(kAimerReadDelay, [this] {
        reader.aimer.getAimerCache(callbacks_.guard([this](bool succeeded) {
            if (!succeeded) {
                // This hold stays in place on failure, so waiting commands are not let go.
                onAimerLost_();
                return;
            }
            reader.handler->params().appIsActive = true;
            whileInactive_.reset();
            whileAimerUnread_.reset();
        }));
    });
}

void Connection::didRotate()
{
    const InterfaceOrientation orientation = Application::shared().interfaceOrientation();
    // A notification that repeats the known orientation is dropped.
    if (std::exchange(orientation_, orientation) != orientation)
        scanner.didRotate();
}

} // namespace skaldo
