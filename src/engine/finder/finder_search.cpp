/*
 * Turns each fourth row of the window into run lengths, screens every run as the possible centre
 * of a pattern, and hands the hits to a verifier that lives for one sweep. The verifier puts a hit
 * through dearer and dearer tests: the column through it, a recentring, then a cross check or a
 * ring check, each kind paid for from its own allowance. What passes goes into the caller's list.
 * That list is also the memory of earlier rows and sweeps, since hits are compared with it before
 * the costly checks. Its cap is tested between rows and again at each insertion.
 */
#include "engine/finder/finder_search.h"

#include "engine/finder/bullseye.h"
#include "engine/finder/check_allowance.h"
#include "engine/finder/qr_cross_check.h"

#include <algorithm>
#include <numeric>

namespace skaldo {
namespace {

// The modules across each pattern.
constexpr float kFinderModules = 7;
constexpr float kBullseyeModules = 9;
constexpr float kCompactBullseyeModules = 7;

// Pixels around a known bull's-eye, whatever its size, in which no other is looked for.
constexpr float kSquareClearance = 99;
constexpr float kCompactClearance = 77;

/** Writes the index of each pixel that differs in colour from the one before it, and gives their number. */
int findColorChanges(std::span<const std::uint8_t> row, int threshold, std::span<int> changes)
{
    int count = 0;
    bool previous = row[0] > threshold;
    for (std::size_t x = 1; x < row.size(); ++x) {
        // Without a branch, which noise would make unpredictable.
        const bool light = row[x] > threshold;
        // The slot is written at every pixel but kept only at a change, so entries past the
        // returned count are leftovers. The count is below x here, so a buffer as long as the row
        // is enough.
        changes[count] = static_cast<int>(x);
        count += light != previous;
        previous = light;
    }
    return count;
}

/**
 * From a point within one of its rings, a round bull's-eye can pass the circle check, with data for the missing runs.
 * Such a candidate would keep out the true one.
 */
bool isCentered(const Bullseye& eye)
{
    constexpr int kDiameters = kBullseyeRays / 2;
    constexpr float kMaxMeanImbalance = 0.09f; // of the radius

    float imbalance = 0;
    for (int ray = 0; ray < kDiameters; ++ray)
        imbalance += std::abs(eye.radii[ray] - eye.radii[ray + kDiameters]);
    // Opposite rays lie half the array apart. With a size of 50 pixels, the two radii of a
    // diameter may differ by 4.5 pixels on average.
    return imbalance <= kMaxMeanImbalance * kDiameters * eye.size;
}

/** Turns the hits of one sweep into candidates. */
class HitVerifier {
public:
    HitVerifier(const GrayView& image, int threshold, int rowWidth, std::vector<TQFinderCandidate>& candidates)
        : image_(image), threshold_(threshold), candidates_(candidates), finderChecks_(rowWidth), ringChecks_(rowWidth)
    {
    }

    void beginRow()
    {
        // Both allowances grow by the rows skipped, not by one. In a window 640 pixels wide, each
        // gains 4 * 40 = 160 per searched row.
        finderChecks_.addRows(kFinderRowStep);
        ringChecks_.addRows(kFinderRowStep);
    }

    /** The patterns whose hits can still be checked in this row. */
    RunPatterns affordable() const
    {
        // Asked again for every run, so a pattern drops out in the middle of a row once its
        // allowance is gone, and returns when later rows have lifted it above zero.
        return (finderChecks_.isUsedUp() ? 0 : kFinderRuns) | (ringChecks_.isUsedUp() ? 0 : kRingPatterns);
    }

    void verify(PointI hit, RunMatch row)
    {
        // The column can only confirm patterns that the row showed. With none left, neither branch
        // below runs.
        const ColumnMatch column = TQB_confirmVerticalBufferNew(image_, hit, row, threshold_);
        TQPointF point{static_cast<float>(hit.x), column.y};
        if (column.patterns & kFinderRuns) {
            const int width = toInt(kFinderModules * row.moduleSize);
            const auto center = TQB_findBetterCenter(image_, point, width, threshold_);
            if (center && verifyFinder(*center, width))
                return;
            // A rejected QR hit may still be a bull's-eye, so the ring test goes on from the
            // improved point if there is one.
            point = center.value_or(point);
        }
        if (column.patterns & kRingPatterns) {
            const int width = toInt(kBullseyeModules * row.moduleSize);
            if (const auto center = TQB_findBetterCenter(image_, point, width, threshold_))
                verifyRings(*center, column.patterns, row.moduleSize);
        }
    }

private:
    bool TQB_finderAlreadyExists(TQPointF center, TQFinderKind kind, float radius) const
    {
        // Only the same kind counts, so candidates of two kinds may share a centre.
        return std::ranges::any_of(candidates_, [&](const TQFinderCandidate& known) {
            const TQPointF offset = known.center - center;
            return known.kind == kind && dot(offset, offset) <= radius * radius;
        });
    }

