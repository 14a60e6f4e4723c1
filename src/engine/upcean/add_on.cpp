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
constexpr std::size_t kMaxEntries = 20;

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

bool UPC_checkAddonMatch(const Quad& symbol, const Quad& addOn)
{
    const TQPointF symbolStart = midpoint(symbol[0], symbol[3]);
    const TQPointF symbolEnd = midpoint(symbol[1], symbol[2]);
    return distanceF(midpoint(addOn[0], addOn[3]), symbolEnd) <= distanceF(symbolStart, symbolEnd) / 3;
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

void AddOnStore::add(AddOn addOn)
{
    const auto known = std::ranges::find(entries_, addOn.digits, [](const Entry& entry) { return entry.addOn.digits; });
    if (known != entries_.end())
        *known = {std::move(addOn), known->votes + 1};
    else if (entries_.size() < kMaxEntries)
        entries_.push_back({std::move(addOn), 1});
    std::ranges::sort(entries_, std::greater{},
                      [](const Entry& entry) { return std::pair(entry.addOn.digits.size(), entry.votes); });
}

bool AddOnStore::hasFiveDigits() const
{
    return !entries_.empty() && entries_.front().addOn.digits.size() == 5;
}

std::optional<OutlinedAddOn> AddOnStore::behind(const Segment& symbol, const ScanArea& area) const
{
    if (entries_.empty())
        return std::nullopt;
    const Quad symbolOutline = outlineOf(symbol, area);
    for (const Entry& entry : entries_) {
        if (const Quad outline = outlineOf(entry.addOn.extent, area); UPC_checkAddonMatch(symbolOutline, outline))
            return OutlinedAddOn{entry.addOn.digits, outline};
    }
    return std::nullopt;
}

} // namespace skaldo::upcean
