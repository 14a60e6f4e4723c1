#include "engine/dm/search.h"

#include "engine/dm/candidates.h"
#include "engine/dm/corners.h"
#include "engine/dm/direction.h"
#include "engine/dm/grid_fit.h"
#include "engine/dm/rectangle.h"
#include "engine/dm/sampler.h"
#include "engine/dm/search_params.h"
#include "engine/geometry/line.h"
#include "engine/geometry/quad.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <optional>
#include <set>
#include <vector>

namespace skaldo::dm {
namespace {

struct Seed {
    PointI point;
    DMDirectionEstimate direction;
    /** The one nearest the centre is searched from whatever its texture. */
    bool isFirst;
    /** How far its boxes may grow from it, each way, in pixels. */
    float reach;
};

/**
 * A seed need not find every symbol around it on its own: one near the middle of each symbol is enough. So the seeds
 * are split into square blocks of 2^k seeds on a side, for every k, each block holding four of the size below, and the
 * first seed searched in a block of seeds spaced S may reach as far as kReachPerSpacing * S * 2^k and a margin; any
 * other seed, as far as kReachPerSpacing * S and the margin. It is the first one searched, wherever it lies in the
 * block, and not one at a fixed place: a seed is searched only where its window shows a direction, and a window that
 * lies inside one large module shows none. A symbol whose upright bounds span W, with 2 * S * 2^k <= W < 4 * S * 2^k,
 * holds a whole block of 2^k seeds, and nine whole blocks of half that side, whose modules are too small for the whole
 * block to lie inside one; the first seed searched in each of them lies inside the symbol and reaches at least
 * 4 * S * 2^k > W, across the symbol from anywhere in it, or the block's seeds are all taken by what was found there
 * already. Not every seed finds what its box takes in, though: its window may show no grid, or its box may cross into
 * texture first; so ten seeds inside the symbol, or more, reach across it. Tilt and perspective only make the upright
 * bounds wider than the symbol, and the angled box stands no further out than the upright one would. A symbol narrower
 * than 2S is reached from every seed near it, and the reach of every seed is also wider than the outline at which a
 * box from the near start is abandoned; the margin covers the box's first distance, a thorough side's clear run and a
 * step. The reach of a seed is set before its boxes grow, so it is the same at every threshold and in both polarities,
 * and a box that runs out of it there runs out again where more pixels are dark. The boxes of a picture then cost about
 * kReachPerSpacing * S a seed times a sum that halves from block size to block size: the same a pixel in a picture of
 * any size. The first seed, and the seeds of the first row and column, reach as far as their swings allow; the first
 * seed, as it is the only one searched from whatever its texture.
 *
 * Texture, where boxes grow far, mostly holds no symbol, and there the bounded search is all that is done. Where it
 * reads a symbol after a box was cut short, a seed before the one that read might have read it, or another symbol, from
 * further out; then the search starts again with every seed reaching as far as its swings allow, and answers as if it
 * had never been bounded. Where a grid of a symbol's size fails to decode after a box was cut short, a box that
 * reached further might have outlined it better; then the search starts again with every reach kWiderReach times as
 * far, still bounded, so that a symbol that cannot be read on texture costs no more than a few bounded searches. The
 * seeds searched before that grid was found read nothing more at the narrower reach, and of them it searches again
 * only those whose boxes could now take in part of the grid: on a large picture of texture, which sooner or later
 * shows such a grid, the others are most of its seeds. A seed left out counts as a box cut short, so that what this
 * search reads is read again as if it had never been bounded.
 */
constexpr int kReachPerSpacing = 8;
constexpr float kReachMargin = 32; // pixels
constexpr float kWiderReach = 2;

/** What a search with every reach wider starts from. */
struct Widening {
    /** The outline of the grid that failed to decode. */
    Quad failed;
    /** The seeds before this one, in the order searched, read nothing more at the narrower reach. */
    std::size_t resumeAt = 0;
};

/** Which blocks of seeds have had a seed searched in them, and how far the next one searched may reach. */
class SeedBlocks {
public:
    /** The index of the last seed of the last row, in seeds from the first. */
    SeedBlocks(PointI last, int spacing) : spacing_(spacing)
    {
        for (int side = 2; side / 2 <= std::max(last.x, last.y); side *= 2) {
            const int columns = last.x / side + 1;
            levels_.push_back({side, columns, std::vector<bool>(static_cast<size_t>(columns * (last.y / side + 1)))});
        }
    }

