#include "engine/upcean/upcean.h"

#include "engine/image/fill.h"
#include "engine/oned/quiet_zones.h"
#include "engine/oned/widths.h"
#include "engine/upcean/add_on.h"
#include "engine/upcean/edge_cut.h"
#include "engine/upcean/halves.h"
#include "engine/upcean/modules.h"

namespace skaldo {
namespace upcean {
namespace {

// Times the outermost bar.
constexpr int kQuietZone = 4;
/**
 * In modules, before and after UPC-E: short of the standard's 9 and 7 by what ink and blur take, and well above the
 * widest space within a symbol, 4 modules. A UPC-E pattern can be found in the bars of an EAN-13 or UPC-A symbol.
 */
constexpr float kUpcEQuietZoneBefore = 6;
constexpr float kUpcEQuietZoneAfter = 5;
/**
 * In modules of UPC-E or of an EAN-8 half: how much of it a half of a longer layout must cover, and reach beyond, to
 * show that both lie on the bars of one longer symbol.
 */
constexpr float kSharedModules = 3;
/** The left half of an EAN-13 symbol has the parities of UPC-E in number system 1, and may look like one. */
constexpr int kSystem1QuietZone = 9;

constexpr Limits kGuardLimits{0.7f, 1.4f};
/**
 * In modules, across the bars before and after a symbol joined from halves: wider than the narrow spaces between the
 * bars of another symbol, and short of print that stands close beside the symbol.
 */
constexpr float kJoinedMargin = 2;

/**
 * In modules across the bars, of a digit's bar that a line clipped to the width of a guard's bar: the light before it,
 * three modules up to the digit before it and less where the picture's edge cuts it, and the bar itself, two, where a
 * guard's bars are one each.
 */
constexpr float kMinLightBeforeDigitsBar = 1.5f;
constexpr float kMaxLightBeforeDigitsBar = 3.5f;
constexpr float kMinDigitsBarShare = 1.5f; // of the next bar
constexpr float kMinDigitsBar = 1.4f;
constexpr float kMaxDigitsBar = 2.5f;

/**
 * In modules, of such a bar where a line met it close to its end: how close, how far on along the bar it is measured
 * across, and the light before it, which blur widens at small module sizes.
 */
constexpr float kMaxDistanceFromBarsEnd = 1.5f;
constexpr float kDepthPastBarsEnd = 2;
constexpr float kMaxLightBeforeClippedBar = 5;

/** How many readings of UPC-E symbols a scan weighs against one another; a line past them has no say. */
constexpr std::size_t kUpcEReadingCapacity = 1000;

int modulesOf(TQResultType type)
{
    const auto joined = [](const Layout& half) { return 2 * half.modules - kCenterGuard.modules; };
    return type == kTypeUpcE ? kUpcE.modules : joined(type == kTypeEan8 ? kEan8Left : kEan13Left);
}

/** EAN-8 symbols carry no add-on. */
bool mayHaveAddOn(const ONEDLineResult& read)
{
    return read.code.type != kTypeEan8;
}

/** In pixels, along a line that read it from `extent.start` to `extent.end`. */
float moduleOf(const ONEDLineResult& read, const Segment& extent)
{
    return extent.length() / static_cast<float>(read.code.modulesX);
}

bool hasWideQuietZones(const Elements& e, int first, int end)
{
    return e[first - 1] >= kSystem1QuietZone * ((e[first] + e[first + 1]) / 2) &&
           e[end] >= kSystem1QuietZone * ((e[end - 1] + e[end - 2]) / 2);
}

/** The digits of one layout, and where they were read. */
struct Piece {
    const ScanLine& line;
    const Elements& elements;
    const Layout& layout;
    int first;
    int end;
    const Modules& modules;
    Digits digits;

    Segment extent() const { return {elements.edge(first), elements.edge(end)}; }
};

class UPCCtx final : public LineDecoder {
public:
    explicit UPCCtx(const ONEDCtx& ctx)
        : ctx_(ctx),
          subcodes_(ctx.settings.EANUPC_activeSubcodes),
          flags_(ctx.settings.EANUPC_flags),
          center_(ctx.engine.scanCenter()),
          addOns_(ctx.area),
          quietZoneCheck_(ctx.area.image)
    {
    }

