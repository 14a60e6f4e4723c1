#include "engine/pdf417/walk.h"

#include "engine/pdf417/row_address.h"

#include <cstdlib>

namespace skaldo::pdf417 {
namespace {

constexpr int kMaxLines = 600;
constexpr int kMaxMisses = 16;
/** So that a turning walk ends at its second miss. */
constexpr int kAnchoredMissCost = 11;
/** After a longer gap, it takes several finds in a row to move the walk. */
constexpr int kMaxHarmlessGap = 3;
constexpr int kFindsAfterGap = 3;

constexpr float kMaxJump = 100; // pixels
constexpr float kMaxWidthChange = 0.15f;
/** Of a row address's edges from where the walk expects them, as a part of the pattern's width. */
constexpr float kMaxShift = 0.15f;
/** From this score on, a row address marks the column but its number means nothing. */
constexpr float kBlurredScore = 0.9f;

struct Find {
    Segment extent;
    std::optional<int> rapNumber{};
};

class Walker {
public:
    Walker(LineProbe& probe, const Segment& from, const Walk& walk)
        : probe_(probe),
          walk_(walk),
          sampling_{from.length() / kSamplesPerPattern},
          end_{from},
          lastNumber_(walk.rapNumber)
    {
    }

    WalkEnd run()
    {
        Segment line = extended(end_.extent);
        int findsInARow = 0;
        for (int i = 0; i < kMaxLines && misses_ <= kMaxMisses; ++i) {
            const auto find = search(line);
            findsInARow = find ? findsInARow + 1 : 0;
            if (find)
                ++end_.finds;
            else
                misses_ += walk_.anchor == Anchor::None ? 1 : kAnchoredMissCost;

            if (find && (misses_ <= kMaxHarmlessGap || findsInARow >= kFindsAfterGap)) {
                misses_ = 0;
                linesPassed_ = 0;
                end_.extent = find->extent;
                end_.rapNumber = find->rapNumber.value_or(end_.rapNumber);
                end_.endAddress = find->rapNumber;
                line = lineAfter(find->extent);
            } else {
                ++linesPassed_;
                line = stepped(line);
            }
        }
        return end_;
    }

private:
    Segment extended(const Segment& s) const { return {s.start - walk_.extension, s.end + walk_.extension}; }
    Segment stepped(const Segment& s) const { return {s.start + walk_.step, s.end + walk_.step}; }

    Segment lineAfter(Segment found) const
    {
        if (walk_.anchor == Anchor::None)
            return stepped(extended(found));
        (walk_.anchor == Anchor::FirstEdge ? found.end : found.start) += walk_.step;
        const TQPointF half = (found.end - found.start) / 2;
        return {found.start - half, found.end + half};
    }

    bool continuesColumn(const Segment& found) const
    {
        const Segment& last = end_.extent;
        return distanceF(found.start, last.start) < kMaxJump && distanceF(found.end, last.end) < kMaxJump &&
               std::abs(last.length() - found.length()) < kMaxWidthChange * found.length();
    }

    /**
     * Where the last find lies on the line after it: moved on by the lines that passed since without moving the walk,
     * so that a missed line or two between rows leave the next find in its place.
     */
    Segment carriedOn(const Segment& last) const
    {
        const TQPointF moved = walk_.step * static_cast<float>(linesPassed_);
        return {last.start + moved, last.end + moved};
    }

    /**
     * From one line to the next, a column of row addresses moves along the lines by no more than the step between them
     * where they cross it at 45 degrees or more, and where they cross it flatter its pattern is the wider. A pattern
     * further along belongs to the data, which blur beside print or at the picture's edge can make look like one.
     */
    bool keepsToColumn(const Segment& found) const
    {
        const Segment& last = end_.extent;
        const TQPointF along = normalized(found.end - found.start);
        const float reach = length(walk_.step) * static_cast<float>(linesPassed_ + 1) + kMaxShift * last.length();
        return std::abs(dot(found.start - last.start, along)) <= reach &&
               std::abs(dot(found.end - last.end, along)) <= reach;
    }

    /** Where the one before lay; the step to the next line lies within it. */
    static bool staysInPlace(const Segment& found, const Segment& last)
    {
        const float shift = kMaxShift * last.length();
        return distanceF(found.start, last.start) <= shift && distanceF(found.end, last.end) <= shift;
    }