    /** The reach of a seed about to be searched, at this index in seeds, which then has a seed searched in it. */
    float reachOf(PointI index)
    {
        int side = 1;
        for (Level& level : levels_) {
            auto&& searched = level.searched[index.y / level.side * level.columns + index.x / level.side];
            if (searched)
                break;
            searched = true;
            side = level.side;
        }
        // The largest block spans every seed.
        if (index.x == 0 || index.y == 0 || (!levels_.empty() && side == levels_.back().side))
            return std::numeric_limits<float>::infinity();
        return static_cast<float>(kReachPerSpacing * spacing_ * side) + kReachMargin;
    }

private:
    struct Level {
        int side;
        int columns;
        std::vector<bool> searched;
    };
    int spacing_;
    std::vector<Level> levels_;
};

/** The first cell of each window, nearest the centre first. */
std::vector<PointI> seedCells(const SobelCells& sobel, int windowCells, int step)
{
    const PointI last{sobel.cellsX() - windowCells, sobel.cellsY() - windowCells};
    std::vector<PointI> cells;
    for (int y = 0; y <= last.y; y += step) {
        for (int x = 0; x <= last.x; x += step)
            cells.push_back({x, y});
    }
    std::ranges::stable_sort(cells, {}, [&](PointI cell) {
        const PointI offset = cell * 2 - last;
        return offset.x * offset.x + offset.y * offset.y;
    });
    return cells;
}

bool isSearched(Polarity polarity, const EngineSettings& settings)
{
    return settings.DM_SCAN_COLOR_MODE !=
           (polarity == Polarity::DarkOnLight ? kColorModeLightOnDark : kColorModeDarkOnLight);
}

/**
 * The boxes that one seed grows at the thresholds of a sweep. A box that runs out of the image does so again at every
 * threshold that makes more pixels dark, and on fine texture it crosses the whole picture each time; only the first
 * of those is grown: dark on light the lowest, light on dark the highest. They are grown from fewer dark pixels to
 * more, so that a box from the usual start that has run out once is not grown again, or only through its first pass.
 */
class BoxSweep {
public:
    using Grow = std::function<BoxSearch(const BinaryView&, UsualStart usualStart, UsualTrail& trail)>;

    BoxSweep(const GrayView& image, ColumnRuns& columnRuns, const ThresholdSweep& sweep, Polarity polarity, Grow grow)
        : image_(image),
          columnRuns_(columnRuns),
          sweep_(sweep),
          polarity_(polarity),
          grow_(std::move(grow)),
          boxes_((sweep.highest() - sweep.lowest()) / sweep.step + 1),
          border_(polarity == Polarity::DarkOnLight ? static_cast<int>(boxes_.size()) : 0)
    {
        if (polarity_ == Polarity::DarkOnLight)
            return;
        for (int index = static_cast<int>(boxes_.size()) - 1; index >= 0 && border_ == 0; --index) {
            if (grown(index).escapes)
                border_ = index + 1;
        }
    }

    /** The box at a threshold of the sweep, asked for in rising order. */
    std::optional<Quad> at(int threshold)
    {
        const int index = indexOf(threshold);
        if (escapes(index))
            return std::nullopt;
        const BoxSearch& box = grown(index);
        if (box.escapes)
            border_ = index;
        return box.points;
    }

    /** Whether the box at a threshold already asked for escapes. */
    bool escapesAt(int threshold) const { return escapes(indexOf(threshold)); }

private:
    int indexOf(int threshold) const { return (threshold - sweep_.lowest()) / sweep_.step; }
    bool escapes(int index) const { return polarity_ == Polarity::DarkOnLight ? index >= border_ : index < border_; }

    const BoxSearch& grown(int index)
    {
        auto& box = boxes_[index];
        if (!box) {
            box = grow_(BinaryView(image_, sweep_.lowest() + index * sweep_.step, polarity_, &columnRuns_), usualStart_,
                        trail_);
            usualStart_ = std::max(usualStart_, box->usualStart);
        }
        return *box;
    }

