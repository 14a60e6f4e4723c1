#include "engine/upcean/add_on.h"

#include "engine/geometry/line.h"
#include "engine/image/pixel.h"
#include "engine/oned/outline.h"
#include "engine/oned/param_set.h"
#include "engine/oned/widths.h"
#include "engine/upcean/modules.h"
#include "engine/upcean/text.h"

#include <algorithm>
#include <cmath>

namespace skaldo::upcean {
namespace {

// In modules.
constexpr int kMinGap = 7;
/** The widest gap that symbols print, and a module for the ink and the rounding. */
constexpr int kMaxSeenGap = 13;
constexpr float kQuietZone = 4;

constexpr Limits kStartLimits{0.7f, 1.4f};

constexpr float kMaxModuleChange = 1 / 0.6f;
/** The add-on whose check is weak. */
constexpr std::size_t kWeakDigits = 2;
/**
 * In modules of the add-on: how far the sum of two neighbouring widths may lie from their count. Such sums cancel ink
 * spread and blur, which widen the element on one side of an edge by as much as they narrow the other, and a digit
 * misread from noisy widths has one at least half a module off.
 */
constexpr float kMaxEdgeSumError = 0.5f;
/**
 * In modules: the light that the space and the narrow bar before the third digit of five leave with that digit's first
 * space when blur takes the bar away, at most, and the widest element of a digit. Such light is followed closely by
 * the bars of more digits.
 */
constexpr float kMaxMergedSeparator = 1 + 1 + 4 + 1;
constexpr float kMaxDigitElement = 4.5f;
/** Bar, space, bar, space, bar: more than the strokes of a sign printed beside an add-on give. */
constexpr int kFollowingElements = 5;
/** In pixels: how far apart two lines must pass, as the thresholds of one line move its edges along it. */
constexpr float kMinLinesApart = 1;
constexpr std::size_t kMaxEntries = 20;
/**
 * Lines that look behind a symbol: how many over the height of its last bar, from how far inside it and to how far
 * beyond it, in modules (the widest gap, the add-on's start and its first space), and among how many of the first
 * elements that they cross, after what they take of the symbol's last bars, the gap lies.
 */
constexpr int kProbeLines = 6;
constexpr float kProbeInside = 3;
constexpr float kProbeBeyond = kMaxSeenGap + 4 + 4;
constexpr int kProbeGapElements = 6;
constexpr float kProbeSamplesPerModule = 3;
constexpr float kMinProbeStep = 0.25f;
constexpr int kProbeThresholds[] = {kEdgeMode, 127};
/**
 * In modules across the bars: where lines beside the one that read an add-on look at it, and how much farther from the
 * light its bars must stand out there to show that the line grazed their ends. Lines through the bars stand out alike
 * within the noise; one through their blurred ends, markedly less.
 */
constexpr float kBesideOffsets[] = {-2, -1, 1, 2};
constexpr float kMinDeeperShare = 1.3f;
/** How much farther than those of rival digits, read as often, the bars of the digits that are taken stood out. */
constexpr float kMinSurerShare = 1.1f;
/** In pixels along the bars, between the samples that weigh how far they stand out. */
constexpr float kDepthStep = 0.5f;
/** In modules before the add-on: the light that it stands out from, inside the gap. */
constexpr float kLightFrom = 5;
constexpr float kLightTo = 1;
/** In modules: how far before the add-on a line beside it starts, so that it crosses the gap, and beyond it ends. */
constexpr float kBesideBefore = kMinGap + 1;
constexpr float kBesideBeyond = kQuietZone + 2;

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

/** As close as an add-on that was read must be, from the symbol's end side rather than its middle. */
bool isStartBehind(const Quad& symbol, TQPointF start)
{
    const float width = distanceF(midpoint(symbol[0], symbol[3]), midpoint(symbol[1], symbol[2]));
    const float fromEnd = TQB_getPointDistanceFromLine(start, symbol[1], symbol[2]);
    return fromEnd <= width / 3 && fromEnd < TQB_getPointDistanceFromLine(start, symbol[0], symbol[3]);
}

/** Where an add-on starts behind the element `gap`, when its start can be told even though its digits were not read. */
std::optional<TQPointF> seeAddOnStart(const Elements& elements, int gap, float module)
{
    const int gapModules = toModules(elements[gap], module);
    const int first = gap + 1;
    if (gapModules < kMinGap || gapModules > kMaxSeenGap || first + kAddOnStart.elements >= elements.size())
        return std::nullopt;
    const auto start = elements.take<kAddOnStart.elements>(first);
    constexpr std::array modules{kAddOnStart.modulesOf(0), kAddOnStart.modulesOf(1), kAddOnStart.modulesOf(2)};
    if (!fitsPattern(start, modules, kStartLimits) || spread(moduleOf(start, modules), module) > kMaxModuleChange)
        return std::nullopt;
    return elements.edge(first);
}

/**
 * Whether the widths of an add-on's elements from `first` on bear out the modules that its digits were read from: as
 * sums of neighbours throughout, and digit by digit against every other digit.
 */
bool isBorneOut(const Elements& elements, int first, const Layout& layout, std::span<const int> counts)
{
    const float module = static_cast<float>(elements.sum(first, layout.elements)) / static_cast<float>(layout.modules);
    for (int i = 0; i + 1 < layout.elements; ++i) {
        const float sum = static_cast<float>(elements[first + i] + elements[first + i + 1]) / module;
        if (std::abs(sum - static_cast<float>(counts[i] + counts[i + 1])) >= kMaxEdgeSumError)
            return false;
    }
    int at = 0;
    for (const Kind kind : layout.kinds) {
        if (kind == kDigit &&
            !isNearestDigit(elements.take<kDigit.elements>(first + at), counts.subspan(at, kDigit.elements)))
            return false;
        at += kind.elements;
    }
    return true;
}

/** Whether the light behind the element `end` may be a separator that blur took away, as more digits follow it. */
bool mayGoOn(const Elements& elements, int end, float module)
{
    if (static_cast<float>(elements[end]) >= kMaxMergedSeparator * module ||
        end + kFollowingElements >= elements.size())
        return false;
    for (int i = end + 1; i <= end + kFollowingElements; ++i) {
        if (static_cast<float>(elements[i]) > kMaxDigitElement * module)
            return false;
    }
    return true;
}

/**
 * Whether lines along the symbol, from inside its last bar to beyond where an add-on would start, find the start of one
 * at any height of that bar. The module is in pixels.
 */
bool isStartAcross(const Quad& symbol, float module, const ScanArea& area)
{
    const TQPointF forward = midpoint(symbol[1], symbol[2]) - midpoint(symbol[0], symbol[3]);
    const float width = length(forward);
    if (width <= 0)
        return false;
    const TQPointF along = forward / width;
    const float step = std::max(kMinProbeStep, module / kProbeSamplesPerModule);
    // Element widths are in tenths of a sample.
    const float moduleWidth = module / step * kWidthUnitsPerSample;
    LineSamples samples;
    ElementCutter cutter;
    for (int i = 1; i <= kProbeLines; ++i) {
        const float across = static_cast<float>(i) / static_cast<float>(kProbeLines + 1);
        const TQPointF end = symbol[1] + (symbol[2] - symbol[1]) * across;
        const Segment probe{end - along * (kProbeInside * module), end + along * (kProbeBeyond * module)};
        if (!samples.ONED_extractLine(area, probe, step))
            continue;
        for (const int threshold : kProbeThresholds) {
            const Elements elements = cutter.ONED_extractElements(samples, static_cast<float>(threshold));
            for (int gap = 1; gap < std::min(elements.size(), kProbeGapElements); ++gap) {
                if (elements.isSpace(gap) && seeAddOnStart(elements, gap, moduleWidth))
                    return true;
            }
        }
    }
    return false;
}

/**
 * How far the grey along the add-on's extent, moved by `shift`, lies below the light in the gap before it, on the
 * whole. The module is in pixels.
 */
float depthAt(const GrayView& image, const Segment& extent, TQPointF shift, float module)
{
    const float extentLength = extent.length();
    if (extentLength <= 0)
        return 0;
    const TQPointF along = (extent.end - extent.start) / extentLength;
    const auto meanGrey = [&](float from, float to) {
        float sum = 0;
        int samples = 0;
        for (float at = from; at <= to; at += kDepthStep, ++samples)
            sum += G_getPixel_f(image, extent.start + shift + along * at);
        return sum / static_cast<float>(std::max(samples, 1));
    };
    return meanGrey(-kLightFrom * module, -kLightTo * module) - meanGrey(0, extentLength);
}

/** The add-on behind the element `gap`, which follows a symbol with modules of this width. */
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
            if (digits && isValidAddOn(*digits)) {
                return AddOn{digits->text,
                             {elements.edge(first), elements.edge(first + layout->elements)},
                             isBorneOut(elements, first, *layout, modules->counts),
                             isNearestWhenEvened(elements, first, *layout, *modules)};
            }
        }
    }
    return std::nullopt;
}

} // namespace