    std::optional<Find> search(const Segment& line)
    {
        std::optional<Find> find;
        std::optional<RowAddress> unconfirmed;
        probe_.forEachCut(line, sampling_, [&](const Elements& elements) {
            find = walk_.variant == Variant::Micro ? findRowAddress(elements, unconfirmed) : findGuard(elements);
            return find ? Next::Line : Next::Threshold;
        });
        if (!find && unconfirmed && isConfirmed(*unconfirmed) && advanceTo(unconfirmed->rapNumber))
            find = Find{unconfirmed->extent, unconfirmed->rapNumber};
        return find;
    }

    /** Whether a line across a pattern and the codeword beside it shows both. */
    bool isConfirmed(const RowAddress& address)
    {
        constexpr float kReach = 2.2f; // pattern widths: a codeword, and a part of one more

        const Segment& found = address.extent;
        const TQPointF codeword = (found.end - found.start) * kReach;
        const Segment line = walk_.side == Side::Left ? Segment{found.start - walk_.extension, found.end + codeword}
                                                      : Segment{found.start - codeword, found.end + walk_.extension};
        bool confirmed = false;
        probe_.forEachCut(line, sampling_, [&](const Elements& elements) {
            const LineEnds ends = cutByPicture(elements, probe_.image());
            const auto [first, end] = rowAddressRange(walk_.side, elements.size(), ends);
            for (int i = first; i < end && !confirmed; ++i) {
                const auto seen = MPDF_checkStart(walk_.side, elements, i, ends);
                confirmed = seen && seen->codewordSeen && staysInPlace(seen->extent, found);
            }
            return confirmed ? Next::Line : Next::Threshold;
        });
        return confirmed;
    }

    std::optional<Find> findGuard(const Elements& elements) const
    {
        const int last = elements.size() - kCodewordElements - (walk_.side == Side::Right ? 1 : 0);
        for (int i = 1; i <= last; ++i) {
            const auto pattern = checkGuard(walk_.side, elements, i, tolleranceExpandStart);
            if (pattern && continuesColumn(pattern->extent))
                return Find{pattern->extent};
        }
        return std::nullopt;
    }

    /**
     * A pattern with a narrow quiet zone inside the picture may as well lie in the data, and the line reaches too
     * little way to show the codeword beside it; that, where the last one lay, is left to be confirmed.
     */
    std::optional<Find> findRowAddress(const Elements& elements, std::optional<RowAddress>& unconfirmed)
    {
        const LineEnds ends = cutByPicture(elements, probe_.image());
        const auto [first, end] = rowAddressRange(walk_.side, elements.size(), ends);
        std::optional<RowAddress> best;
        std::optional<Find> blurred;
        for (int i = first; i < end && !blurred; ++i) {
            const auto address = MPDF_checkStart(walk_.side, elements, i, ends);
            if (!address || !continuesColumn(address->extent) || !keepsToColumn(address->extent))
                continue;
            if (address->narrowQuietZone && !address->codewordSeen) {
                if (!staysInPlace(address->extent, carriedOn(end_.extent)))
                    continue;
                // Beyond the picture, nothing can take the place of the quiet zone.
                if (!address->atPictureEdge) {
                    if (!unconfirmed || address->rapScore < unconfirmed->rapScore)
                        unconfirmed = address;
                    continue;
                }
            }
            if (address->rapScore >= kBlurredScore)
                blurred.emplace(address->extent);
            else if (!best || address->rapScore < best->rapScore)
                best = address;
        }
        return best && advanceTo(best->rapNumber) ? Find{best->extent, best->rapNumber} : blurred;
    }

    /** False when the walk cannot have reached that row yet: each line gets one row further at most. */
    bool advanceTo(int rapNumber)
    {
        constexpr int kHalfCycle = kRowAddressCount / 2;

        const int fall = inRowAddressCycle(lastNumber_.value_or(rapNumber) - rapNumber + kHalfCycle) - kHalfCycle;
        if (std::abs(fall) > misses_ + 1)
            return false;
        end_.traceScore += fall;
        lastNumber_ = rapNumber;
        return true;
    }

    LineProbe& probe_;
    Walk walk_;
    Sampling sampling_;
    WalkEnd end_;
    int misses_ = 0;
    /** Since the last find that moved the walk, not counting the line after it. */
    int linesPassed_ = 0;
    std::optional<int> lastNumber_;
};

} // namespace

WalkEnd ONED_searchPDFStart(LineProbe& probe, const Segment& from, const Walk& walk)
{
    return Walker(probe, from, walk).run();
}

} // namespace skaldo::pdf417
