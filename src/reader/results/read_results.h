#pragma once

#include <skaldo/read_results.h>

#include <cstdint>

namespace skaldo {

/** Reads the result document of a complete read, and attaches to each of its codes what belongs to it. */
QMRReadResults makeReadResults(ComplexResult complexResult, ResultParser parserType);

/** The kParserMask bits that a choice of parser stands for. */
std::uint32_t parserMaskForParser(ResultParser parser);

} // namespace skaldo