    GrayView image_;
    ColumnRuns& columnRuns_;
    const ThresholdSweep& sweep_;
    Polarity polarity_;
    Grow grow_;
    std::vector<std::optional<BoxSearch>> boxes_;
    /** The boxes escape from this index on dark on light, and below it light on dark. */
    int border_;
    UsualStart usualStart_ = UsualStart::Unknown;
    UsualTrail trail_;
};

class Search {
public:
    /** Each seed reaches as far as its place among the blocks of seeds allows, times the scale. */
    Search(const GrayView& image, ColumnRuns& columnRuns, GridDecoder& decoder, Reporter& reporter, bool isSmall,
           bool thorough, PlainSearchRecord* record, float reachScale, std::optional<Widening> widening = std::nullopt)
        : isSmallPicture_(isSmall),
          thorough_(thorough),
          record_(record),
          image_(image),
          columnRuns_(columnRuns),
          decoder_(decoder),
          reporter_(reporter),
          settings_(reporter.settings()),
          params_(searchParams(settings_)),
          reachScale_(reachScale),
          widening_(widening)
    {
    }

    /** A scan for a single code decodes each candidate as soon as it has a size. */
    void DM_searchCandidates(SeedDirections& directions)
    {
        const SobelCells& sobel = directions.cells();
        const int windowCells = directions.windowCells();
        const std::vector<PointI> cells = searchedCells(sobel, windowCells);
        SeedBlocks blocks(
            {(sobel.cellsX() - windowCells) / params_.seedStep, (sobel.cellsY() - windowCells) / params_.seedStep},
            params_.seedStep * params_.cellSize);
        for (searchedSoFar_ = 0; searchedSoFar_ < cells.size(); ++searchedSoFar_) {
            const PointI cell = cells[searchedSoFar_];
            const bool isFirst = cell == cells.front();
            Seed seed{cell * params_.cellSize + PointI{kSeedWindowSize / 2, kSeedWindowSize / 2}, directions.at(cell),
                      isFirst, std::numeric_limits<float>::infinity()};
            if ((!seed.direction.found && !isFirst) || isTaken(toPointF(seed.point)))
                continue;
            if (cell.x % params_.seedStep == 0 && cell.y % params_.seedStep == 0) {
                const float reach = blocks.reachOf({cell.x / params_.seedStep, cell.y / params_.seedStep});
                if (!isFirst)
                    seed.reach = reach * reachScale_;
            }
            if (widening_ && searchedSoFar_ < widening_->resumeAt && !canReach(seed, widening_->failed)) {
                wasCutShort_ = true;
                continue;
            }
            searchFrom(seed);
            if (isDone())
                return;
        }
    }

    void decodeRemainingCandidates()
    {
        for (DMCandidate& candidate : candidates_.records()) {
            if (isDone())
                return;
            if (!candidate.suppressed && !candidate.sampled && (candidate.isSized() || params_.retriesLocated))
                decode(candidate);
        }
    }

    enum class Outcome {
        Answered,
        /** It failed to decode a grid of a symbol's size after a box was cut short, and answered nothing. */
        NeedsWiderReach,
        /** It would have read a symbol after a box was cut short, and answered nothing. */
        NeedsFullReach,
    };
    Outcome outcome() const { return outcome_; }
    /** Whether it fitted a grid of a symbol's size to an outline, which it may or may not have read. */
    bool hasSizedCandidate() { return std::ranges::any_of(candidates_.records(), &DMCandidate::isSized); }
    /** Where a search that needs a wider reach starts from. */
    const std::optional<Widening>& widening() const { return widening_; }

private:
    /**
     * The seeds of the level's step. A small picture has one in every cell after those, so that a symbol as small as
     * we read, whose quiet zone dark follows, holds one whatever the level: they cost little there, and reach as far
     * as their swings allow.
     */
    std::vector<PointI> searchedCells(const SobelCells& sobel, int windowCells) const
    {
        std::vector<PointI> cells = seedCells(sobel, windowCells, params_.seedStep);
        if (isSmallPicture_ && params_.seedStep > 1) {
            for (const PointI cell : seedCells(sobel, windowCells, 1)) {
                if (cell.x % params_.seedStep != 0 || cell.y % params_.seedStep != 0)
                    cells.push_back(cell);
            }
        }
        return cells;
    }