    std::optional<ONEDLineResult> findCandidate(const ScanLine& line) override
    {
        if (line.confirming && line.ends != std::exchange(confirmingLine_, line.ends)) {
            halves_.clear();
            candidates_.clear();
            upcEReadings_.clear();
        }

        for (const Elements& elements : line.elements.bothWays()) {
            for (int at = 1; at + kEan8Left.elements < elements.size(); ++at) {
                if (fitsPattern(elements.take<3>(at), {1, 1, 1}, kGuardLimits))
                    searchAtGuard(line, elements, at);
            }
        }
        const Best* best = line.confirming ? this->best() : nullptr;
        return best ? std::optional(best->read) : std::nullopt;
    }

    bool isSatisfied() const override { return addOns_.hasFiveDigits() && best(); }

    std::optional<ONEDLineResult> savedRead() override
    {
        const Best* best = this->best();
        if (!best)
            return std::nullopt;
        ONEDLineResult read = best->read;
        // Either way along the symbol may show its end.
        const Segment symbol = acrossBars(*best);
        auto addOn = addOns_.behind(symbol, ctx_.area);
        if (!addOn && symbol != read.extent)
            addOn = addOns_.behind(read.extent, ctx_.area);
        if (addOn) {
            read.code.bytes += addOn->digits;
            // The symbol's own outline leaves it out, and the next pass is not to take it for another symbol's.
            if (ctx_.settings.g_enableMulti)
                TQB_fillRect(ctx_.engine.image, kBlack, addOn->outline);
        } else {
            const bool mayBeBehind = mayHaveAddOn(read) && !(flags_ & kEanUpcFlagNoAddOn);
            read.partial =
                addOns_.isSeenBehind(symbol, mayBeBehind ? moduleOf(read, symbol) : 0, ctx_.area) ||
                (symbol != read.extent &&
                 addOns_.isSeenBehind(read.extent, mayBeBehind ? moduleOf(read, read.extent) : 0, ctx_.area));
        }
        return read;
    }

    /** A line that crosses the symbol need not cross its add-on. */
    bool confirms(const TQCodeResult& probe, const TQCodeResult& symbol) const override
    {
        return probe.type == symbol.type && symbol.bytes.starts_with(probe.bytes);
    }

private:
    /** A UPC-E symbol as one line read it. */
    struct UpcEReading {
        std::string bytes;
        Segment extent;
        Segment line;
    };

    /** Whether the widths of an edge-mode line bear out the modules that it read. */
    struct UpcEJudgement {
        std::array<int, kUpcE.elements> widths;
        std::array<int, kUpcE.elements> modules;
        bool borneOut;
    };

    struct Best {
        ONEDLineResult read;
        /** The distances of both halves from the centre of the scan. */
        float score;
        /** The halves that it was joined from, if it was. */
        const Half* left = nullptr;
        const Half* right = nullptr;
    };

    /** Whether other readings of one of its halves, or a half read over its bars, may yet overturn it. */
    static bool mayBeContested(const Best& candidate)
    {
        return candidate.left != nullptr || candidate.read.code.type == kTypeUpcE;
    }

    /** The nearest symbol that no rival reading of its halves or of its bars, and no half over them, overturns. */
    const Best* best() const
    {
        const auto holds = [&](const Best& candidate) {
            if (!mayBeContested(candidate))
                return true;
            if (!candidate.left) {
                const Segment& extent = candidate.read.extent;
                const float module = extent.length() / static_cast<float>(kUpcE.modules);
                return !halves_.isAnyOver(extent, kSharedModules * module, module) && !isOutvotedUpcE(candidate.read);
            }
            if (candidate.read.code.type == kTypeEan8 &&
                (isUnderLongerHalf(*candidate.left) || isUnderLongerHalf(*candidate.right)))
                return false;
            return !(halves_.isOutvoted(*candidate.left) || halves_.isOutvoted(*candidate.right));
        };
        const auto best = std::ranges::find_if(candidates_, holds);
        return best == candidates_.end() ? nullptr : &*best;
    }

