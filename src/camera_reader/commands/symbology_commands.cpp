/*
 * Answers the commands that switch symbologies and set their check characters, options and code
 * sizes. The command's name leads to a table row, which tells the symbology settings what to
 * change. A SET is passed on with Sharing::Share, and a GET loads the shared settings before it
 * reads a value.
 */
#include "camera_reader/commands/handlers.h"

#include <fmt/core.h>

#include <algorithm>
#include <stdexcept>

namespace skaldo {
namespace {

template <typename Row, std::size_t Count>
const Row& rowFor(const Row (&rows)[Count], const Request& request)
{
    // Interleaved 2 of 5 shares the options of its whole family.
    const CameraSKCCParsed& command = request.command;
    // Just the category is replaced and the command string kept, so an I2O5 command finds the C25
    // row of the same option.
    const std::string name = command.commandCategory == "I2O5" ? "C25." + command.commandString : command.skccString;

    const Row* row = std::ranges::find(rows, name, &Row::command);
    // A command that has a handler but no row ends here; runCommand logs the text and replies
    // kStatusSystemOffline.
    if (row == std::end(rows))
        throw std::out_of_range("no symbology setting " + name);
    return *row;
}

Reply sharedValueForGet(const Request& request, std::string_view name)
{
    request.reader.symbologies.loadSharedSettings();
    return request.valueForGet(request.reader.settings.text(name));
}

} // namespace

Answer handleSymbologyCommand(const Request& request)
{
    if (!request.isSetSwitch())
        return sharedValueForGet(request, request.name());
    request.reader.symbologies.setSymbology(rowFor(kSymbologyRows, request), isArgumentON(request.argument(0)),
                                            Sharing::Share);
    return success();
}

Answer handleChkCharCommand(const Request& request)
{
    // Looked up before the type is checked, since a GET needs the row's name too: for I2O5 it
    // reads the text that the family shares.
    const FlagRow& row = rowFor(kFlagRows, request);
    if (!request.isSetSwitch())
        return sharedValueForGet(request, row.command);
    request.reader.symbologies.setFlag(row, request.argument(0), Sharing::Share);
    return success();
}

Answer handleOptionCommand(const Request& request)
{
    const OptionRow& row = rowFor(kOptionRows, request);
    const auto option = request.setInteger(row.range);
    if (!option)
        return sharedValueForGet(request, row.command);
    request.reader.symbologies.setOption(row, *option, Sharing::Share);
    return success();
}

Answer handleCodesizeCommand(const Request& request)
{
    const CodeSizeRow& row = rowFor(kCodeSizeRows, request);
    SymbologySettings& symbologies = request.reader.symbologies;
    // A SET with another number of arguments also comes in here, and valueForGet refuses it.
    if (!request.isSet(3)) {
        symbologies.loadSharedSettings();
        const CodeSize size = symbologies.codeSize(row);
        return request.valueForGet(fmt::format("{} {} {}", size.anyLength, size.min, size.max));
    }

    const std::string& anyLength = request.argument(0);
    const auto min = validInt(request.argument(1), kCodeSizeRange);
    const auto max = validInt(request.argument(2), kCodeSizeRange);
    // All three are checked before the call that changes anything, so a bad maximum leaves the old
    // size whole.
    if (!isSwitchArgument(anyLength) || !min || !max)
        return invalidParameter();
    symbologies.setCodeSizeFor(row, {anyLength, *min, *max}, Sharing::Share);
    return success();
}

} // namespace skaldo
