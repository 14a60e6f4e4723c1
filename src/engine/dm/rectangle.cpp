#include "engine/dm/rectangle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace skaldo::dm {
namespace {

constexpr int kSeedBoxRadius = 10; // pixels
/**
 * Where the usual box ran out, it may have started beyond the edge of a symbol near its seed, in print that follows a
 * narrow quiet zone; a box that starts this close around the seed starts inside that zone or the symbol.
 */
constexpr int kNearSeedBoxRadius = 2; // pixels
/**
 * In a small picture the near box steps no wider than the narrowest quiet zone, one module of 2 pixels, so that it
 * lands in that zone whatever the phase of its lines: a coarser step passes over it into the print beyond. In larger
 * pictures it keeps the usual step, which costs less on texture, where no side stops.
 */
constexpr int kNearSeedBoxStep = 2;   // pixels
constexpr int kThoroughClearRun = 10; // lines
constexpr float kImageMargin = 3;     // pixels
/** The shortest edge that the corner correction takes. */
constexpr int kMinOutline = 20; // pixels

/** ReachedWall: it met dark as far as it may go, and stands there. */
enum class Push { Clear, MetDark, LeftImage, OutOfReach, ReachedWall };

/**
 * RanOut: a side ran out of the image or of its reach in a later pass than the first. Abandoned: a box from the near
 * start took in the whole of the usual start, or outgrew what it is for.
 */
enum class Growth { Closed, MetNoDark, Escaped, RanOut, Abandoned };

bool ranOut(Push push)
{
    return push == Push::LeftImage || push == Push::OutOfReach;
}

bool isWellInside(const BinaryView& image, TQPointF p)
{
    return p.x > kImageMargin && p.x < static_cast<float>(image.width()) - kImageMargin && p.y > kImageMargin &&
           p.y < static_cast<float>(image.height()) - kImageMargin;
}

/** Walks along a line in 16.16 fixed point, from pixel to nearest pixel. */
class PixelWalk {
public:
    /** A step as the walk takes it, worked out once for walks along lines of the same span. */
    class Step {
    public:
        Step() = default;
        explicit Step(TQPointF step) : fixed_(toFixed(step)) {}

    private:
        friend class PixelWalk;
        PointI fixed_;
    };

    PixelWalk(TQPointF start, TQPointF step) : PixelWalk(start, Step(step)) {}
    PixelWalk(TQPointF start, Step step) : position_(toFixed(start + TQPointF{0.5f, 0.5f})), step_(step.fixed_) {}

    PointI next()
    {
        const PointI pixel{position_.x >> kFractionBits, position_.y >> kFractionBits};
        position_ = position_ + step_;
        return pixel;
    }

    /**
     * The pixel that `next` returns after this many more calls, without moving. Each coordinate moves one way only, so
     * the pixels on the way lie between this one and the one that `next` returns now.
     */
    PointI after(int steps) const
    {
        const PointI position = position_ + step_ * steps;
        return {position.x >> kFractionBits, position.y >> kFractionBits};
    }

private:
    static constexpr int kFractionBits = 16;

    // Not toPointI, whose range ends before the coordinates of the largest images do.
    static PointI toFixed(TQPointF p)
    {
        return {static_cast<int>(p.x * (1 << kFractionBits)), static_cast<int>(p.y * (1 << kFractionBits))};
    }

    PointI position_;
    PointI step_;
};

/** The first dark pixel on the way from a to b. Beyond the picture's edge lies light. */
std::optional<TQPointF> getBlackPointOnSegmentOptimized(const BinaryView& image, TQPointF a, TQPointF b)
{
    const int steps = distanceL2(a, b);
    if (steps < 1)
        return std::nullopt;

    PixelWalk walk(a, (b - a) / static_cast<float>(steps));
    const auto isInside = [&](PointI pixel) { return image.gray().contains(pixel.x, pixel.y); };
    // Most cuts lie wholly inside the image, and then each pixel on the way does.
    const bool isAllInside = isInside(walk.after(0)) && isInside(walk.after(steps));
    const BinaryView::PixelTest isDark = image.pixelTest();
    for (int i = 0; i <= steps; ++i) {
        if (const PointI pixel = walk.next(); (isAllInside || isInside(pixel)) && isDark(pixel))
            return toPointF(pixel);
    }
    return std::nullopt;
}

/**
 * Whether the line from a to b holds dark, where both ends lie well inside the image. A single dark pixel counts as
 * noise, except along a row. A side moves its line without turning it, so the walk's steps along it are worked out
 * again only where its span changes.
 */
class AngledLineTest {
public:
    explicit AngledLineTest(const BinaryView& image) : isDark_(image.pixelTest()) {}

    bool operator()(TQPointF a, TQPointF b)
    {
        if (const TQPointF span = b - a; span.x != span_.x || span.y != span_.y)
            walkAlong(span);
        if (steps_ < 1)
            return false;

        int missing = missing_;
        PixelWalk walk(a, step_);
        for (int i = 0; i <= steps_; ++i) {
            if (isDark_(walk.next()) && --missing == 0)
                return true;
        }
        return false;
    }

