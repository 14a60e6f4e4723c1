/*
 * Passes decoded symbols on to the scan's results. Normally add offers each symbol at once; in
 * report mode it overwrites kept_, and finish offers what is left there, so finish belongs after
 * the last add. Outlines are in crop coordinates and are shifted by cropOrigin_ on the way out, as
 * are the points that isInsideResult compares with stored results.
 */
#include "engine/dotcode/reporter.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace skaldo::dotcode {

bool Reporter::isInsideResult(TQPointF point) const
{
    return std::ranges::any_of(ctx_.results(), [&](const TQCodeResult& result) {
        return result.type == kTypeDotCode && TQ_PointInQuad(point + cropOrigin_, *result.location);
    });
}

void Reporter::add(DecodedSymbol symbol)
{
    const int corrections = symbol.corrections.inBestBlock;
    // Counts symbols that kept_ has lost too: after 5, 2 and 4 corrections, the third symbol goes
    // out with "(02)".
    fewestCorrections_ = std::min(corrections, fewestCorrections_.value_or(corrections));
    if (isReportMode())
        kept_ = std::move(symbol);
    else
        offer(symbol, "");
}

void Reporter::finish()
{
    if (kept_)
        offer(*kept_, fmt::format("({:02})", DOTCODE_getParam(kParamBestCorrection)));
}

int Reporter::DOTCODE_getParam(std::uint32_t id) const
{
    return id == kParamBestCorrection ? fewestCorrections_.value_or(kStatusNotFound) : kStatusNotSupported;
}

void Reporter::offer(const DecodedSymbol& symbol, std::string prefix)
{
    // Appended, so the identifier follows the corrections, as in "(02)]J0".
    if (settings().DOTCODE_USE_PREFIX_RESULT == kResultPrefixAlways)
        prefix += symbol.message.identifier();

    TQCodeResult result{.type = kTypeDotCode,
                        .bytes = prefix + symbol.message.bytes,
                        .location = translated(symbol.outline, cropOrigin_),
                        .gs1 = symbol.message.gs1};
    TQ_complementCodeResult(result, symbol.columns, symbol.rows);
    ctx_.addCodeResult(std::move(result));
}

} // namespace skaldo::dotcode
