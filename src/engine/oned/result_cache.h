#pragma once

#include "engine/oned/line_decoder.h"

#include <vector>

namespace skaldo {

/** The symbols that the lines of one pass have read in multi-code mode, each once. */
class ResultCache {
public:
    /** Of two reads of one family that lie close together, where one is part of the other, the longer stays. */
    void ONED_cacheResult(ONEDLineResult read);

    /** In the order in which they were first read. */
    std::vector<ONEDLineResult> take() { return std::move(reads_); }

private:
    std::vector<ONEDLineResult> reads_;
};

} // namespace skaldo