    /**
     * Works out, for `prefetch`, where the first pixels of a line of the span of the last test lie against its first.
     * Along a turned line each pixel lies in a row of its own, and a side that steps outward across a large picture
     * meets rows at nearly every step that no cache holds; most tests end within these pixels.
     */
    void prepareToPrefetch()
    {
        PixelWalk fromFirst({}, step_);
        for (std::ptrdiff_t& pixel : prefetched_)
            pixel = isDark_.offsetOf(fromFirst.next());
    }

    /** Asks the processor for the first pixels of the line that starts at this pixel, which is tested some steps on. */
    void prefetch(PointI first) const
    {
        const std::ptrdiff_t start = isDark_.offsetOf(first);
        for (const std::ptrdiff_t pixel : prefetched_)
            isDark_.prefetchAt(start + pixel);
    }

private:
    void walkAlong(TQPointF span)
    {
        span_ = span;
        steps_ = toInt(std::max(std::abs(span.x), std::abs(span.y)));
        missing_ = span.y == 0 ? 1 : 2;
        if (steps_ >= 1)
            step_ = PixelWalk::Step(span / static_cast<float>(steps_));
    }

    BinaryView::PixelTest isDark_;
    /** No span equals it. */
    TQPointF span_{std::numeric_limits<float>::quiet_NaN(), 0};
    int steps_ = 0;
    int missing_ = 0;
    PixelWalk::Step step_;
    /** Where the pixels asked for lie from the first, in bytes; not set till then, since most tests ask for none. */
    std::array<std::ptrdiff_t, 4> prefetched_;
};

/**
 * The first cut off an upright box's corner that can meet dark: none before it can. A cut `depth` deep walks the
 * pixels that lie depth steps from the corner, along the base and along the side together, so no cut less deep than
 * the nearest dark pixel in that count meets dark; it starts one short of it. The rows find that pixel many pixels at a
 * time where they are light, as in a light corner of a large box, where the cuts would walk every pixel on the way.
 */
int firstCutThatCanMeetDark(const BinaryView& image, PointI corner, int alongBase, int alongSide, int limit)
{
    int nearest = limit;
    for (int side = 0; side < nearest; ++side) {
        const int y = corner.y + alongSide * side;
        if (y < 0 || y >= image.height())
            continue;
        const int furthest = nearest - side - 1;
        const int left = std::max(0, std::min(corner.x, corner.x + alongBase * furthest));
        const int right = std::min(image.width() - 1, std::max(corner.x, corner.x + alongBase * furthest));
        if (left > right || !image.rowHasDarkPixel(y, left, right))
            continue;
        for (int base = 0; base <= furthest; ++base) {
            const int x = corner.x + alongBase * base;
            if (x >= 0 && x < image.width() && image.isDarkPixel({x, y})) {
                nearest = side + base;
                break;
            }
        }
    }
    return std::max(1, nearest - 1);
}

/**
 * The first dark pixel of the cut `depth` deep off an upright box's corner, from the side to the base: the pixels that
 * lie that many steps from the corner along the base and the side together, and no others. A walk along the cut's
 * line in steps shorter than a pixel rounds some of its points onto pixels a step deeper, which may meet the edge of a
 * symbol a row or a column in from its corner first.
 */
std::optional<TQPointF> firstDarkPixelOnCut(const BinaryView& image, PointI corner, PointI alongBase, PointI alongSide,
                                            int depth)
{
    for (int base = 0; base <= depth; ++base) {
        const PointI pixel = corner + alongBase * base + alongSide * (depth - base);
        if (image.gray().contains(pixel.x, pixel.y) && image.isDarkPixel(pixel))
            return toPointF(pixel);
    }
    return std::nullopt;
}

/** Cuts each corner off a box, ever deeper up to the limit, until the cut meets a dark pixel. */
std::optional<Quad> findExtremePoints(const BinaryView& image, const Quad& box, float maxDepth)
{
    Quad points;
    for (std::size_t i = 0; i < box.size(); ++i) {
        // Every cut starts on the side that is the left or the right one of an upright box.
        const TQPointF alongSide = normalized(box[3 - i] - box[i]);
        const TQPointF alongBase = normalized(box[i ^ 1] - box[i]);

        // The corners of an upright box lie on pixels, so that the first cut that can meet dark is found row by row.
        int first = 1;
        const bool isUpright = alongSide.x == 0 && alongBase.y == 0 && box[i].x == std::floor(box[i].x) &&
                               box[i].y == std::floor(box[i].y);
        if (isUpright && maxDepth > 1) {
            const int limit = static_cast<int>(std::ceil(std::min(maxDepth, kMaxLength))) + 1;
            first = firstCutThatCanMeetDark(image, {static_cast<int>(box[i].x), static_cast<int>(box[i].y)},
                                            alongBase.x > 0 ? 1 : -1, alongSide.y > 0 ? 1 : -1, limit);
        }
        std::optional<TQPointF> hit;
        for (int cut = first; !hit; ++cut) {
            const auto depth = static_cast<float>(cut);
            if (depth >= maxDepth)
                return std::nullopt;
            hit = isUpright
                      ? firstDarkPixelOnCut(image, toPointI(box[i]), toPointI(alongBase), toPointI(alongSide), cut)
                      : getBlackPointOnSegmentOptimized(image, box[i] + alongSide * depth, box[i] + alongBase * depth);
        }
        points[i] = *hit;
    }
    return points;
}

struct Dimensions {
    explicit Dimensions(const Quad& q)
        : sides{distanceF(q[0], q[1]), distanceF(q[1], q[2]), distanceF(q[2], q[3]), distanceF(q[3], q[0])},
          diagonals{distanceF(q[0], q[2]), distanceF(q[1], q[3])}
    {
    }

