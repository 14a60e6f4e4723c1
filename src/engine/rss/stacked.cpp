#include "engine/rss/stacked.h"

#include "engine/geometry/line.h"
#include "engine/oned/outline.h"
#include "engine/oned/widths.h"
#include "engine/rss/module_profile.h"

#include <algorithm>

namespace skaldo::rss {
namespace {

constexpr int kRowElements = 2 * kGuardElements + kPairElements;
constexpr int kRowModules = 50;
constexpr std::size_t kMaxHalfRows = 100;
constexpr float kMaxAngleBetweenRows = 90; // degrees
/**
 * The rows of one symbol lie one above the other, so the lengths that lines read of them differ only by the lines'
 * slant, and where two lines cross them they are less than 70 modules apart: less than one and a half times the 48
 * modules that a line reads of a row. The margin allows for perspective.
 */
constexpr float kMaxRowLengthSpread = 2;
constexpr float kMaxRowDistance = 2; // times the length of the shorter row
/**
 * Across the bars, the outer ends of the two halves of a symbol lie the width of a row apart where one is above the
 * other, and the width of the symbol where they lie side by side. How far the distance may be off, of that width:
 * lines that cross the halves at different heights of tilted bars, and in perspective, measure it up to 4 % short where
 * they lie side by side and 9 % where one is above the other. Halves of different symbols or of none lie anywhere.
 */
constexpr float kMaxSideBySideSpanError = 0.08f;
constexpr float kMaxStackedSpanError = 0.15f;

constexpr FinderShape kFinderShape{{0.1f, 0.23f}, 0.6597222f};
constexpr Limits kModuleOverGuard{0.66f, 1.5f};
constexpr float kMinEvenness = 0.6f;
/** One element says little about the module size, so it barely moves that of the character beside it. */
constexpr float kGuardInfluence = 1.0f / 200;

constexpr std::array<Block, 5> kBlocks{{
    {1, 1, 1, 1},
    {2, kCharElements, 2, kOuterModules},
    {10, kFinderElements, 18, kFinderModules},
    {15, kCharElements, 33, kInnerModules},
    {23, 1, 48, 1},
}};

bool looksLikeRow(const Elements& elements, int start)
{
    return kFinderShape.fits(elements, start + kFirstFinder) &&
           kModuleOverGuard.admit(elements.sum(start + kFirstFinder, kFinderElements),
                                  kFinderModules * elements[start + 1]);
}

float meanModule(const Elements& elements, int start)
{
    return static_cast<float>(elements.sum(start + 1, kRowElements - 2)) / (kRowModules - 2);
}

/** Tries the row with each share of the measured change in module size, until both characters can be read. */
std::optional<Pair> RSS14_STACK_calculateGeometry(const Elements& elements, int start,
                                                  std::span<const float> deformations)
{
    auto measured = measureBlocks(kBlocks, elements, start);
    measured[0].size = std::lerp(measured[1].size, measured[0].size, kGuardInfluence);
    measured[4].size = std::lerp(measured[3].size, measured[4].size, kGuardInfluence);
    if (evenness(measured) < kMinEvenness)
        return std::nullopt;

    const float mean = meanModule(elements, start);
    for (const float deformation : deformations) {
        auto knots = measured;
        for (Knot& knot : knots)
            knot.size = std::lerp(mean, knot.size, deformation);

        std::array<int, kRowElements - 1> modules{};
        if (ModuleProfile(knots).normalize(elements, start, modules, 1, 0) != kRowModules - 2)
            continue;
        PairWidths widths{};
        std::copy_n(modules.begin() + kGuardElements, kPairElements, widths.begin());
        if (const Pair pair = decodeHalf(widths, elements.take<kPairElements>(start + kGuardElements));
            pair.atWideEnd && pair.atNarrowEnd)
            return pair;
    }
    return std::nullopt;
}

/** Halves of different symbols, or of none, pass the check of their characters once in 79 pairings. */
bool lieTogether(const Segment& row, const Segment& other)
{
    const float length = distanceF(row.start, row.end);
    const float otherLength = distanceF(other.start, other.end);
    return length > 0 && otherLength > 0 && spread(length, otherLength) <= kMaxRowLengthSpread &&
           distanceF(row.middle(), other.middle()) <= kMaxRowDistance * std::min(length, otherLength);
}

/** Out to the ends of the bars, and both the same way round: the top from its outer end, the bottom from its inner. */
std::pair<Quad, Quad> outlinesOf(const Segment& top, const Segment& bottom, const ScanArea& area)
{
    Quad topOutline = flatOutline(top);
    Quad bottomOutline = flatOutline({bottom.end, bottom.start});
    ONED_fixLocation(topOutline, area);
    ONED_fixLocation(bottomOutline, area);
    return {topOutline, bottomOutline};
}

/** Nothing where neither outline is long enough along the bars for their direction to be told. */
std::optional<TQPointF> acrossBarsOf(const Quad& top, const Quad& bottom)
{
    constexpr float kMinBarLength = 3; // pixels

    TQPointF alongBars = top[3] - top[0] + top[2] - top[1];
    if (length(alongBars) < kMinBarLength)
        alongBars = bottom[3] - bottom[0] + bottom[2] - bottom[1];
    if (length(alongBars) < kMinBarLength)
        return std::nullopt;
    return perpendicular(normalized(alongBars));
}

/**
 * The rows of a stacked symbol lie one above the other, over the same stretch across the bars. Two halves that lie
 * side by side, further apart across the bars than half the width of one, are the halves of a symbol in one row.
 */
bool lieSideBySide(const Quad& top, const Quad& bottom, TQPointF acrossBars)
{
    const float width = std::abs(dot(midpoint(top[1], top[2]) - midpoint(top[0], top[3]), acrossBars));
    return std::abs(dot(centerOf(bottom) - centerOf(top), acrossBars)) > width / 2;
}

/** Whether the outer ends of the halves lie as far apart across the bars as in a symbol laid out so. */
bool spanTheSymbol(const Segment& top, const Segment& bottom, TQPointF acrossBars, bool sideBySide)
{
    const float module = (top.length() + bottom.length()) / (2 * (kRowModules - 2));
    const float width = sideBySide ? kDataBar14Modules - 2 : kRowModules - 2;
    const float span = std::abs(dot(top.start - bottom.start, acrossBars)) / module;
    return std::abs(span - width) <= (sideBySide ? kMaxSideBySideSpanError : kMaxStackedSpanError) * width;
}

/** Around both rows, from the far ends of their bars. */
Quad stackedOutline(const Quad& top, const Quad& bottom)
{
    if (distanceF(top[0], bottom[3]) > distanceF(top[3], bottom[0]))
        return {top[0], top[1], bottom[2], bottom[3]};
    return {top[3], top[2], bottom[1], bottom[0]};
}

/** From the first bar of the left half to the last bar of the right one. */
Quad rowOutline(const Quad& left, const Quad& right)
{
    Quad outline{left[0], right[1], right[2], left[3]};
    if (lineSegmentIntersection(outline[0], outline[1], outline[2], outline[3]))
        std::swap(outline[1], outline[2]);
    return outline;
}

} // namespace

RSSSTACKCtx::RSSSTACKCtx(const ONEDCtx& ctx) : ctx_(ctx), sightings_(ctx.params, 2 * kMaxHalfRows) {}

std::optional<ONEDLineResult> RSSSTACKCtx::RSS14_STACK_findCandidate(const Elements& elements, const ScanLine& line)
{
    for (int start = 0; start + kRowElements <= elements.size(); ++start) {
        auto row = looksLikeRow(elements, start) ? readHalfRow(elements, start, line.angle) : std::nullopt;
        if (auto read = row ? addHalfRow(std::move(*row), line.ends) : std::nullopt)
            return read;
    }
    return std::nullopt;
}

std::optional<RSSSTACKCtx::HalfRow> RSSSTACKCtx::readHalfRow(const Elements& elements, int start, float angle) const
{
    const auto pair = RSS14_STACK_calculateGeometry(elements, start, ctx_.params.deformations);
    if (!pair)
        return std::nullopt;

    const int last = start + kRowElements - 1;
    const bool inMargins = isMargin(std::max(elements[start], elements[last]), meanModule(elements, start));
    return HalfRow{*pair, elements.isSpace(start), inMargins, angle, {elements.edge(start + 1), elements.edge(last)}};
}

std::optional<ONEDLineResult> RSSSTACKCtx::addHalfRow(HalfRow row, const Segment& line)
{
    const auto known = std::ranges::find_if(halfRows_, [&](const HalfRow& saved) {
        return saved.pair == row.pair && saved.opensWithSpace == row.opensWithSpace && saved.inMargins == row.inMargins;
    });
    if (known != halfRows_.end()) {
        known->extent = row.extent;
        // Pairs it as soon as it has been seen enough.
        if (known->seenEnough || !sightings_.see(static_cast<std::size_t>(known - halfRows_.begin()), line))
            return std::nullopt;
        known->seenEnough = true;
        return pairWithOthers(*known);
    }
    if (halfRows_.size() == kMaxHalfRows)
        return std::nullopt;

    row.seenEnough = sightings_.see(halfRows_.size(), line);
    return pairWithOthers(halfRows_.emplace_back(std::move(row)));
}

std::optional<ONEDLineResult> RSSSTACKCtx::pairWithOthers(const HalfRow& row) const
{
    if (!row.seenEnough)
        return std::nullopt;
    for (const HalfRow& other : halfRows_) {
        if (other.opensWithSpace == row.opensWithSpace || !other.seenEnough ||
            std::abs(other.rowAngle - row.rowAngle) > kMaxAngleBetweenRows || !lieTogether(row.extent, other.extent))
            continue;
        const bool isTop = row.inMargins != other.inMargins ? row.inMargins : row.opensWithSpace;
        if (auto read = isTop ? join(row, other) : join(other, row))
            return read;
    }
    return std::nullopt;
}

std::optional<ONEDLineResult> RSSSTACKCtx::join(const HalfRow& top, const HalfRow& bottom) const
{
    auto item = dcd14(top.pair, bottom.pair);
    if (!item || item->linked || (item->ambiguous && top.inMargins == bottom.inMargins))
        return std::nullopt;

    const auto [topOutline, bottomOutline] = outlinesOf(top.extent, bottom.extent, ctx_.area);
    const auto acrossBars = acrossBarsOf(topOutline, bottomOutline);
    const bool sideBySide = acrossBars && lieSideBySide(topOutline, bottomOutline, *acrossBars);
    if (acrossBars && !spanTheSymbol(top.extent, bottom.extent, *acrossBars, sideBySide))
        return std::nullopt;
    if (sideBySide) {
        const Quad outline = rowOutline(topOutline, bottomOutline);
        return ONEDLineResult{{.type = kTypeDataBar14,
                               .bytes = std::move(item->text),
                               .location = outline,
                               .modulesX = kDataBar14Modules,
                               .modulesY = 1,
                               .moduleSizeX = meanWidth(outline) / kDataBar14Modules,
                               .moduleSizeY = meanHeight(outline)},
                              {top.extent.start, bottom.extent.start}};
    }

    const Quad outline = stackedOutline(topOutline, bottomOutline);
    return ONEDLineResult{{.type = kTypeDataBarStacked,
                           .bytes = std::move(item->text),
                           .location = outline,
                           .modulesX = 2 * kRowModules,
                           .modulesY = 1,
                           .moduleSizeX = meanWidth(outline) / kRowModules,
                           .moduleSizeY = meanHeight(outline)},
                          top.extent};
}

} // namespace skaldo::rss