    /**
     * Whether a half of an EAN-13 or UPC-A symbol lies over an EAN-8 half and beyond it. Slanting lines that enter or
     * leave the longer symbol's bars through their top or bottom find the halves of an EAN-8 symbol in them, with the
     * light beyond the bars and a wide space between them for its quiet zones, where other lines read the longer
     * symbol's halves from its own guards.
     */
    bool isUnderLongerHalf(const Half& half) const
    {
        return halves_.isLongerOver(half, kSharedModules * half.extent.length() / kEan8Left.modules);
    }

    /**
     * Whether more lines read the same place as another UPC-E symbol. Blur can give a line other digits that pass the
     * check digit, and the line nearest the centre of the scan is then no better than any other.
     */
    bool isOutvotedUpcE(const ONEDLineResult& read) const
    {
        int agreeing = 0;
        int differing = 0;
        for (const UpcEReading& other : upcEReadings_) {
            if (distanceF(other.extent.middle(), read.extent.middle()) < read.extent.length() / 2)
                ++(other.bytes == read.code.bytes ? agreeing : differing);
        }
        return differing > agreeing;
    }

    /**
     * Where the symbol lies along a line across its bars, up to its end: the line most nearly across them that read
     * the same UPC-E symbol, or the line of the right half that it was joined from. The outline traced from a line that
     * slants across the bars, as a diagonal one does or one drawn from a half on one line to a half on another, can lie
     * askew to them, and an add-on, or its start, then seems to lie off the symbol's end.
     */
    Segment acrossBars(const Best& best) const
    {
        const ONEDLineResult& read = best.read;
        if (best.right) {
            const Segment& half = best.right->extent;
            const float halfLength = half.length();
            if (halfLength <= 0)
                return read.extent;
            return {half.end - (half.end - half.start) * (read.extent.length() / halfLength), half.end};
        }
        Segment shortest = read.extent;
        if (read.code.type != kTypeUpcE)
            return shortest;
        for (const UpcEReading& other : upcEReadings_) {
            if (other.bytes == read.code.bytes && other.extent.length() < shortest.length() &&
                distanceF(other.extent.middle(), read.extent.middle()) < read.extent.length() / 2)
                shortest = other.extent;
        }
        return shortest;
    }

    /** Each line counts once for each symbol that it reads. */
    void tallyUpcE(const std::string& bytes, const Segment& extent, const Segment& line)
    {
        const auto isSame = [&](const UpcEReading& other) { return other.line == line && other.bytes == bytes; };
        if (upcEReadings_.size() < kUpcEReadingCapacity && std::ranges::none_of(upcEReadings_, isSame))
            upcEReadings_.push_back({bytes, extent, line});
    }

    void searchAtGuard(const ScanLine& line, const Elements& elements, int at)
    {
        const auto fits = [&](const Layout& layout) { return at + layout.elements + 1 < elements.size(); };
        const auto endsQuietly = [&](const Layout& layout) {
            const int end = at + layout.elements;
            return end < elements.size() && elements[end] >= kQuietZone * elements[end - 1];
        };

        if (elements[at - 1] >= kQuietZone * elements[at]) {
            if ((subcodes_ & kSubcodeUpcE) && endsQuietly(kUpcE))
                readLayout(line, elements, at, kUpcE, &UPCCtx::addUpcE);
            for (const Layout* layout : {&kEan13Left, &kEan8Left}) {
                if (fits(*layout))
                    readLayout(line, elements, at, *layout, &UPCCtx::addLeftHalf);
            }
        }
        for (const Layout* layout : {&kEan13Right, &kEan8Right}) {
            if (at > kDigit.elements && endsQuietly(*layout))
                readLayout(line, elements, at, *layout, &UPCCtx::addRightHalf);
        }
    }