    float shortest() const { return std::min(std::ranges::min(sides), std::ranges::min(diagonals)); }

    std::array<float, 4> sides;
    std::array<float, 2> diagonals;
};

bool areWithinFactor(float a, float b, float factor)
{
    return a <= factor * b && b <= factor * a;
}

bool isPlausibleUpright(const Quad& quad)
{
    constexpr float kMinLength = 5;
    constexpr float kMaxOppositeRatio = 2;

    const Dimensions size(quad);
    return size.shortest() >= kMinLength && areWithinFactor(size.sides[0], size.sides[2], kMaxOppositeRatio) &&
           areWithinFactor(size.sides[1], size.sides[3], kMaxOppositeRatio) &&
           areWithinFactor(size.diagonals[0], size.diagonals[1], kMaxOppositeRatio);
}

bool isPlausibleAngled(const Quad& quad)
{
    constexpr float kMinLength = 20;
    constexpr float kMaxNeighborRatio = 10;
    constexpr float kMaxSkew = 180; // degrees

    const Dimensions size(quad);
    for (std::size_t i = 0; i < quad.size(); ++i) {
        if (!areWithinFactor(size.sides[i], size.sides[(i + 1) % quad.size()], kMaxNeighborRatio))
            return false;
    }
    return size.shortest() >= kMinLength && areWithinFactor(size.diagonals[0], size.diagonals[1], kMaxNeighborRatio) &&
           TQ_calculateSkew(quad) <= kMaxSkew;
}

/** The four ways that a box's sides move outward, in the order of its sides. */
using BoxSides = std::array<TQPointF, 4>;

/**
 * A box's reach from its seed. On texture a box runs out in its first pass, of the image or of the most pixels, and had
 * the swings of its lines stopped it sooner, it would have run out the same. So a box grows first with its swings put
 * off, as if they allowed every side, remembering how far each side went; the swings are walked that far only where
 * the box ended some other way, and it grows again step by step where they would have stopped it. Whether the most
 * pixels cut it short is put off until it matters. A side that goes twice as far as any line is sure to allow, and
 * could go on at least as far again, has its line walked on the way, and so does each side at twice that distance
 * again: a line, once walked, serves every box of its seed, at every threshold and in both polarities, where each box
 * grows on its own. So a box on texture grows at most twice as far as its swings allow, and in a picture too small
 * for that, never needs them.
 */
class BoxReach {
public:
    BoxReach(SeedReach& reach, const BoxSides& outward, bool putsOffSwings)
        : reach_(reach), outward_(outward), putsOffSwings_(putsOffSwings)
    {
        const auto sure = static_cast<float>(putsOffSwings ? kFirstCheckpoint * reach.maxSwings() : reach.maxSwings());
        freeUpTo_.fill(std::min(sure, reach.maxDistance()));
    }

    /** Whether the side of this index may stand this many pixels from the seed. */
    bool allows(std::size_t side, float distance)
    {
        if (distance <= freeUpTo_[side]) {
            reached(side, distance);
            return true;
        }
        return allowsBeyondFree(side, distance);
    }

    /**
     * An upright box's side on its way out, a line at a time, which asks the reach only beyond the lines that it allows
     * without asking.
     */
    class Going {
    public:
        Going(BoxReach& reach, std::size_t side, int seedLine, int outward)
            : reach_(reach),
              side_(side),
              seedLine_(seedLine),
              outward_(outward),
              freeBound_(boundOf(reach.freeUpTo_[side]))
        {
        }

        bool isBeyondFree(int line) const { return outward_ * line > freeBound_; }
        /** The furthest line allowed without asking. */
        int lastFree() const { return outward_ * freeBound_; }
        bool allows(int line)
        {
            if (!reach_.allowsBeyondFree(side_, static_cast<float>(outward_ * (line - seedLine_))))
                return false;
            freeBound_ = boundOf(reach_.freeUpTo_[side_]);
            return true;
        }
        /** The side was allowed this line, and goes no further out in this push. */
        void stopsAt(int line) { reach_.reached(side_, static_cast<float>(outward_ * (line - seedLine_))); }

    private:
        /** The last line allowed without asking, times the way out: beyond every line where the reach is unbounded. */
        int boundOf(float freeUpTo) const
        {
            constexpr auto kBeyondAnyLine = static_cast<float>(std::numeric_limits<int>::max() / 2);
            return outward_ * seedLine_ + static_cast<int>(std::floor(std::min(freeUpTo, kBeyondAnyLine)));
        }