    bool isDone() const { return outcome_ != Outcome::Answered || reporter_.isComplete(); }

    /**
     * Whether a box of the seed could take in part of the outline, as a box around the symbol that the outline covers
     * badly must. A box stands no further from its seed than the seed's reach, each way along its sides, so within the
     * reach times the square root of 2; a seed window more allows for the corners that its dark points are moved to.
     */
    static bool canReach(const Seed& seed, const Quad& outline)
    {
        const TQPointF point = toPointF(seed.point);
        if (!std::isfinite(seed.reach) || TQ_PointInQuad(point, outline))
            return true;
        const float within = seed.reach * std::numbers::sqrt2_v<float> + static_cast<float>(kSeedWindowSize);
        for (std::size_t corner = 0; corner < outline.size(); ++corner) {
            if (TQB_getPointDistanceFromLine(point, outline[corner], outline[(corner + 1) % outline.size()]) <= within)
                return true;
        }
        return false;
    }

    bool isTaken(TQPointF point) const
    {
        return (!params_.reseedsCandidates && candidates_.hasSizedAround(point)) || reporter_.isInsideResult(point);
    }

    void searchFrom(const Seed& seed)
    {
        // Only the box of the first seed may be turned against a symbol by any angle.
        SeedReach reach(image_, seed.point, seed.isFirst ? SeedReach::kAnyAngle : SeedReach::kAlongModules, seed.reach);
        // Once a box was cut short, walking a line to find out again only costs.
        if (wasCutShort_)
            reach.markCutShort();
        searchFrom(seed, reach);
        if (reach.hasPutOff() && !wasCutShort_) {
            reach.forgetLines();
            putOff_.push_back(std::move(reach));
        }
    }

    /** Whether a box was cut short, where that was put off. */
    void settleCutShort()
    {
        for (SeedReach& reach : putOff_) {
            if (wasCutShort_)
                break;
            wasCutShort_ = reach.settle();
        }
        putOff_.clear();
    }

    void searchFrom(const Seed& seed, SeedReach& reach)
    {
        const ThresholdSweep& sweep = params_.detection;
        for (const Polarity polarity : {Polarity::DarkOnLight, Polarity::LightOnDark}) {
            if (!isSearched(polarity, settings_))
                continue;
            BoxSweep boxes(image_, columnRuns_, sweep, polarity,
                           [&](const BinaryView& view, UsualStart usualStart, UsualTrail& trail) {
                               const BoxSearch box = findRectangle(view, seed, reach, usualStart, trail, thorough_);
                               wasCutShort_ |= reach.wasCutShort();
                               return box;
                           });
            // A box of the thorough search crosses gaps inside a symbol, and so also a quiet zone narrower than its
            // clear run, into the print beyond: where it runs out, the box of the plain search may not. An angled box
            // is the same in both.
            const bool hasPlainBoxes = isSmallPicture_ && thorough_ && !(isAngled(seed) && !seed.isFirst);
            std::unique_ptr<BoxSweep> plainBoxes;
            for (int threshold = sweep.lowest(); threshold <= sweep.highest(); threshold += sweep.step) {
                const BinaryView view(image_, threshold, polarity);
                auto points = boxes.at(threshold);
                if (!points && hasPlainBoxes && boxes.escapesAt(threshold)) {
                    if (!plainBoxes) {
                        plainBoxes = std::make_unique<BoxSweep>(
                            image_, columnRuns_, sweep, polarity,
                            [&](const BinaryView& plain, UsualStart usualStart, UsualTrail& trail) {
                                const BoxSearch box = findRectangle(plain, seed, reach, usualStart, trail, false);
                                wasCutShort_ |= reach.wasCutShort();
                                return box;
                            });
                    }
                    points = plainBoxes->at(threshold);
                }
                if (points) {
                    if (const Examination examination = examinationOf(view, *points); isNew(examination))
                        examine(view, *points, examination);
                }
                if (isDone())
                    return;
            }
        }
    }

    static bool isAngled(const Seed& seed) { return seed.direction.found && seed.direction.mainDirection != 0; }

