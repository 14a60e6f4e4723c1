#pragma once

#include "engine/code_result.h"
#include "engine/finder/candidate.h"
#include "engine/geometry/rect.h"
#include "engine/image/gray_image.h"
#include "engine/settings.h"

#include <optional>
#include <vector>

namespace skaldo {

/** What became of a result that a family offered. */
enum class Admission {
    Stored,
    Repeat,   /**< the symbol is stored already, or there is no room for more */
    Rejected, /**< it misses the target, is a suppressed duplicate, or comes after the one result of a scan */
};

/**
 * One scan: its settings, its working image and its results. A family keeps whatever else it needs in its own scan
 * function, offers each symbol that it reads to addCodeResult, and returns once the scan is complete.
 */
struct TQDECCtx {
    TQDECCtx(const EngineSettings& scanSettings, GrayImage workingImage);

    const EngineSettings settings;
    /** Turned, filtered and equalised. In multi-code mode, symbols are blanked in it as they are read. */
    GrayImage image;

    /** What the finder pre-pass found, nearest to the middle of the target or the image first. */
    std::vector<TQFinderCandidate> finderCandidates;
    std::vector<FinderTriplet> finderTriplets;

    /** The alignment patterns of the last QR detection. */
    std::vector<TQPointF> qrPoints;

    /** The bounding box of these families' scanning rectangles, in pixels. */
    TQRectF scanningRect(TQCodeMask families) const;
    /** The same in whole pixels, within the image. */
    RectI cropRect(TQCodeMask families) const;
    /** The middle of the active families' scanning rectangles. */
    TQPointF scanCenter() const;
    /** In pixels. */
    std::optional<TQRectF> targetRect() const;

    /** False when centric scanning is on and the result's outline misses the scan's centre. */
    bool passesCentricCheck(const TQCodeResult& result) const;

    /**
     * In multi-code mode, also blanks the symbol unless it is rejected, so that no later search finds it again. A
     * result may hold no bytes: whether a decode that gives none is a read is the family's to decide.
     */
    Admission addCodeResult(TQCodeResult result);

    /** Whether there is nothing more to look for: a scan for a single code has its result. */
    bool isComplete() const { return !settings.g_enableMulti && !results_.empty(); }
    const std::vector<TQCodeResult>& results() const { return results_; }
    /** The results that were stored or found to be repeats. */
    int resultsAdded() const { return resultsAdded_; }

    /** Begins the next pass of a multi-code scan. */
    void beginNextPass();
    /** The families worth searching for in this pass: at first all active ones, then those read in the pass before. */
    TQCodeMask previousPassFamilies() const { return previousPassFamilies_; }

private:
    TQRectF toPixels(const TQRectF& percent) const;
    bool isTouchingTarget(const TQCodeResult& result) const;

    std::vector<TQCodeResult> results_;
    int resultsAdded_ = 0;
    TQCodeMask previousPassFamilies_;
    TQCodeMask thisPassFamilies_ = kCodeMaskNone;
};

} // namespace skaldo