        BoxReach& reach_;
        std::size_t side_;
        int seedLine_;
        int outward_;
        int freeBound_;
    };

    /** The box's first pass is over: a box that runs out later runs out later wherever the swings stop it then. */
    void endFirstPass()
    {
        if (!firstPassEnded_)
            firstPass_ = furthest_;
        firstPassEnded_ = true;
    }

    /**
     * Whether the box is the one that its seed's reach gives, asked of each side step by step. Where the box ran out,
     * it would have run out too, only perhaps sooner: in the same pass, or a later one than the first.
     */
    bool agrees(bool ranOut)
    {
        if (!putsOffSwings_)
            return true;
        if (ranOut && firstPassEnded_ && !allowsEach(firstPass_))
            return false;
        if (!ranOut && !allowsEach(furthest_))
            return false;
        // Where the most pixels stopped it, the swings decide whether they cut it short.
        if (stop_ && !reach_.wasCutShort())
            reach_.putOffCutShort(asks());
        return true;
    }

private:
    /** In multiples of the swings that any line allows. */
    static constexpr int kFirstCheckpoint = 2;
    /** How many times as far a side must be able to go for its line to be walked at a checkpoint. */
    static constexpr float kWorthWalking = 2;

    void reached(std::size_t side, float distance) { furthest_[side] = std::max(furthest_[side], distance); }

    /** Whether the swings allow each side as far as these distances. */
    bool allowsEach(const std::array<float, 4>& distances)
    {
        for (std::size_t side = 0; side < outward_.size(); ++side) {
            if (!reach_.swingsAllow(outward_[side], distances[side]))
                return false;
        }
        return true;
    }

    bool allowsBeyondFree(std::size_t side, float distance)
    {
        if (!putsOffSwings_)
            return reach_.allows(outward_[side], distance);
        if (distance > reach_.maxDistance()) {
            stop_ = {outward_[side], distance};
            return false;
        }
        reached(side, distance);
        // Where the side cannot go on at least as far again, the walk costs more than the growth it could spare.
        if (std::min(reach_.maxDistance(), reach_.toEdge(outward_[side])) <= kWorthWalking * distance) {
            freeUpTo_[side] = reach_.maxDistance();
            return true;
        }
        if (!reach_.swingsAllow(outward_[side], distance)) {
            swingsStopped_ = true;
            return false;
        }
        freeUpTo_[side] = std::min(2 * distance, reach_.maxDistance());
        return true;
    }

    /** How far each side went, and the one that the most pixels stopped as far as that asked. */
    std::array<SeedReach::Ask, 4> asks() const
    {
        std::array<SeedReach::Ask, 4> asked;
        for (std::size_t side = 0; side < outward_.size(); ++side) {
            const bool stopped = stop_ && stop_->direction == outward_[side];
            asked[side] = {outward_[side], stopped ? stop_->distance : furthest_[side]};
        }
        return asked;
    }

    SeedReach& reach_;
    const BoxSides& outward_;
    bool putsOffSwings_;
    std::array<float, 4> furthest_{};
    std::array<float, 4> firstPass_{};
    bool firstPassEnded_ = false;
    /** Nearer than this, a side is allowed without asking: beyond it, the swings are walked. */
    std::array<float, 4> freeUpTo_;
    /** Where the most pixels stopped a side. */
    std::optional<SeedReach::Ask> stop_;
    bool swingsStopped_ = false;
};

/** Grows a box with its swings put off, and again step by step where they would have changed it. */
template <typename Grow>
auto withSwingsPutOff(SeedReach& reach, const BoxSides& outward, Grow grow)
{
    BoxReach putOff(reach, outward, true);
    auto grown = grow(putOff);
    if (putOff.agrees(grown.ranOut()))
        return grown;
    BoxReach stepwise(reach, outward, false);
    return grow(stepwise);
}

class UprightBox {
public:
    enum Side { Right, Bottom, Left, Top };

    /** A side stops at the first of `clearRun` clear lines in a row. */
    UprightBox(const BinaryView& image, PointI seed, int radius, int step, int clearRun, BoxReach& reach)
        : image_(image),
          seed_(seed),
          reach_(reach),
          step_(step),
          clearRun_(clearRun),
          lines_{seed.x + radius, seed.y + radius, seed.x - radius, seed.y - radius}
    {
    }

    /**
     * Each push goes on from where the box before went in that push, and leaves where its own last met dark: see
     * UsualTrail.
     */
    void follows(const std::vector<int>& earlier, std::vector<int>& trail)
    {
        earlier_ = &earlier;
        trail_ = &trail;
    }

    /** Pushes the sides out, pass after pass, until a pass meets no dark, or once where the box is sure to run out. */
    Growth grow(bool runsOut = false) { return trail_ ? grow<true>(runsOut) : grow<false>(runsOut); }

