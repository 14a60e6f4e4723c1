#pragma once

#include "camera_reader/connection.h"

#include <array>
#include <functional>
#include <optional>

namespace skaldo {

using Reply = FrameContent;

/** A handler's reply, or kAnsweredLater. */
using Answer = std::optional<Reply>;

/** The handler has kept Request::respond, and will call it. */
inline constexpr std::nullopt_t kAnsweredLater = std::nullopt;

inline Reply success(std::string_view payload = {})
{
    return {kStatusSuccess, std::string(payload)};
}

inline Reply invalidParameter()
{
    return {kStatusInvalidParameter};
}

/** A command, and all that its handler works with. */
struct Request {
    CameraSKCCParsed command;
    CameraReader& reader;
    Connection& connection;
    /** For the main queue. It does nothing after the first reply, or once the connection has ended. */
    std::function<void(Reply)> respond;

    const std::string& name() const { return command.skccString; }
    const std::string& argument(std::size_t index) const { return command.commandArguments.at(index); }

    bool isGet(std::size_t argumentCount = 0) const { return is(CommandType::Get, argumentCount); }
    bool isSet(std::size_t argumentCount = 1) const { return is(CommandType::Set, argumentCount); }
    /** Whether the one argument is ON or OFF. */
    bool hasSwitch() const;

    /** The arguments, if there is one integer for each range, and it lies in it. */
    template <std::size_t Count>
    std::optional<std::array<int, Count>> integers(const IntRange (&ranges)[Count]) const
    {
        if (command.commandArguments.size() != Count)
            return std::nullopt;
        std::array<int, Count> values{};
        for (std::size_t i = 0; i < Count; ++i) {
            const auto value = validInt(argument(i), ranges[i]);
            if (!value)
                return std::nullopt;
            values[i] = *value;
        }
        return values;
    }

    // These give nothing unless the command is a SET.
    template <std::size_t Count>
    std::optional<std::array<int, Count>> setIntegers(const IntRange (&ranges)[Count]) const
    {
        return isSet(Count) ? integers(ranges) : std::nullopt;
    }
    std::optional<int> setInteger(IntRange range) const
    {
        return isSet() ? validInt(argument(0), range) : std::nullopt;
    }
    bool isSetSwitch() const { return isSet() && hasSwitch(); }

    /** What is left when the command is no valid SET: the value for a GET, else a refusal. */
    Reply valueForGet(std::string_view value) const { return isGet() ? success(value) : invalidParameter(); }
    Reply valueForGet(int value) const { return valueForGet(std::to_string(value)); }
    Reply storedValueForGet() const { return valueForGet(reader.settings.text(name())); }

    // The whole handling of a setting that is stored under the command's name. `apply` runs after a change.
    Reply integerSetting(IntRange range, const std::function<void(int)>& apply = {}) const;
    Reply switchSetting(const Task& apply = {}) const;

private:
    bool is(CommandType type, std::size_t argumentCount) const
    {
        return command.commandType == type && command.commandArguments.size() == argumentCount;
    }
};

} // namespace skaldo
