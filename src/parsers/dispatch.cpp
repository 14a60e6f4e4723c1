#include "parsers/dispatch.h"

namespace skaldo {

ParserOutput parseCode(std::uint32_t, const ParserInput&, OutputMode mode)
{
    if (mode == OutputMode::Json)
        return {kNotParsed, std::string(kParserFailureDocument)};
    return {};
}

} // namespace skaldo