    template <bool kFollows>
    Growth grow(bool runsOut)
    {
        for (int pass = 0;; ++pass) {
            bool metDark = false;
            for (const auto side : kSides) {
                const Push push = this->push<false, kFollows>(side);
                if (ranOut(push))
                    return pass == 0 ? Growth::Escaped : Growth::RanOut;
                metDark |= push == Push::MetDark;
            }
            reach_.endFirstPass();
            if (!metDark)
                return pass == 0 ? Growth::MetNoDark : Growth::Closed;
            if (runsOut)
                return Growth::RanOut;
        }
    }

    /**
     * Grows from close around the seed as if the print beyond a symbol's quiet zone began at this distance: each side
     * stops there, unless it stops sooner, and where it meets dark there it is free to grow on, a step a pass, so that
     * the sides still nearer the seed see their lines as long as the box has grown. Once no side is nearer, the box
     * has taken in all of the usual start; stepping as the usual box did, it would run out as that one did.
     */
    Growth growFromNear(int radius, int maxOutline, bool stepsAsUsual)
    {
        std::array<bool, 4> isFree{};
        for (int pass = 0;; ++pass) {
            bool metDark = false;
            for (std::size_t index = 0; index < kSides.size(); ++index) {
                const Side side = kSides[index];
                walls_[index] = isFree[index] ? distanceFromSeed(side) + step_ : radius;
                const Push push = this->push<true>(side);
                if (ranOut(push))
                    return pass == 0 ? Growth::Escaped : Growth::RanOut;
                if (push == Push::ReachedWall && !isFree[index]) {
                    isFree[index] = true;
                    if (stepsAsUsual && std::ranges::all_of(isFree, std::identity()))
                        return Growth::Abandoned;
                }
                metDark |= push == Push::MetDark || push == Push::ReachedWall;
            }
            reach_.endFirstPass();
            if (!metDark && pass == 0)
                return Growth::MetNoDark;
            if (!metDark && !widenAcross(isFree))
                return Growth::Closed;
            if (!isNarrowerThan(maxOutline))
                return Growth::Abandoned;
        }
    }

    /**
     * A box that closes narrower than a symbol's outline may lie in a light patch among modules of a pixel or two: the
     * sides across the narrow way step on, free to grow from there, while the image holds them.
     */
    bool widenAcross(std::array<bool, 4>& isFree)
    {
        bool widened = false;
        for (const auto& [first, second] : {std::pair{Left, Right}, std::pair{Top, Bottom}}) {
            const int end = (isColumn(second) ? image_.width() : image_.height()) - 1;
            if (lines_[second] - lines_[first] >= kMinOutline || lines_[first] - step_ < 0 ||
                lines_[second] + step_ > end)
                continue;
            isFree[first] = isFree[second] = true;
            lines_[first] -= step_;
            lines_[second] += step_;
            widened = true;
        }
        return widened;
    }

    bool isNarrowerThan(int pixels) const
    {
        return lines_[Right] - lines_[Left] < pixels || lines_[Bottom] - lines_[Top] < pixels;
    }

    /** A walled side goes no further than its wall. A side that follows a trail goes on from it, and leaves its own. */
    template <bool kWalled, bool kFollows = false>
    Push push(Side side)
    {
        int lastDark = kNoDark;
        // Only a side that stops at a run of clear lines, a line at a time, and has no wall, passes over lines.
        const bool passesOver = step_ == 1 && clearRun_ > 1;
        Push push = Push::Clear;
        if constexpr (kWalled)
            push = move<true, kFollows, false>(side, lastDark);
        else
            push =
                passesOver ? move<false, kFollows, true>(side, lastDark) : move<false, kFollows, false>(side, lastDark);
        if constexpr (kFollows)
            trail_->push_back(lastDark);
        return push;
    }