    void readLayout(const ScanLine& line, const Elements& elements, int at, const Layout& layout,
                    bool (UPCCtx::*add)(const Piece&))
    {
        const auto profile = ModuleProfile::measure(elements, at, layout);
        if (!profile)
            return;

        const int end = at + layout.elements;
        bool wasRead = false;
        for (const float deformation : ctx_.params.deformations) {
            const auto modules = profile->normalize(deformation);
            auto digits = modules ? readDigits(layout, modules->counts) : std::nullopt;
            if (digits && (this->*add)({line, elements, layout, at, end, *modules, std::move(*digits)}))
                wasRead = true;
        }
        if ((&layout != &kUpcE && &layout != &kEan13Right) || (flags_ & kEanUpcFlagNoAddOn))
            return;
        addOns_.readBehind(elements, end, profile->meanModule(), ctx_.params.deformations, wasRead);
    }

    bool addUpcE(const Piece& piece)
    {
        const Modules& modules = piece.modules;
        if (static_cast<float>(piece.elements[piece.first - 1]) < kUpcEQuietZoneBefore * modules.firstModule ||
            static_cast<float>(piece.elements[piece.end]) < kUpcEQuietZoneAfter * modules.lastModule)
            return false;
        const bool allowSystem1 =
            (subcodes_ & kSubcodeUpcE1) && hasWideQuietZones(piece.elements, piece.first, piece.end);
        auto number = decodeUpcE(piece.digits, allowSystem1, !(flags_ & kEanUpcFlagKeepUpcEShort));
        if (!number || !isBorneOutAlongLine(piece) || !hasUpcEQuietZonesAcross(piece, *number))
            return false;
        tallyUpcE(*number, piece.extent(), piece.line.ends);
        keepIfNearer({kTypeUpcE, std::move(*number)}, piece.extent(), 2 * distanceFromCenter(piece.extent()));
        return true;
    }

    /** Whether a line cut at its edges gives widths nearer to the layout's digits than to others, once evened. */
    static bool isBorneOutAlongLine(const Piece& piece, const Layout& layout)
    {
        return piece.line.threshold != kEdgeMode ||
               isNearestWhenEvened(piece.elements, piece.first, layout, piece.modules);
    }

    /**
     * Edges cut against the mean grey nearby even out blurred widths so far that a digit can round to another whose
     * modules lie closer to even, and a UPC-E symbol's check, held in its parities, passes one such misreading in ten.
     * How far depends on the elements around each edge: beside the end guard's narrow elements and the quiet zone a
     * digit is evened otherwise than the rest of its line, which one share for the whole line does not tell.
     */
    bool isBorneOutAlongLine(const Piece& piece)
    {
        if (piece.line.threshold != kEdgeMode)
            return true;
        if (!isBorneOutAlongLine(piece, kUpcE))
            return false;
        const auto widths = piece.elements.take<kUpcE.elements>(piece.first);
        const auto modules = std::span(piece.modules.counts).first(kUpcE.elements);

        // Each smoothing and deformation of a line gives the same widths again, and often the same modules.
        UpcEJudgement judged{widths, {}, false};
        std::ranges::copy(modules, judged.modules.begin());
        const auto same = [&](const UpcEJudgement& other) {
            return other.widths == judged.widths && other.modules == judged.modules;
        };
        if (const auto earlier = std::ranges::find_if(judgedUpcE_, same); earlier != judgedUpcE_.end())
            return earlier->borneOut;
        // The long mean takes in whole samples, each standing for half a sample to either side of its middle.
        const float reach = static_cast<float>(edgeModeLongReach(EdgeOptions{}.moduleStart)) + 0.5f;
        judged.borneOut = isNearestAsCutAtEdges(kUpcE, widths, modules, reach);
        judgedUpcE_[nextJudged_++ % judgedUpcE_.size()] = judged;
        return judged.borneOut;
    }