    void TQB_addFinder(const TQFinderCandidate& candidate)
    {
        // The cap is tested here too, because a single row can add several candidates. The
        // distance for duplicates is the candidate's own size.
        if (candidates_.size() < kMaxFinderCandidates &&
            !TQB_finderAlreadyExists(candidate.center, candidate.kind, candidate.size))
            candidates_.push_back(candidate);
    }

    void addBullseye(const Bullseye& eye, TQFinderKind kind)
    {
        TQB_addFinder({.kind = kind, .center = eye.center, .size = eye.size, .corners = eye.corners.value_or(Quad{})});
    }

    bool verifyFinder(TQPointF center, int width)
    {
        constexpr int kDirections = 32;

        // Looking at the list first means that further rows across a known finder cost nothing. A
        // known finder also gives false, so the caller still goes on to the ring patterns.
        if (TQB_finderAlreadyExists(center, TQFinderKind::QRFinder, static_cast<float>(width)) ||
            !finderChecks_.spend(width))
            return false;
        const auto finder = crossCheckAngled({image_, threshold_}, center, width, kDirections);
        if (!finder)
            return false;
        // The measured width replaces the estimate from the row. A finder with sides of 21 pixels
        // measures about 23.6 over all directions, which gives a size of 11.8 and a module size of
        // 3.4.
        TQB_addFinder({.kind = TQFinderKind::QRFinder,
                       .center = center,
                       .size = finder->width / 2,
                       .darkCenter = finder->darkCenter,
                       .moduleSize = finder->width / kFinderModules});
        return true;
    }

    std::optional<Bullseye> checkCircle(TQPointF center, float diameter, int runCount)
    {
        // Charged whether or not the check succeeds. The last check may overdraw: with 5 left, a
        // diameter of 27 still goes ahead and leaves -22.
        if (!ringChecks_.spend(toInt(diameter)))
            return std::nullopt;
        const RectI region{1, 1, image_.width() - 2, image_.height() - 2};
        return MC_verifyFinderCircle({image_, region, threshold_}, center, diameter, runCount);
    }

    void verifyRings(TQPointF center, RunPatterns patterns, float moduleSize)
    {
        const bool nearSquare = TQB_finderAlreadyExists(center, TQFinderKind::SquareBullseye, kSquareClearance);
        if (patterns & (kElevenRuns | kNineRuns)) {
            const float diameter = kBullseyeModules * moduleSize;
            const bool nearRound = TQB_finderAlreadyExists(center, TQFinderKind::RoundBullseye, std::trunc(diameter));
            // One circle check can yield either kind, so it is skipped only when both are already
            // known nearby.
            const auto eye = nearRound && nearSquare ? std::nullopt : checkCircle(center, diameter, kBullseyeRuns);
            if (eye && eye->corners) {
                addBullseye(*eye, TQFinderKind::SquareBullseye);
                return;
            }
            if (eye && !nearRound && isCentered(*eye))
                addBullseye(*eye, TQFinderKind::RoundBullseye);
        }

        // The inner seven of eleven equal runs are equal too, so a square bull's-eye nearby rules
        // out a compact one.
        if ((patterns & kSevenRuns) && !nearSquare &&
            !TQB_finderAlreadyExists(center, TQFinderKind::CompactBullseye, kCompactClearance)) {
            const auto eye = checkCircle(center, kCompactBullseyeModules * moduleSize, kCompactBullseyeRuns);
            if (eye && eye->corners)
                addBullseye(*eye, TQFinderKind::CompactBullseye);
        }
    }

    GrayView image_;
    int threshold_;
    std::vector<TQFinderCandidate>& candidates_;
    CheckAllowance finderChecks_;
    CheckAllowance ringChecks_;
};

} // namespace

void TQB_findUniversalFindersNew(const GrayView& image, const RectI& window, RunPatterns wanted, int threshold,
                                 std::vector<TQFinderCandidate>& candidates)
{
    const RectI area = intersection(window, image.bounds());
    // Made anew for each call, so every sweep starts with its full initial allowances.
    HitVerifier verifier(image, threshold, area.width, candidates);
    std::vector<int> runEnds(area.width);
    std::vector<int> runs(area.width);
    for (int y = area.top; y < area.bottom() && candidates.size() < kMaxFinderCandidates; y += kFinderRowStep) {
        verifier.beginRow();
        // The run that reaches the end of the row has no known length.
        const int count = findColorChanges(image.row(y).subspan(area.left, area.width), threshold, runEnds);
        // Each difference is the length of the run that ends at that change. The first counts from
        // the window's left edge, where the run may be cut short.
        std::adjacent_difference(runEnds.begin(), runEnds.begin() + count, runs.begin());
        for (int i = 0; i < count; ++i) {
            const RunMatch match =
                TQB_finderBufferQuickCheckNew(std::span(runs).first(count), i, wanted & verifier.affordable());
            // The middle pixel of the run, in image coordinates. With the window at 100, a run of
            // 12 that ends at 30 gives 100 + 30 - 12 + 6 = 124.
            if (match.patterns != 0)
                verifier.verify({area.left + runEnds[i] - runs[i] + runs[i] / 2, y}, match);
        }
    }
}

} // namespace skaldo