void AddOnStore::add(AddOn addOn)
{
    const auto known = std::ranges::find(entries_, addOn.digits, [](const Entry& entry) { return entry.addOn.digits; });
    if (known != entries_.end()) {
        const float depth = std::max(known->addOn.depth, addOn.depth);
        *known = {std::move(addOn), known->votes + 1};
        known->addOn.depth = depth;
    } else if (entries_.size() < kMaxEntries) {
        entries_.push_back({std::move(addOn), 1});
    }
    std::ranges::sort(entries_, std::greater{},
                      [](const Entry& entry) { return std::pair(entry.addOn.digits.size(), entry.votes); });
}

void AddOnStore::readBehind(const Elements& elements, int gap, float module, std::span<const float> deformations,
                            bool symbolWasRead)
{
    auto addOn = readAddOn(elements, gap, module, deformations);
    if (addOn && addOn->digits.size() == kWeakDigits)
        addOn->depth = depthAt(area_.image, addOn->extent, {}, elements.toPixels(module));
    if (addOn && mayKeep(*addOn, elements, gap, module, deformations, symbolWasRead))
        add(std::move(*addOn));
    else if (const auto start = symbolWasRead ? seeAddOnStart(elements, gap, module) : std::nullopt;
             start && sightings_.size() < kMaxEntries)
        sightings_.push_back(*start);
}