    BoxSearch turnedBox(const BinaryView& view, const Seed& seed, float radians, SeedReach& reach) const
    {
        if (record_ && thorough_) {
            if (const auto* grown = record_->findBox(seed.point, view.threshold(), view.polarity(), seed.reach)) {
                reach.askAgain(grown->asked);
                return grown->box;
            }
        }
        if (!record_ || thorough_)
            return detectRectangleAngled(view, seed.point, params_.rectangleStep, radians, reach);
        PlainSearchRecord::Grown grown;
        reach.record(&grown.asked);
        grown.box = detectRectangleAngled(view, seed.point, params_.rectangleStep, radians, reach);
        reach.record(nullptr);
        grown.asked.cutShort = reach.wasCutShort();
        record_->keepBox(seed.point, view.threshold(), view.polarity(), seed.reach, grown);
        return grown.box;
    }

    BoxSearch findRectangle(const BinaryView& view, const Seed& seed, SeedReach& reach, UsualStart usualStart,
                            UsualTrail& trail, bool thorough) const
    {
        const auto upright = [&] {
            return detectRectangleVFromPoint(view, seed.point, params_.rectangleStep, thorough, reach, usualStart,
                                             params_.seedStep * params_.cellSize, isSmallPicture_, &trail);
        };
        if (isAngled(seed)) {
            const float radians = toRadians(static_cast<float>(seed.direction.mainDirection));
            const BoxSearch angled = turnedBox(view, seed, radians, reach);
            if (angled.points || !seed.isFirst)
                return angled;
            const BoxSearch fallback = upright();
            return {fallback.points, angled.escapes && fallback.escapes, fallback.usualStart};
        }
        return upright();
    }

    static Examination examinationOf(const BinaryView& view, const Quad& points)
    {
        Examination examination{view.threshold(), view.polarity()};
        std::ranges::transform(points, examination.pixels.begin(),
                               [&](TQPointF point) { return toInt(point.y) * view.width() + toInt(point.x); });
        return examination;
    }

    /** All the seeds in one patch of texture lead to the same points, which are worth examining only once. */
    bool isNew(const Examination& examination) { return examined_.insert(examination).second; }

    void examine(const BinaryView& view, const Quad& points, const Examination& examination)
    {
        if (record_ && thorough_) {
            if (const PlainSearchRecord::Look* look = record_->findLook(examination)) {
                if (look->outline && !candidates_.hasUnsized(look->outline->corners, view))
                    store(view, *look->outline, look->fit ? *look->fit : fitOf(view, *look->outline));
                return;
            }
        }
        if (!record_ || thorough_) {
            const auto outline = correctCorners(view, points, thorough_);
            if (outline && !candidates_.hasUnsized(outline->corners, view))
                store(view, *outline, fitOf(view, *outline));
            return;
        }
        // What a thorough search makes of the same points, where it takes dotted finders.
        CornersBothWays corners = correctCornersBothWays(view, points);
        PlainSearchRecord::Look look{std::move(corners.solidOrDotted)};
        if (corners.solid && !candidates_.hasUnsized(corners.solid->corners, view)) {
            GridFit fit = fitOf(view, *corners.solid);
            if (look.outline && isSame(*look.outline, *corners.solid) && !fit.isSized())
                look.fit = fit;
            store(view, *corners.solid, std::move(fit));
        }
        record_->keepLook(examination, std::move(look));
    }

    static bool isSame(const OrientedOutline& a, const OrientedOutline& b)
    {
        return a.corners == b.corners && a.moduleSize == b.moduleSize && a.dotted == b.dotted;
    }

    GridFit fitOf(const BinaryView& view, const OrientedOutline& outline) const
    {
        return fitGrid(view, outline, FitPurpose::Search, params_);
    }

    void store(const BinaryView& view, const OrientedOutline& outline, const GridFit& fit)
    {
        DMCandidate* stored = candidates_.store({.outline = {fit.outer, outline.moduleSize, outline.dotted},
                                                 .inner = fit.inner,
                                                 .threshold = view.threshold(),
                                                 .polarity = view.polarity(),
                                                 .columns = fit.columns(),
                                                 .rows = fit.rows()});
        if (stored && stored->isSized() && !settings_.g_enableMulti)
            decode(*stored);
    }