    /** Following a trail, it goes on from there, and leaves the last line where it met dark. */
    template <bool kWalled, bool kFollows, bool kPassesOver>
    Push move(Side side, int& lastDark)
    {
        const bool column = isColumn(side);
        const int outward = side == Right || side == Bottom ? 1 : -1;
        // Beyond the picture's last line lies light, as beyond the quiet zone of a symbol cut out at that zone; but the
        // light that a side stops in must be the picture's own.
        const int edge = outward > 0 ? (column ? image_.width() : image_.height()) - 1 : 0;
        // The lines across do not move while this side does.
        const int from = column ? lines_[Top] : lines_[Left];
        const int to = column ? lines_[Bottom] : lines_[Right];
        const auto hasDark = [&](int at) {
            return column ? image_.columnHasDarkPixel(at, from, to) : image_.rowHasDarkPixel(at, from, to);
        };
        int line = lines_[side];

        const int seedLine = column ? seed_.x : seed_.y;
        const int wall = kWalled ? seedLine + outward * walls_[side] : edge;
        if (kWalled && outward * (line - wall) >= 0)
            return Push::Clear;
        const int last = outward > 0 ? std::min(edge, wall) : std::max(edge, wall);
        if constexpr (kFollows) {
            if (const std::size_t done = trail_->size(); done < earlier_->size()) {
                if (const int met = (*earlier_)[done]; met != kNoDark && outward * (met - line) > 0)
                    line = met;
            }
        }
        bool metDark = false;
        int clearLines = 0;
        // Whatever ends the push, the side stands where it got to.
        const auto stands = [&](Push push) {
            lines_[side] = line;
            return push;
        };
        // The side moves outward until the loop ends, and tells the reach how far it went when it does.
        BoxReach::Going going(reach_, side, seedLine, outward);
        // A side that stops only at a run of clear lines, a line at a time, cannot stop before the line at which the
        // run that it is in would end, nor does a line before that change where it stops unless that line is clear: on
        // texture, where nearly every line holds dark, it tests one line in a run's length. It goes no further than the
        // lines that its reach allows without asking, nor than the edge, so that it asks and stops where it did.
        const auto passOver = [&](int start) {
            if (going.isBeyondFree(start))
                return start;
            const int runEnd = start + outward * (clearRun_ - 1 - clearLines);
            return outward > 0 ? std::min({runEnd, last, going.lastFree()})
                               : std::max({runEnd, last, going.lastFree()});
        };
        // A clear line passed over to from the start: the lines between decide how long the clear run there is.
        const auto countClear = [&](int start, int at) {
            int before = at - outward;
            while (outward * (before - start) >= 0 && !hasDark(before))
                before -= outward;
            if (outward * (before - start) < 0) {
                clearLines += outward * (at - start);
            } else {
                metDark = true;
                clearLines = outward * (at - before) - 1;
            }
        };
        // A side that follows a trail steps a pixel at a time, and its last dark line lies just before its last clear
        // lines.
        for (;; line = outward > 0 ? std::min(line + step_, last) : std::max(line - step_, last)) {
            if (going.isBeyondFree(line) && !going.allows(line)) {
                if (kFollows && metDark)
                    lastDark = line - outward * (clearLines + 1);
                return stands(Push::OutOfReach);
            }
            bool dark = false;
            if constexpr (kPassesOver) {
                const int start = line;
                line = passOver(start);
                if (!column)
                    image_.prefetchRow(line + outward * clearRun_, from);
                dark = hasDark(line);
                if (!dark)
                    countClear(start, line);
            } else {
                if (!column)
                    image_.prefetchRow(line + outward * step_, from);
                dark = hasDark(line);
            }
            metDark |= dark;
            clearLines = dark ? 0 : clearLines + 1;
            if (clearLines == clearRun_ || line == edge) {
                going.stopsAt(line);
                if (kFollows && metDark)
                    lastDark = line - outward * clearLines;
                if (dark)
                    return stands(Push::LeftImage);
                break;
            }
            if (kWalled && line == wall) {
                going.stopsAt(line);
                return stands(Push::ReachedWall);
            }
        }
        // The side stands on the first line of its clear run, so that it asks for no more light than a quiet zone.
        line -= outward * (clearLines - 1);

        while (metDark && step_ > 1 && !hasDark(line - outward))
            line -= outward;
        return stands(metDark ? Push::MetDark : Push::Clear);
    }

    Quad corners() const
    {
        const auto [right, bottom, left, top] = lines_;
        return {toPointF({right, bottom}), toPointF({left, bottom}), toPointF({left, top}), toPointF({right, top})};
    }

private:
    /** In the order of their values, so that a side's place in a pass is also its index. */
    static constexpr std::array kSides{Right, Bottom, Left, Top};
    static_assert(std::ranges::is_sorted(kSides) && kSides.front() == 0);

    static bool isColumn(Side side) { return side == Right || side == Left; }

    /** In a trail, a push that met no dark. */
    static constexpr int kNoDark = std::numeric_limits<int>::min();

    int distanceFromSeed(Side side) const
    {
        const int outward = side == Right || side == Bottom ? 1 : -1;
        return outward * (lines_[side] - (isColumn(side) ? seed_.x : seed_.y));
    }

