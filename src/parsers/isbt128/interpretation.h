#pragma once

#include "parsers/isbt128/message.h"
#include "parsers/isbt128/reference_lists.h"
#include "parsers/parser_output.h"

#include <span>

namespace skaldo::isbt128 {

/** The lines that put a message without errors in words. Some end in a line feed of their own. */
TQStringArray interpretString(std::span<const Structure> structures, const ReferenceLists& lists, OutputMode mode);

/** For debugging: writes the lines to standard output. */
void printStrArray(const TQStringArray& lines);

} // namespace skaldo::isbt128