    /**
     * A line that slants across the bars of a longer symbol can enter them through their bottom and leave them through
     * their top about as many modules on as a UPC-E symbol has, and takes the light below and above them for its quiet
     * zones. Across the bars the longer symbol's other bars stand there.
     */
    bool hasUpcEQuietZonesAcross(const Piece& piece, const std::string& number)
    {
        const Modules& modules = piece.modules;
        const Elements& elements = piece.elements;
        const ONEDLineResult read{
            {.bytes = number, .moduleSizeX = elements.toPixels((modules.firstModule + modules.lastModule) / 2)},
            piece.extent()};
        return quietZoneCheck_.passes(read, {.leading = elements.toPixels(kUpcEQuietZoneBefore * modules.firstModule),
                                             .trailing = elements.toPixels(kUpcEQuietZoneAfter * modules.lastModule),
                                             .passesFaintBar = true});
    }

    bool addLeftHalf(const Piece& piece)
    {
        if (!isLeftHalf(piece.digits, subcodes_))
            return false;
        const int lastDigit = piece.end - piece.first - kCenterGuard.elements - kDigit.elements;
        const auto beyond = [&](int i) { return toModules(piece.elements[piece.end + i], piece.modules.lastModule); };
        const auto& counts = piece.modules.counts;
        addHalf(piece, Side::Left, {counts[lastDigit], counts[lastDigit + 1], beyond(0), beyond(1)});
        return true;
    }

    bool addRightHalf(const Piece& piece)
    {
        if (piece.digits.parities != 0)
            return false;
        const int lastDigit = piece.first - kDigit.elements;
        const auto before = [&](int i) { return toModules(piece.elements[lastDigit + i], piece.modules.firstModule); };
        const auto firstDigit = std::span(piece.modules.counts).subspan(kCenterGuard.elements);
        addHalf(piece, Side::Right, {before(0), before(1), firstDigit[0], firstDigit[1]});
        return true;
    }

    void addHalf(const Piece& piece, Side side, const std::array<int, 4>& seam)
    {
        const Half half{side,
                        piece.digits,
                        seam,
                        piece.end - piece.first,
                        piece.extent(),
                        piece.line.ends,
                        isBorneOutAlongLine(piece, piece.layout)};
        for (auto& [text, left, right] : halves_.UPC_newHalf(half, subcodes_)) {
            // Halves from two lines are a last resort.
            if ((left->line == right->line || candidates_.empty()) && hasJoinedQuietZonesAcross(text, *left, *right) &&
                (text.type != kTypeEan8 || !(startsOnDigitsBar(*left) || startsOnDigitsBar(*right)))) {
                keepIfNearer(std::move(text), {left->extent.start, right->extent.end},
                             distanceFromCenter(left->extent) + distanceFromCenter(right->extent), left, right);
            }
        }
    }

    /**
     * A line that runs along the ends of another symbol's tilted bars finds light beyond either end of its path, and
     * two lines that slant across them can enter and leave them through their top or bottom, one with a left half
     * behind the light above the bars and the other with a right half before the light below them. Across the bars,
     * the other symbol's bars stand where the joined halves need their margins.
     */
    bool hasJoinedQuietZonesAcross(const Text& text, const Half& left, const Half& right) const
    {
        const int halfModules = (text.type == kTypeEan8 ? kEan8Left : kEan13Left).modules;
        const auto isQuietAt = [&](const Half& half, float leading, float trailing) {
            const float module = half.extent.length() / static_cast<float>(halfModules);
            const ONEDLineResult read{{.bytes = text.bytes, .moduleSizeX = module}, half.extent};
            return hasQuietZonesAcross(
                ctx_.area.image, read,
                {.leading = leading * module, .trailing = trailing * module, .passesFaintBar = true});
        };
        return isQuietAt(left, kJoinedMargin, 0) && isQuietAt(right, 0, kJoinedMargin);
    }