    const BinaryView& image_;
    PointI seed_;
    BoxReach& reach_;
    int step_;
    int clearRun_;
    /** The column or row of each side. */
    std::array<int, 4> lines_;
    /** How far from the seed each side may go, when it is walled. */
    std::array<int, 4> walls_{};
    const std::vector<int>* earlier_ = nullptr;
    std::vector<int>* trail_ = nullptr;
};

/**
 * A picture this small stays in the last cache with the tables of its search, and a side's rows come soon enough for
 * the next step's test; from memory they take as long as many steps do.
 */
bool comesFromMemory(const BinaryView& image)
{
    constexpr std::int64_t kCachedPixels = 2'000'000;
    return std::int64_t{image.width()} * image.height() > kCachedPixels;
}

/**
 * Moves the side from a to b, `distance` pixels from the seed, outward until it is clear, as far as it is allowed. In a
 * picture that comes from memory, each step asks for the line that a step this far on tests, and the side asks for the
 * lines before that as it sets out.
 */
template <bool kFromMemory, typename Allows>
Push pushAngledSide(const BinaryView& image, TQPointF& a, TQPointF& b, TQPointF outward, int step, float& distance,
                    Allows allows)
{
    constexpr int kStepsAhead = 16;
    const auto move = [&](int pixels) {
        a += outward * static_cast<float>(pixels);
        b += outward * static_cast<float>(pixels);
        distance += static_cast<float>(pixels);
    };

    AngledLineTest holdsDark(image);
    if (!holdsDark(a, b))
        return Push::Clear;
    const TQPointF stepOut = outward * static_cast<float>(step);
    // The first pixel of each line that a later step tests, a step further out at each call.
    PixelWalk ahead(a + stepOut, stepOut);
    if constexpr (kFromMemory) {
        holdsDark.prepareToPrefetch();
        for (int steps = 1; steps <= kStepsAhead; ++steps)
            holdsDark.prefetch(ahead.next());
    }
    // Otherwise the next step's test starts where this one's does, a step further out.
    const TQPointF nextStart = stepOut + TQPointF{0.5f, 0.5f};
    do {
        move(step);
        if constexpr (kFromMemory) {
            holdsDark.prefetch(ahead.next());
        } else {
            const TQPointF next = a + nextStart;
            image.prefetchRow(static_cast<int>(next.y), static_cast<int>(next.x));
        }
        if (!isWellInside(image, a) || !isWellInside(image, b))
            return Push::LeftImage;
        if (!allows(distance))
            return Push::OutOfReach;
    } while (holdsDark(a, b));

    for (int back = 1; back < step && !holdsDark(a - outward, b - outward); ++back)
        move(-1);
    return Push::MetDark;
}

struct AngledGrowth {
    BoxSearch search;
    bool ranOutOfRoom = false;

    bool ranOut() const { return ranOutOfRoom; }
};

template <bool kFromMemory>
AngledGrowth growAngled(const BinaryView& image, Quad box, const BoxSides& outward, int step, BoxReach& reach)
{
    std::array<float, 4> distances;
    distances.fill(kSeedBoxRadius);
    bool moved = true;
    for (int pass = 0; moved; ++pass) {
        moved = false;
        for (std::size_t side = 0; side < box.size(); ++side) {
            const Push push = pushAngledSide<kFromMemory>(image, box[(side + 3) % box.size()], box[side], outward[side],
                                                          step, distances[side],
                                                          [&](float distance) { return reach.allows(side, distance); });
            if (ranOut(push))
                return {{.escapes = pass == 0}, true};
            if (push == Push::Clear && pass == 0)
                return {};
            moved |= push == Push::MetDark;
        }
        reach.endFirstPass();
    }

    const auto points = findExtremePoints(image, box, meanWidth(box));
    return {{points && isPlausibleAngled(*points) ? points : std::nullopt}};
}

/** The ways that the sides of an upright box move, in the order of its sides. */
constexpr BoxSides kUprightSides{{{1, 0}, {0, 1}, {-1, 0}, {0, -1}}};

/** What an upright box came to: how its growth ended, and where its sides stand. */
struct UprightGrowth {
    Growth growth;
    Quad corners;

    bool ranOut() const { return growth == Growth::Escaped || growth == Growth::RanOut; }
    bool isNarrowerThan(int pixels) const
    {
        const auto [rightBottom, leftBottom, leftTop, rightTop] = corners;
        return rightBottom.x - leftBottom.x < static_cast<float>(pixels) ||
               rightBottom.y - rightTop.y < static_cast<float>(pixels);
    }
};

/** Whether the box that starts this many pixels around the seed lies inside the image. */
bool isInside(const BinaryView& image, PointI seed, int radius)
{
    return seed.x - radius >= 0 && seed.x + radius < image.width() && seed.y - radius >= 0 &&
           seed.y + radius < image.height();
}

} // namespace

