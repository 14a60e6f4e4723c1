#include "engine/dm/reporter.h"

#include <algorithm>
#include <utility>

namespace skaldo::dm {
namespace {

bool wantsIdentifier(const EngineSettings& settings, const Message& message)
{
    if (settings.DM_USE_PREFIX_RESULT == kResultPrefixWithEci)
        return message.hasEci && settings.DM_USE_ECI_IN_RESULT != 0;
    return settings.DM_USE_PREFIX_RESULT == kResultPrefixAlways;
}

} // namespace

bool Reporter::isInsideResult(TQPointF point) const
{
    return std::ranges::any_of(ctx_.results(), [&](const TQCodeResult& result) {
        return result.type == kTypeDataMatrix && TQ_PointInQuad(toScanImage(point), *result.location);
    });
}

void Reporter::DM_addResult(const DecodedSymbol& symbol, const Quad& outline)
{
    Quad location;
    std::ranges::transform(outline, location.begin(),
                           [&](TQPointF corner) { return toScanImage(toPointF(toPointI(corner))); });

    const Message& message = symbol.message;
    TQCodeResult result{.type = kTypeDataMatrix,
                        .bytes =
                            wantsIdentifier(settings(), message) ? message.identifier() + message.bytes : message.bytes,
                        .location = location,
                        .gs1 = message.isGs1()};
    if (symbol.mirrored) {
        TQ_complementCodeResult(result, symbol.rows, symbol.columns);
        std::swap(result.modulesX, result.modulesY);
        std::swap(result.moduleSizeX, result.moduleSizeY);
    } else {
        TQ_complementCodeResult(result, symbol.columns, symbol.rows);
    }
    ctx_.addCodeResult(std::move(result));
}

} // namespace skaldo::dm