bool AddOnStore::mayKeep(const AddOn& addOn, const Elements& elements, int gap, float module,
                         std::span<const float> deformations, bool symbolWasRead)
{
    if (addOn.digits.size() == kWeakDigits) {
        const bool isSure = addOn.isBorneOut && !mayGoOn(elements, gap + 1 + kAddOn2.elements, module) &&
                            hasQuietZoneAcross(addOn, elements, module) &&
                            isReadWhereDarkest(addOn, elements.toPixels(module), deformations);
        return isSure && (symbolWasRead || isReadOnAnotherLine(addOn));
    }
    // Blur evens five digits' widths too, and one misreading in ten passes their check. Where the widths do not bear
    // the digits out, only the line that read the symbol is sure enough of them: lines beside it misread them alike.
    // Even there, widths that lie nearer to other digits once evened as along the line were rounded to these by chance.
    return addOn.isBorneOut || (symbolWasRead && addOn.liesNearestWhenEvened);
}

bool AddOnStore::isReadOnAnotherLine(const AddOn& addOn)
{
    const auto isOnAnotherLine = [&](const AddOn& other) {
        const auto offLine = [&](TQPointF point) {
            return TQB_getPointDistanceFromLine(point, addOn.extent.start, addOn.extent.end) >= kMinLinesApart;
        };
        return other.digits == addOn.digits && (offLine(other.extent.start) || offLine(other.extent.end));
    };
    if (std::ranges::any_of(unconfirmed_, isOnAnotherLine))
        return true;
    if (unconfirmed_.size() < kMaxEntries)
        unconfirmed_.push_back(addOn);
    return false;
}

