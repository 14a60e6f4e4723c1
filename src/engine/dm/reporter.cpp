/*
 * Carries symbols found in one searched image over to the scan that image was taken from. A
 * symbol's corners are mapped into the scan's image, held within its borders and stored with the
 * message bytes as a result. A point asked about goes through the same scale and shift before it
 * is compared with the stored outlines.
 */
#include "engine/dm/reporter.h"

#include <algorithm>
#include <utility>

namespace skaldo::dm {
namespace {

bool wantsIdentifier(const EngineSettings& settings, const Message& message)
{
    // In this mode the answer is settled here: a message without an ECI gets no identifier,
    // whatever the other setting says.
    if (settings.DM_USE_PREFIX_RESULT == kResultPrefixWithEci)
        return message.hasEci && settings.DM_USE_ECI_IN_RESULT != 0;
    return settings.DM_USE_PREFIX_RESULT == kResultPrefixAlways;
}

} // namespace

bool Reporter::isInsideResult(TQPointF point) const
{
    return std::ranges::any_of(ctx_.results(), [&](const TQCodeResult& result) {
        // The type is tested first, so the location is dereferenced for Data Matrix results alone.
        return result.type == kTypeDataMatrix && TQ_PointInQuad(toScanImage(point), *result.location);
    });
}

void Reporter::DM_addResult(const DecodedSymbol& symbol, const Quad& outline)
{
    // The boundary just outside the dark modules of a symbol that the picture cuts out at its quiet zone may fall a
    // pixel beyond the picture; the symbol itself lies within it.
    const auto maxCorner = toPointF({ctx_.image.width() - 1, ctx_.image.height() - 1});
    Quad location;
    std::ranges::transform(outline, location.begin(), [&](TQPointF corner) {
        // Corners become whole pixels before scaling, so at scale 2 they land two scan pixels
        // apart.
        const TQPointF inScan = toScanImage(toPointF(toPointI(corner)));
        // In a scan 100 pixels wide, an x of 100 becomes 99. The image must not be empty, as
        // clamping needs an upper bound of at least 0.
        return TQPointF{std::clamp(inScan.x, 0.0f, maxCorner.x), std::clamp(inScan.y, 0.0f, maxCorner.y)};
    });

    const Message& message = symbol.message;
    TQCodeResult result{.type = kTypeDataMatrix,
                        .bytes =
                            wantsIdentifier(settings(), message) ? message.identifier() + message.bytes : message.bytes,
                        .location = location,
                        .gs1 = message.isGs1()};
    if (symbol.mirrored) {
        // Rows and columns go in exchanged; swapping counts and sizes together afterwards keeps
        // each module size with its own count.
        TQ_complementCodeResult(result, symbol.rows, symbol.columns);
        std::swap(result.modulesX, result.modulesY);
        std::swap(result.moduleSizeX, result.moduleSizeY);
    } else {
        TQ_complementCodeResult(result, symbol.columns, symbol.rows);
    }
    ctx_.addCodeResult(std::move(result));
}

} // namespace skaldo::dm
