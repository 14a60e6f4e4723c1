#include "engine/upcean/add_on.h"

#include "engine/oned/outline.h"
#include "engine/oned/widths.h"
#include "engine/upcean/modules.h"
#include "engine/upcean/text.h"

namespace skaldo::upcean {
namespace {

// In modules.
constexpr int kMinGap = 7;
constexpr float kQuietZone = 4;

constexpr float kMaxModuleChange = 1 / 0.6f;

std::optional<ModuleProfile> measureAddOn(const Elements& elements, int first, const Layout& layout, float module)
{
    const int end = first + layout.elements;
    if (end >= elements.size() || static_cast<float>(elements[end]) < kQuietZone * module)
        return std::nullopt;
    const auto profile = ModuleProfile::measure(elements, first, layout);
    return profile && spread(profile->meanModule(), module) <= kMaxModuleChange ? profile : std::nullopt;
}

Quad outlineOf(const Segment& extent, const ScanArea& area)
{
    Quad outline = flatOutline(extent);
    ONED_fixLocation(outline, area);
    return outline;
}

} // namespace

std::optional<AddOn> readAddOn(const Elements& elements, int gap, float module, std::span<const float> deformations)
{
    if (toModules(elements[gap], module) < kMinGap)
        return std::nullopt;

    const int first = gap + 1;
    for (const Layout* layout : {&kAddOn5, &kAddOn2}) {
        const auto profile = measureAddOn(elements, first, *layout, module);
        if (!profile)
            continue;
        for (const float deformation : deformations) {
            const auto modules = profile->normalize(deformation);
            const auto digits = modules ? readDigits(*layout, modules->counts) : std::nullopt;
            if (digits && isValidAddOn(*digits))
                return AddOn{digits->text, {elements.edge(first), elements.edge(first + layout->elements)}};
        }
    }
    return std::nullopt;
}

std::optional<Quad> UPC_checkAddonMatch(const Segment& symbol, const Segment& addOn, const ScanArea& area)
{
    const Quad symbolOutline = outlineOf(symbol, area);
    const Quad addOnOutline = outlineOf(addOn, area);
    const TQPointF symbolStart = midpoint(symbolOutline[0], symbolOutline[3]);
    const TQPointF symbolEnd = midpoint(symbolOutline[1], symbolOutline[2]);
    const TQPointF addOnStart = midpoint(addOnOutline[0], addOnOutline[3]);

    // So close to the end, it is also nearer to it than to the start.
    if (distanceF(addOnStart, symbolEnd) > distanceF(symbolStart, symbolEnd) / 3)
        return std::nullopt;
    return addOnOutline;
}

} // namespace skaldo::upcean