    void decode(DMCandidate& candidate)
    {
        candidate.sampled = true;
        const auto symbol = DM_sampleAndDecode(image_, candidate, params_, decoder_);
        if (symbol || candidate.isSized())
            settleCutShort();
        if (wasCutShort_ && symbol) {
            outcome_ = Outcome::NeedsFullReach;
            return;
        }
        if (wasCutShort_ && candidate.isSized() && reachScale_ < kWiderReach) {
            outcome_ = Outcome::NeedsWiderReach;
            widening_ = Widening{candidate.outline.corners, searchedSoFar_};
            return;
        }
        if (symbol) {
            candidates_.suppressAround(candidate);
            reporter_.DM_addResult(*symbol, candidate.outline.corners);
        }
    }

    /**
     * The image is a small picture itself. Only there, where the thorough box runs out, the plain one is grown too:
     * on texture both run out, which costs too much in larger pictures, and the plain search does not look at the
     * images reduced or filtered from a picture.
     */
    bool isSmallPicture_;
    /** It grows thorough boxes and takes dotted finders. */
    bool thorough_;
    /** A plain search keeps there what a thorough one takes from there. */
    PlainSearchRecord* record_;
    GrayView image_;
    /** Shared by the boxes of every seed, threshold and polarity. */
    ColumnRuns& columnRuns_;
    GridDecoder& decoder_;
    Reporter& reporter_;
    const EngineSettings& settings_;
    const DMSearchParams& params_;
    /** Each seed's reach times this: infinite where the seeds reach as far as their swings allow. */
    float reachScale_;
    /** What this search starts from, or what the next one does, once it needs a wider reach. */
    std::optional<Widening> widening_;
    /** The seeds gone through, in the order searched. */
    std::size_t searchedSoFar_ = 0;
    CandidateTable candidates_;
    std::set<Examination> examined_;
    bool wasCutShort_ = false;
    /** The reach of seeds whose boxes the most pixels may have cut short, not yet found out. */
    std::vector<SeedReach> putOff_;
    Outcome outcome_ = Outcome::Answered;
};

} // namespace

std::uint64_t PlainSearchRecord::keyOf(PointI seed, int threshold, Polarity polarity)
{
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed.y)) << 40) ^
           (static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed.x)) << 16) ^
           (static_cast<std::uint64_t>(static_cast<std::uint32_t>(threshold)) << 1) ^
           static_cast<std::uint64_t>(polarity == Polarity::LightOnDark);
}

const PlainSearchRecord::Grown* PlainSearchRecord::findBox(PointI seed, int threshold, Polarity polarity,
                                                           float reach) const
{
    const auto found = boxes_.find(keyOf(seed, threshold, polarity));
    return found != boxes_.end() && found->second.reach == reach ? &found->second.grown : nullptr;
}

void PlainSearchRecord::keepBox(PointI seed, int threshold, Polarity polarity, float reach, Grown grown)
{
    if (boxes_.size() < kMostKept)
        boxes_.insert_or_assign(keyOf(seed, threshold, polarity), Kept{reach, std::move(grown)});
}

const PlainSearchRecord::Look* PlainSearchRecord::findLook(const Examination& examination) const
{
    const auto found = looks_.find(examination);
    return found != looks_.end() ? &found->second : nullptr;
}

void PlainSearchRecord::keepLook(const Examination& examination, Look look)
{
    if (looks_.size() < kMostKept)
        looks_.insert_or_assign(examination, std::move(look));
}

bool detectDMSobel(const GrayView& image, SeedDirections& directions, GridDecoder& decoder, Reporter& reporter,
                   bool isSmall, bool thorough, PlainSearchRecord* record)
{
    ColumnRuns columnRuns(image);
    float reachScale = 1;
    std::optional<Widening> widening;
    bool hasSizedCandidate = false;
    for (;;) {
        Search search(image, columnRuns, decoder, reporter, isSmall, thorough, record, reachScale, widening);
        search.DM_searchCandidates(directions);
        search.decodeRemainingCandidates();
        hasSizedCandidate |= search.hasSizedCandidate();
        switch (search.outcome()) {
        case Search::Outcome::Answered: return hasSizedCandidate;
        case Search::Outcome::NeedsWiderReach:
            reachScale = kWiderReach;
            widening = search.widening();
            break;
        case Search::Outcome::NeedsFullReach:
            reachScale = std::numeric_limits<float>::infinity();
            widening.reset();
            break;
        }
    }
}

} // namespace skaldo::dm
