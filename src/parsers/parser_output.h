#pragma once

#include <optional>
#include <string>

namespace skaldo {

enum class OutputMode { Json, Text };

/** The result of a parser that does not recognise the data, and of the dispatch when none does. */
constexpr double kNotParsed = -1;

/** What a parser makes of one code. */
struct ParserOutput {
    /** As a rule the text's length; negative for the parser's error code, which may be a fraction. */
    double result = kNotParsed;
    /** Valid UTF-8 without NUL. */
    std::optional<std::string> text;
};

} // namespace skaldo