bool AddOnStore::isReadWhereDarkest(const AddOn& addOn, float module, std::span<const float> deformations) const
{
    const float extentLength = addOn.extent.length();
    if (extentLength <= 0 || module <= 0)
        return true;
    const TQPointF along = (addOn.extent.end - addOn.extent.start) / extentLength;
    const TQPointF across{-along.y, along.x};
    float deepest = kMinDeeperShare * addOn.depth;
    std::optional<TQPointF> shift;
    for (const float offset : kBesideOffsets) {
        if (const float depth = depthAt(area_.image, addOn.extent, across * (offset * module), module);
            depth > deepest) {
            deepest = depth;
            shift = across * (offset * module);
        }
    }
    if (!shift)
        return true;

    const Segment beside{addOn.extent.start + *shift - along * (kBesideBefore * module),
                         addOn.extent.end + *shift + along * (kBesideBeyond * module)};
    const float step = std::max(kMinProbeStep, module / kProbeSamplesPerModule);
    LineSamples samples;
    if (!samples.ONED_extractLine(area_, beside, step))
        return true;
    const float moduleWidth = module / step * kWidthUnitsPerSample;
    ElementCutter cutter;
    bool isContradicted = false;
    for (const int threshold : kProbeThresholds) {
        const Elements elements = cutter.ONED_extractElements(samples, static_cast<float>(threshold));
        for (int gap = 0; gap < std::min(elements.size(), kProbeGapElements); ++gap) {
            if (!elements.isSpace(gap))
                continue;
            if (const auto read = readAddOn(elements, gap, moduleWidth, deformations)) {
                if (read->digits == addOn.digits)
                    return true;
                isContradicted = true;
            }
        }
    }
    return !isContradicted;
}

bool AddOnStore::hasQuietZoneAcross(const AddOn& addOn, const Elements& elements, float module)
{
    if (addOn.digits.size() != kWeakDigits)
        return true;
    const ONEDLineResult read{{.bytes = addOn.digits, .moduleSizeX = elements.toPixels(module)}, addOn.extent};
    return quietZoneCheck_.passes(read, {.trailing = elements.toPixels(kQuietZone * module), .atBarHalfway = true});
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
    const auto isBehind = [&](const Entry& entry) {
        return UPC_checkAddonMatch(symbolOutline, outlineOf(entry.addOn.extent, area));
    };
    const auto first = std::ranges::find_if(entries_, isBehind);
    if (first == entries_.end())
        return std::nullopt;
    const Entry* chosen = &*first;
    if (first->addOn.digits.size() == kWeakDigits) {
        // Two digits that other lines read otherwise as often are no surer than their rivals, unless they were read
        // where their bars stand out markedly farther from the light.
        float rivalDepth = 0;
        for (const Entry& entry : entries_) {
            if (&entry == &*first || entry.addOn.digits.size() != kWeakDigits || entry.votes != first->votes ||
                !isBehind(entry))
                continue;
            if (entry.addOn.depth > chosen->addOn.depth) {
                rivalDepth = std::max(rivalDepth, chosen->addOn.depth);
                chosen = &entry;
            } else {
                rivalDepth = std::max(rivalDepth, entry.addOn.depth);
            }
        }
        if (chosen->addOn.depth < kMinSurerShare * rivalDepth)
            return std::nullopt;
    }
    return OutlinedAddOn{chosen->addOn.digits, outlineOf(chosen->addOn.extent, area)};
}

bool AddOnStore::isSeenBehind(const Segment& symbol, float module, const ScanArea& area) const
{
    const Quad symbolOutline = outlineOf(symbol, area);
    if (std::ranges::any_of(sightings_, [&](TQPointF start) { return isStartBehind(symbolOutline, start); }))
        return true;
    return module > 0 && isStartAcross(symbolOutline, module, area);
}

} // namespace skaldo::upcean
