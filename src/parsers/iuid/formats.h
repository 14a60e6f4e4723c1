#pragma once

#include <span>
#include <string_view>

namespace skaldo::iuid {

/** The kinds of identifier: GS1 application identifiers, MH10.8.2 data identifiers, text element identifiers. */
enum class Syntax { Application, Data, TextElement };

struct Identifier {
    std::string_view id;
    std::string_view description = "UNKNOWN";
};

struct Format {
    std::string_view code;
    Syntax syntax;
    /** What messages call the format's identifiers. */
    std::string_view identifierName;
    /** In the order in which they are tried. */
    std::span<const Identifier> identifiers;
    bool isObsolete = false;
};

/** The format of a two-character format code, or null. */
const Format* findFormat(std::string_view code);

std::string_view describe(const Format& format, std::string_view identifier);

} // namespace skaldo::iuid
