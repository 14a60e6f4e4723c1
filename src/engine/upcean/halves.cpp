#include "engine/upcean/halves.h"

#include "engine/geometry/line.h"
#include "engine/upcean/layout.h"

#include <algorithm>
#include <cmath>

namespace skaldo::upcean {
namespace {

/** In modules: how far blur and ink may move the edges of the centre guard from where its two halves put them. */
constexpr float kCenterGuardSlack = 2;
/** How much wider than another's blur, noise and a few degrees between their lines make the modules of one symbol. */
constexpr float kMaxModuleSpread = 1.15f;

/**
 * In pixels: how far apart two lines must pass over a half for it to be read from other pixels. The lines of a scan lie
 * closest together near its middle, and those laid round the bars' own angle next to those of the same angle, a
 * fraction of a pixel from them; such lines find the same widths, and misread a half alike.
 */
constexpr float kMinLineSeparation = 1;

/** Modules from the start of a half's extent to its end: its guard, digits and the centre guard. */
int modulesOf(const Half& half)
{
    const int digits = (half.elements - kNormalGuard.elements - kCenterGuard.elements) / kDigit.elements;
    return kNormalGuard.modules + digits * kDigit.modules + kCenterGuard.modules;
}

/**
 * Whether the two halves that one line read share its centre guard: the left one ends after the guard, and the right
 * one starts before it. A half can be read from the first digits of either half of a longer symbol, and a right one
 * farther on then makes a shorter symbol with it.
 */
bool shareCenterGuard(const Half& left, const Half& right)
{
    const float length = left.extent.length();
    if (length <= 0)
        return false;
    const TQPointF along = (left.extent.end - left.extent.start) / length;
    const float module = (length + right.extent.length()) / static_cast<float>(modulesOf(left) + modulesOf(right));
    const float offset = dot(right.extent.start - left.extent.end, along) / module;
    return std::abs(offset + static_cast<float>(kCenterGuard.modules)) <= kCenterGuardSlack;
}

bool belongTogether(const Half& left, const Half& right)
{
    if (left.line == right.line && left.elements == right.elements && !shareCenterGuard(left, right))
        return false;
    // The centre guard lies between the two points, and in a large symbol is many pixels wide.
    const float maxDistance = std::max(static_cast<float>(left.elements + right.elements), left.extent.length() / 4);
    const bool readOneWay = dot(left.extent.end - left.extent.start, right.extent.end - right.extent.start) >= 0;
    return left.elements == right.elements && left.seam == right.seam && readOneWay &&
           distanceF(left.extent.end, right.extent.start) <= maxDistance;
}

/** Whether both were read at one place of the symbol, if not from the same line. */
bool lieTogether(const Half& a, const Half& b)
{
    return a.side == b.side && a.elements == b.elements &&
           distanceF(a.extent.middle(), b.extent.middle()) < b.extent.length() / 2;
}

/** Whether the half lies over at least `overlap` pixels between the two points and reaches as far beyond them. */
bool liesOver(const Half& half, const Segment& extent, float overlap)
{
    const float span = extent.length();
    if (span <= 0)
        return false;
    const TQPointF along = (extent.end - extent.start) / span;
    const float from = dot(half.extent.start - extent.start, along);
    const float to = dot(half.extent.end - extent.start, along);
    const float first = std::min(from, to);
    const float last = std::max(from, to);
    const float shared = std::min(last, span) - std::max(first, 0.0f);
    const bool reachesBeyond = first <= -overlap || last >= span + overlap;
    return shared >= overlap && reachesBeyond && std::abs(cross(half.extent.middle() - extent.start, along)) <= span;
}

/** Whether the line that read `other` passes at least a pixel away from some part of the half as read. */
bool isReadElsewhere(const Half& half, const Half& other)
{
    const auto offLine = [&](TQPointF p) { return distanceFromLineThrough(p, other.line.start, other.line.end); };
    return std::max(offLine(half.extent.start), offLine(half.extent.end)) >= kMinLineSeparation;
}

} // namespace

std::vector<Joined> HalfStore::UPC_newHalf(const Half& half, std::uint32_t subcodes)
{
    // A line reads a half again at each threshold and deformation, at times with other modules beside the centre
    // guard, and only a reading whose modules there the other half shares joins with it.
    const auto isSame = [&](const Half& other) {
        return other.line == half.line && other.side == half.side && other.digits == half.digits &&
               other.seam == half.seam;
    };
    if (std::ranges::any_of(halves_, isSame))
        return {};
    if (halves_.size() == kCapacity) {
        // The first lines of a scan can fill the store; the later ones still have their say on every half.
        if (tally_.size() < kTallyCapacity && std::ranges::none_of(tally_, isSame))
            tally_.push_back(half);
        return {};
    }
    const Half& stored = halves_.emplace_back(half);

    std::vector<Joined> symbols;
    for (const Half& other : halves_) {
        const Half& left = half.side == Side::Left ? stored : other;
        const Half& right = half.side == Side::Left ? other : stored;
        if (other.side == half.side || !belongTogether(left, right))
            continue;
        // Among all pairs from different lines, one with a misread half would pass the check digit sooner or later; so
        // each half must be read again, by a line apart from its own where its widths leave room for doubt. A line
        // that reads both halves, but not the symbol whole, may have misread one of them as well: there, only a half
        // whose widths leave room for doubt must be read again.
        const auto isSure = [&](const Half& one) {
            return (left.line == right.line && one.isBorneOut) || isCorroborated(one, Lines::Independent);
        };
        if (!(isSure(left) && isSure(right)))
            continue;
        if (auto text = decodeHalves(left.digits, right.digits, subcodes))
            symbols.push_back({std::move(*text), &left, &right});
    }
    return symbols;
}

bool HalfStore::isAnyOver(const Segment& extent, float overlap, float module) const
{
    return std::ranges::any_of(halves_, [&](const Half& half) {
        const float halfModule = half.extent.length() / static_cast<float>(modulesOf(half));
        return halfModule <= kMaxModuleSpread * module && liesOver(half, extent, overlap);
    });
}

bool HalfStore::isLongerOver(const Half& half, float overlap) const
{
    // The longer symbol's half lies on the same side, read the same way, with the same digits next to the centre
    // guard; the halves of a symbol printed just above or below lie over this one too, but with other digits. Two lines
    // must read it, as one line can misread a half from an EAN-8 symbol's bars and the print beside them. Any other
    // line will do, even one that runs right beside it: this only refuses a read.
    const TQPointF direction = half.extent.end - half.extent.start;
    const auto goesOn = [&](const Half& other) {
        return half.side == Side::Left ? other.digits.text.ends_with(half.digits.text)
                                       : other.digits.text.starts_with(half.digits.text);
    };
    return std::ranges::any_of(halves_, [&](const Half& other) {
        return other.elements > half.elements && other.side == half.side && goesOn(other) &&
               dot(other.extent.end - other.extent.start, direction) > 0 && liesOver(other, half.extent, overlap) &&
               isCorroborated(other, Lines::Any);
    });
}

bool HalfStore::isCorroborated(const Half& half, Lines lines) const
{
    return std::ranges::any_of(halves_, [&](const Half& other) {
        return other.side == half.side && other.digits == half.digits && other.line != half.line &&
               (lines == Lines::Any || half.isBorneOut || (other.isBorneOut && isReadElsewhere(half, other)));
    });
}

bool HalfStore::isOutvoted(const Half& half) const
{
    // Each line counts once for each reading of its digits: the readings of one line at many thresholds are much
    // alike, right or wrong, and those with other modules beside the centre guard are stored apart. Where some
    // readings' widths bear their digits out, only those count: the smoothed cuts of many lines can misread a blurred
    // half alike, from widths that lie nearer other digits once evened.
    struct Votes {
        int all = 0;
        int borneOut = 0;
    };
    Votes agreeing;
    Votes differing;
    std::vector<const Half*> counted;
    std::vector<const Half*> countedBorneOut;
    for (const auto* readings : {&halves_, &tally_}) {
        for (const Half& other : *readings) {
            if (!lieTogether(other, half))
                continue;
            const auto isCounted = [&](const Half* seen) {
                return seen->line == other.line && seen->digits == other.digits;
            };
            Votes& votes = other.digits == half.digits ? agreeing : differing;
            if (std::ranges::none_of(counted, isCounted)) {
                counted.push_back(&other);
                ++votes.all;
            }
            if (other.isBorneOut && std::ranges::none_of(countedBorneOut, isCounted)) {
                countedBorneOut.push_back(&other);
                ++votes.borneOut;
            }
        }
    }
    if (agreeing.borneOut + differing.borneOut > 0)
        return differing.borneOut >= agreeing.borneOut;
    return differing.all >= agreeing.all;
}

} // namespace skaldo::upcean
