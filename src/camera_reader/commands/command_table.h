#pragma once

#include "camera_reader/commands/request.h"

#include <span>
#include <string_view>

namespace skaldo {

struct CommandRow {
    std::string_view name;
    /** Null for a command that is answered like an unknown one. */
    Answer (*handler)(const Request&);
};

/** The commands that the camera reader knows. */
class TQCameraSKCC {
public:
    TQCameraSKCC() = delete;

    /** A command's place is its id. */
    static std::span<const CommandRow> cameraSKCCs();
    /** Takes a whole name in upper case. Null if there is no such command. */
    static const CommandRow* find(std::string_view name);
};

} // namespace skaldo
