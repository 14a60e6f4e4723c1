#pragma once

#include <skaldo/engine_results.h>

#include <span>
#include <string>

namespace skaldo {

/** A code that counts for a read. */
struct ScanResult {
    int resultId = 0;
    TQResult tqResult;
};

struct ReadStatistics {
    int goodReads = 0;
    int badReads = 0;
    int triggersMissed = 0;
};

/** One field of every code, with CR LF between them. */
std::string joinCodes(std::span<const ScanResult> codes, std::string TQResult::*field);

/** Without codes, it is the document of a bad read. */
std::string resultXml(int resultId, std::span<const ScanResult> codes, const ReadStatistics& statistics);
std::string statisticsXml(const ReadStatistics& statistics);

} // namespace skaldo
