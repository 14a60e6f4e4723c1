/*
 * Gives handlers one path for a stored setting: check the SET, else answer with the stored value
 * or refuse, then store and apply.
 */
#include "camera_reader/commands/request.h"

namespace skaldo {

bool Request::hasSwitch() const
{
    return command.commandArguments.size() == 1 && isSwitchArgument(argument(0));
}

Reply Request::integerSetting(IntRange range, const std::function<void(int)>& apply) const
{
    const auto value = setInteger(range);
    if (!value)
        return storedValueForGet();
    // Stored first, so that apply can already read the new value from the settings.
    reader.settings.set(name(), *value);
    if (apply)
        apply(*value);
    return success();
}

Reply Request::switchSetting(const Task& apply) const
{
    if (!isSetSwitch())
        return storedValueForGet();
    reader.settings.set(name(), argument(0));
    if (apply)
        apply();
    return success();
}

} // namespace skaldo
