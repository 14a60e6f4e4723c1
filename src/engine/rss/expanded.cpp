#include "engine/rss/expanded.h"

#include "engine/oned/outline.h"
#include "engine/rss/module_profile.h"

namespace skaldo::rss {
namespace {

constexpr int kMinElements = 20;
constexpr int kPairModules = 2 * kExpandedCharModules + kFinderModules;
constexpr int kUnitsPerModule = 10;
constexpr std::size_t kMaxSavedRows = 100;
/** On one line. It bounds the work on a texture that looks like finders all over. */
constexpr int kMaxRunsTried = 20;
constexpr std::size_t kMaxSightings = 1000;

constexpr FinderShape kFinderShape{{8.0f / 65, 12.0f / 65}, 2.0f / 3};
constexpr float kMinEvenness = 0.5f;
constexpr float kMinElementModules = 0.25f;
constexpr float kMaxLengthError = 1.05f;

/** Each pair has three: a character, a finder and a character. */
constexpr Block blockAt(int index)
{
    constexpr Block kFirstPair[] = {{2, kCharElements, 2, kExpandedCharModules},
                                    {10, kFinderElements, 19, kFinderModules},
                                    {15, kCharElements, 34, kExpandedCharModules}};
    Block block = kFirstPair[index % 3];
    block.firstElement += index / 3 * kPairElements;
    block.firstModule += index / 3 * kPairModules;
    return block;
}

bool isFinder(const Elements& elements, int at, bool wideEndFirst)
{
    return wideEndFirst ? kFinderShape.fits(elements, at) : kFinderShape.fits(elements, at + kFinderElements - 1, -1);
}

/** The finders of a row face each way in turn. */
int countFinders(const Elements& elements, int first, bool wideEndFirst)
{
    int count = 1;
    for (int at = first + kPairElements; count < kMaxExpandedPairs && at + kFinderElements <= elements.size() &&
                                         isFinder(elements, at, wideEndFirst == (count % 2 == 0));
         at += kPairElements)
        ++count;
    return count;
}

/** A guess at where a row lies. */
struct RowLayout {
    Elements elements;
    int start;
    /** Three for each pair, or one less when the last pair has no second character. */
    int blocks;
    /** Of the first finder. */
    bool wideEndFirst;
};

std::optional<ExpandedRow> RSS_EXP_calculateGeometry(const RowLayout& layout)
{
    const auto& [elements, start, blocks, wideEndFirst] = layout;
    const Block lastBlock = blockAt(blocks - 1);
    const int closingGuard = lastBlock.firstElement + lastBlock.elementCount;
    if (start < 0 || start + closingGuard >= elements.size())
        return std::nullopt;

    std::array<Knot, ModuleProfile::kMaxKnots> storage{};
    const auto knots = std::span(storage).first(blocks);
    for (int i = 0; i < blocks; ++i)
        knots[i] = blockAt(i).measure(elements, start);
    if (evenness(knots) < kMinEvenness)
        return std::nullopt;

    std::array<int, kGuardElements + kMaxExpandedPairs * kPairElements + 1> units{};
    const auto total = ModuleProfile(knots).normalize(elements, start, std::span(units).first(closingGuard + 1),
                                                      kUnitsPerModule, kMinElementModules);
    // Without the outer element of either guard.
    const int modules = lastBlock.firstModule + lastBlock.modules;
    if (!total || spread(*total + 2 * kUnitsPerModule, (modules + 2) * kUnitsPerModule) >= kMaxLengthError)
        return std::nullopt;
    units[closingGuard] = 0;

    ExpandedRow row{.extent = {elements.edge(start + 1), elements.edge(start + closingGuard + 1)}};
    row.moduleSize = row.extent.length() / static_cast<float>(modules);
    for (int block = 0; block < blocks; block += 3) {
        const int first = blockAt(block).firstElement;
        PairWidths widths{};
        std::copy_n(units.begin() + first, kPairElements, widths.begin());
        // The last pair may lack its second character.
        PairWidths measured{};
        for (int i = 0; i < std::min(kPairElements, closingGuard - first); ++i)
            measured[i] = elements[start + first + i];
        if (wideEndFirst != (block % 2 == 0)) {
            std::ranges::reverse(widths);
            std::ranges::reverse(measured);
        }
        row.pairs.push_back({decodeExpandedPair(widths, measured), elements.isSpace(start + first + kCharElements)});
    }
    return row;
}

} // namespace

int ExpandedRow::characterCount() const
{
    int count = 0;
    for (const ExpandedPair& pair : pairs)
        count += pair.characters.atWideEnd.has_value() + pair.characters.atNarrowEnd.has_value();
    return count;
}

RSSEXPCtx::RSSEXPCtx(const ONEDCtx& ctx) : area_(ctx.area), sightings_(ctx.params, kMaxSightings) {}

std::optional<ONEDLineResult> RSSEXPCtx::RSS_EXP_findCandidate(const ScanLine& line)
{
    const Elements& elements = line.elements;
    if (elements.size() < kMinElements)
        return std::nullopt;

    int runsTried = 0;
    for (int at = 0; at + kFinderElements <= elements.size() && runsTried < kMaxRunsTried; ++at) {
        const bool wideEndFirst = isFinder(elements, at, true);
        if (!wideEndFirst && !isFinder(elements, at, false))
            continue;
        ++runsTried;
        const int finders = countFinders(elements, at, wideEndFirst);
        auto read = readRun(line, at, finders, wideEndFirst);
        if (read || finders > 1)
            return read;
    }
    return std::nullopt;
}

std::optional<ONEDLineResult> RSSEXPCtx::readRun(const ScanLine& line, int firstFinder, int finders, bool wideEndFirst)
{
    const Elements& elements = line.elements;
    const int start = firstFinder - kFirstFinder;
    const int reversedStart = elements.size() - start - 2 * kGuardElements - finders * kPairElements;
    const bool reversedWideEndFirst = wideEndFirst == (finders % 2 == 0);
    const RowLayout layouts[] = {
        {elements, start, 3 * finders, wideEndFirst},
        {elements, start, 3 * finders - 1, wideEndFirst},
        {elements.reversed(), reversedStart, 3 * finders, reversedWideEndFirst},
        {elements.reversed(), reversedStart, 3 * finders - 1, reversedWideEndFirst},
    };

    // Each layout is tried on a copy of the votes. Only the best one is kept, so that a line votes once.
    ExpandedRow best;
    for (const RowLayout& layout : layouts) {
        auto row = RSS_EXP_calculateGeometry(layout);
        if (row)
            keepSeenEnough(*row, line.ends);
        if (!row || row->characterCount() == 0)
            continue;
        ExpandedSymbol trial = symbol_;
        trial.add(row->pairs);
        if (auto content = trial.dcd14Exp()) {
            symbol_ = {};
            savedRows_.clear();
            return makeRead(std::move(*content), *row);
        }
        if (row->characterCount() > best.characterCount())
            best = std::move(*row);
    }
    if (!best.pairs.empty()) {
        symbol_.add(best.pairs);
        save(best);
    }
    return std::nullopt;
}

/**
 * The check of a symbol comes after votes from every line, and where lines are cut in very many ways, so many pieces of
 * noise vote that now and then their characters pass it. A pair votes once a second line has read it.
 */
void RSSEXPCtx::keepSeenEnough(ExpandedRow& row, const Segment& line)
{
    std::erase_if(row.pairs, [&](const ExpandedPair& pair) { return !sightings_.see(pair, line); });
}

void RSSEXPCtx::save(const ExpandedRow& row)
{
    if (savedRows_.size() < kMaxSavedRows &&
        std::ranges::find(savedRows_, row.pairs, &ExpandedRow::pairs) == savedRows_.end())
        savedRows_.push_back(row);
}

std::optional<ONEDLineResult> RSSEXPCtx::RSS_EXP_scanSavedLines() const
{
    ExpandedSymbol symbol;
    for (ExpandedRow row : savedRows_) {
        for (ExpandedPair& pair : row.pairs)
            pair.lightFinder = !pair.lightFinder;
        symbol.add(row.pairs);
        if (auto content = symbol.dcd14Exp())
            return makeRead(std::move(*content), row);
    }
    return std::nullopt;
}

/** The outline is that of the row which completed the symbol. */
ONEDLineResult RSSEXPCtx::makeRead(ExpandedSymbol::Content content, const ExpandedRow& row) const
{
    Quad outline = flatOutline(row.extent);
    ONED_fixLocation(outline, area_);
    return {{.type = kTypeDataBarExpanded,
             .bytes = std::move(content.text),
             .location = outline,
             .modulesX = content.modules,
             .modulesY = 1,
             .moduleSizeX = row.moduleSize,
             .moduleSizeY = meanHeight(outline)},
            row.extent};
}

} // namespace skaldo::rss
