/*
 * Writes the XML for a read and for the counters alone, with one statistics element shared by both
 * documents. A read of several codes nests a complete result for each code in an outer one that
 * joins them all. Of the statistics, only good reads, bad reads and missed triggers come from the
 * caller; the others are fixed zeros.
 */
#include "camera_reader/results/xml_documents.h"

#include "camera_reader/results/code_types.h"
#include "platform/base64.h"
#include "reader/wire_format.h"

#include <fmt/core.h>

namespace skaldo {
namespace {

constexpr std::string_view kDeclaration = "<?xml version=\"1.0\"?>\n";

std::string statisticsElement(const ReadStatistics& statistics)
{
    return fmt::format("<statistics>\n"
                       "<read_stats>\n"
                       "<good_reads>{}</good_reads>\n"
                       "<bad_reads>{}</bad_reads>\n"
                       "<passed_validations>0</passed_validations>\n"
                       "<failed_validations>0</failed_validations>\n"
                       "<triggers_missed>{}</triggers_missed>\n"
                       "<trigger_overruns>0</trigger_overruns>\n"
                       "<buffer_overflows>0</buffer_overflows>\n"
                       "<item_count>0</item_count>\n"
                       "</read_stats>\n"
                       "</statistics>\n",
                       statistics.goodReads, statistics.badReads, statistics.triggersMissed);
}

std::string resultStartTag(int resultId, int imageId)
{
    return fmt::format("<result id=\"{}\" image_id=\"{}\" version=\"1\">\n", resultId, imageId);
}

std::string generalElement(std::span<const ScanResult> codes)
{
    std::string kind;
    // An outer result of several codes has no single symbology, so it leaves these elements out,
    // as does a bad read.
    if (codes.size() == 1) {
        const TQResult& code = codes.front().tqResult;
        kind =
            fmt::format("<isGS1>{:d}</isGS1>\n<symbology>{}</symbology>\n", code.isGS1, getSymbologyString(code.type));
    }
    // Base64 lets the codes hold any bytes without XML escaping. Without codes the joined string
    // is empty, and only the status tells of the bad read.
    return fmt::format("<general>\n"
                       "<status>{}</status>\n"
                       "<full_string encoding=\"base64\">{}</full_string>\n"
                       "{}"
                       "<decode_time>0</decode_time>\n"
                       "</general>\n",
                       codes.empty() ? "BAD READ" : "GOOD READ", encodeBase64(joinCodes(codes, &TQResult::bytes)),
                       kind);
}

} // namespace

std::string joinCodes(std::span<const ScanResult> codes, std::string TQResult::*field)
{
    std::string joined;
    for (const ScanResult& code : codes) {
        // Comparing addresses finds the first element even among equal codes, so the separator
        // goes between codes and never at the ends.
        if (&code != codes.data())
            joined += kLineEnd;
        joined += code.tqResult.*field;
    }
    return joined;
}

std::string resultXml(int resultId, std::span<const ScanResult> codes, const ReadStatistics& statistics)
{
    const bool isMultiCode = codes.size() > 1;
    std::string nested;
    if (isMultiCode) {
        // A span of one makes generalElement() describe the code as a single read, with its
        // symbology.
        for (const ScanResult& code : codes)
            nested += resultStartTag(code.resultId, code.resultId) + generalElement({&code, 1}) + "</result>\n";
    }
    // With codes 5 and 6 under result 7, the nested results carry 5 and 6 as both ids, while the
    // outer has id 7 and kAbsent as its image id.
    return fmt::format("{}{}{}{}{}</result>", kDeclaration, resultStartTag(resultId, isMultiCode ? kAbsent : resultId),
                       nested, generalElement(codes), statisticsElement(statistics));
}

std::string statisticsXml(const ReadStatistics& statistics)
{
    return fmt::format("{}<status version = \"2\">{}</status>", kDeclaration, statisticsElement(statistics));
}

} // namespace skaldo