BoxSearch detectRectangleVFromPoint(const BinaryView& image, PointI seed, int step, bool thorough, SeedReach& reach,
                                    UsualStart usualStart, int seedSpacing, bool inSmallPicture, UsualTrail* trail)
{
    const int lineStep = thorough ? 1 : step;
    const int clearRun = thorough ? kThoroughClearRun : 1;
    // In a small picture the near box may step finer than the usual one.
    const int nearStep = inSmallPicture ? std::min(lineStep, kNearSeedBoxStep) : lineStep;
    const bool nearStepsFiner = nearStep < lineStep;
    const auto pointsOf = [&](const UprightGrowth& box) {
        const auto points = findExtremePoints(image, box.corners, meanWidth(box.corners));
        return points && isPlausibleUpright(*points) ? points : std::nullopt;
    };

    if (!isInside(image, seed, kSeedBoxRadius))
        return {.escapes = true};
    // A usual box that runs out only after its first pass has a start that holds, and is kept for the next threshold.
    bool usualStartHolds = false;
    if (usualStart != UsualStart::Escapes) {
        // Sides that step over lines may pass one where more pixels count as dark that they stopped on before. After
        // its first pass, a box known to run out could only be found cut short by its seed's most pixels.
        const bool runsOut = usualStart == UsualStart::RunsOut && lineStep == 1 && !reach.canStillBeCutShort();
        const bool followsTrail = trail && lineStep == 1;
        const UprightGrowth box = withSwingsPutOff(reach, kUprightSides, [&](BoxReach& sides) {
            UprightBox grown(image, seed, kSeedBoxRadius, lineStep, clearRun, sides);
            if (followsTrail)
                grown.follows(trail->earlier(), trail->restart());
            return UprightGrowth{grown.grow(runsOut), grown.corners()};
        });
        if (followsTrail)
            trail->keep();
        if (box.growth == Growth::Closed)
            return {pointsOf(box)};
        // Where a symbol's outline fits between the boxes of neighbouring seeds, a symbol may lie between seeds, up to
        // a step beyond the box of each: a box that starts a step further out reaches it. Only a box that met nothing
        // starts again, so that every box that meets dark from the usual start, and where its sides stand, stays as it
        // is. A thorough side already looks a clear run beyond its first line.
        if (box.growth == Growth::MetNoDark && clearRun == 1 && seedSpacing - 2 * kSeedBoxRadius > kMinOutline) {
            const int wideRadius = kSeedBoxRadius + lineStep;
            if (!isInside(image, seed, wideRadius))
                return {};
            const UprightGrowth wide = withSwingsPutOff(reach, kUprightSides, [&](BoxReach& sides) {
                UprightBox grown(image, seed, wideRadius, lineStep, clearRun, sides);
                return UprightGrowth{grown.grow(), grown.corners()};
            });
            return {wide.growth == Growth::Closed ? pointsOf(wide) : std::nullopt};
        }
        // A side whose step is wider than a quiet zone may pass over it into the print beyond, and run out there later,
        // where the finer steps of the near box stop in that zone.
        usualStartHolds = box.growth == Growth::RanOut && nearStepsFiner;
        // Light print around a symbol light on dark is not what the near start is for.
        if ((box.growth != Growth::Escaped && !usualStartHolds) || image.polarity() != Polarity::DarkOnLight) {
            const bool ranOutLater = box.growth == Growth::RanOut && lineStep == 1;
            return {.escapes = box.growth == Growth::Escaped,
                    .usualStart = ranOutLater ? UsualStart::RunsOut : UsualStart::Unknown};
        }
    }

    // Each side of the near box gets at least as far where more pixels count as dark, so where it runs out or is
    // abandoned, it is there too, or sooner. One that closes around less than a symbol's outline lies in a module or a
    // ring of them.
    // A symbol whose dark modules span more than the seed spacing and the usual start either way holds a seed at least
    // the usual distance inside it. With quiet zones narrower than that distance and a side's step, its outline spans
    // less than this; a box from the near start that has grown wider both ways is not needed. Where the near box steps
    // finer, a wider one is: the usual box of that inner seed may have passed over the quiet zone.
    const int maxOutline =
        nearStepsFiner ? std::numeric_limits<int>::max() : seedSpacing + 4 * kSeedBoxRadius + nearStep;
    const UsualStart usualAfterNear = usualStartHolds ? UsualStart::Unknown : UsualStart::Escapes;
    const UprightGrowth near = withSwingsPutOff(reach, kUprightSides, [&](BoxReach& sides) {
        UprightBox grown(image, seed, kNearSeedBoxRadius, nearStep, clearRun, sides);
        return UprightGrowth{grown.growFromNear(kSeedBoxRadius, maxOutline, !nearStepsFiner), grown.corners()};
    });
    switch (near.growth) {
    case Growth::Closed: break;
    case Growth::MetNoDark: return {.usualStart = usualAfterNear};
    default: return {.escapes = true, .usualStart = usualAfterNear};
    }
    if (near.isNarrowerThan(kMinOutline))
        return {.usualStart = usualAfterNear};
    return {.points = pointsOf(near), .usualStart = usualAfterNear};
}

BoxSearch detectRectangleVFromPoint(const BinaryView& image, PointI seed, int step, bool thorough)
{
    SeedReach reach(image.gray(), seed, SeedReach::kAnyAngle);
    return detectRectangleVFromPoint(image, seed, step, thorough, reach);
}

BoxSearch detectRectangleAngled(const BinaryView& image, PointI seed, int step, float radians, SeedReach& reach)
{
    const TQPointF u = unitVector(radians);
    const TQPointF v = perpendicular(u);
    const Quad box = translated(scaled({u + v, v - u, -u - v, u - v}, kSeedBoxRadius), toPointF(seed));
    if (!std::ranges::all_of(box, [&](TQPointF corner) { return isWellInside(image, corner); }))
        return {.escapes = true};

    const BoxSides outward{u, v, -u, -v};
    const bool fromMemory = comesFromMemory(image);
    return withSwingsPutOff(reach, outward,
                            [&](BoxReach& sides) {
                                return fromMemory ? growAngled<true>(image, box, outward, step, sides)
                                                  : growAngled<false>(image, box, outward, step, sides);
                            })
        .search;
}

BoxSearch detectRectangleAngled(const BinaryView& image, PointI seed, int step, float radians)
{
    SeedReach reach(image.gray(), seed, SeedReach::kAnyAngle);
    return detectRectangleAngled(image, seed, step, radians, reach);
}

} // namespace skaldo::dm
