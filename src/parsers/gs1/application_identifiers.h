#pragma once

#include <cstddef>
#include <string_view>

namespace skaldo::gs1 {

/** What ends an element's data: its length alone, or also a group separator before that. */
enum class End { Length, Separator };

struct ApplicationIdentifier {
    /** The leading characters of the AI. A letter stands for any digit. */
    std::string_view pattern;
    /** One more than the pattern's length where a decimal-point position follows. */
    std::size_t aiLength;
    std::size_t maxDataLength;
    End end;
    std::string_view description;
};

/** The AI that the data begins with, or null. */
const ApplicationIdentifier* findApplicationIdentifier(std::string_view data);

} // namespace skaldo::gs1
