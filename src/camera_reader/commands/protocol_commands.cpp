/*
 * Handles the choice of result type and trigger type, and the command that starts or stops a read.
 * The first two store a setting, while the trigger acts on the connection's scanner.
 */
#include "camera_reader/commands/handlers.h"

namespace skaldo {

Answer handleResultTypeCommand(const Request& request)
{
    // If id 7 was the last to set the type, a late SET with id 5 gets success but changes nothing.
    if (request.setInteger({})) {
        // A command that a later one has overtaken must not undo it.
        if (request.command.commandId < request.connection.resultTypeID)
            return success();
        request.connection.resultTypeID = request.command.commandId;
    }
    return request.integerSetting({});
}

Answer handleTriggerTypeCommand(const Request& request)
{
    const auto type = request.setInteger({});
    // An empty value differs from both constants, so a GET and a malformed SET take this branch
    // too.
    if (type != kTriggerTypeSingle && type != kTriggerTypeContinuous)
        return request.storedValueForGet();
    request.reader.settings.set(request.name(), *type);
    request.reader.applyTriggerType();
    return success();
}

Answer handleTriggerCommand(const Request& request)
{
    if (!request.hasSwitch())
        return invalidParameter();

    ScannerControl& scanner = request.connection.scanner;
    // During a live image neither ON nor OFF reaches the scanner, and the reply is still success.
    if (scanner.isLive()) {
        logMessage("{}: Stop live image before using the scanner", kCameraReaderName);
    } else if (isArgumentON(request.argument(0))) {
        request.reader.symbologies.loadSharedSettings();
        scanner.startScanner();
    } else {
        scanner.stopScanner(OpenRead::Report);
    }
    return success();
}

} // namespace skaldo