    /**
     * A line that slants into the bars of a UPC-A symbol through their top or bottom can clip the two-module bar of a
     * 0, after its three-module space, to the width of a guard's bar, and find an EAN-8 symbol in the digits behind
     * it. Across the bars, that bar is twice as wide as the next one.
     */
    bool startsOnDigitsBar(const Half& half) const
    {
        const float module = half.extent.length() / static_cast<float>(kEan8Left.modules);
        const Segment outerFirst = half.side == Side::Left ? half.extent : Segment{half.extent.end, half.extent.start};
        const ONEDLineResult read{{.moduleSizeX = module}, outerFirst};
        // Blur merges the three bars and spaces of a small guard into one bar, and widens its first bar towards print
        // close beside it; a bar of print beside the guard can stand in for its first bar, but with light beyond it.
        const auto isDigitsBar = [](const OuterWidths& widths, float maxLight) {
            const bool isLightBefore =
                widths.outside <= maxLight && (widths.outside >= kMinLightBeforeDigitsBar || widths.outsideEndsAtEdge);
            return isLightBefore && widths.bar >= kMinDigitsBarShare * widths.next && widths.bar >= kMinDigitsBar &&
                   widths.bar <= kMaxDigitsBar;
        };
        if (std::ranges::any_of(outerWidthsAcross(ctx_.area.image, read), [&](const OuterWidths& widths) {
                return isDigitsBar(widths, kMaxLightBeforeDigitsBar);
            }))
            return true;
        // The line runs close to the end of the bar that it clips, and at small module sizes, beside the line, there
        // may be too little of the bar to measure. Blur also thins the narrow bar before the digit's space, which then
        // measures well over its three modules; lines that meet a real guard's bar from its side, as nearly all do,
        // keep the tighter bound against print a little further off.
        const auto pastEnd = outerWidthsPastBarsEnd(ctx_.area.image, read, kMaxDistanceFromBarsEnd, kDepthPastBarsEnd);
        return pastEnd && isDigitsBar(*pastEnd, kMaxLightBeforeClippedBar);
    }

    float distanceFromCenter(const Segment& extent) const { return distanceF(extent.middle(), center_); }

    /** Keeps the symbols in order of their scores, up to the first that nothing can overturn. */
    void keepIfNearer(Text text, const Segment& extent, float score, const Half* left = nullptr,
                      const Half* right = nullptr)
    {
        const auto firm = std::ranges::find_if(candidates_, [&](const Best& kept) { return !mayBeContested(kept); });
        if (firm != candidates_.end() && score >= firm->score)
            return;
        // Every line across a UPC-E symbol reads it again; the nearest reading stands for the others.
        const auto isNearerUpcE = [&](const Best& kept) {
            return !left && kept.left == nullptr && kept.read.code.bytes == text.bytes && kept.score <= score;
        };
        if (text.type == kTypeUpcE && std::ranges::any_of(candidates_, isNearerUpcE))
            return;
        TQCodeResult code{
            .type = text.type, .bytes = std::move(text.bytes), .modulesX = modulesOf(text.type), .modulesY = 1};
        Best candidate{{std::move(code), extent}, score, left, right};
        const auto at = std::ranges::upper_bound(candidates_, score, {}, &Best::score) - candidates_.begin();
        if (!mayBeContested(candidate))
            candidates_.resize(static_cast<std::size_t>(at));
        candidates_.insert(candidates_.begin() + at, std::move(candidate));
    }

    const ONEDCtx& ctx_;
    const std::uint32_t subcodes_;
    const std::uint32_t flags_;
    const TQPointF center_;
    HalfStore halves_;
    /** Sorted by score. */
    std::vector<Best> candidates_;
    std::vector<UpcEReading> upcEReadings_;
    AddOnStore addOns_;
    QuietZoneCheck quietZoneCheck_;
    Segment confirmingLine_;
    /** The latest judgements, which the same line's other cuts meet again. */
    std::array<UpcEJudgement, 8> judgedUpcE_{};
    std::size_t nextJudged_ = 0;
};

} // namespace
} // namespace upcean

std::unique_ptr<LineDecoder> UPCCtx_init(const ONEDCtx& ctx)
{
    return std::make_unique<upcean::UPCCtx>(ctx);
}

} // namespace skaldo
