#pragma once

#include "engine/finder/candidate.h"
#include "engine/finder/run_patterns.h"
#include "engine/image/gray_image.h"

#include <vector>

namespace skaldo {

constexpr std::size_t kMaxFinderCandidates = 400;
constexpr int kFinderRowStep = 4;

/**
 * Searches every fourth row of a window for the wanted patterns, verifies what it finds in two dimensions, and adds
 * the finders that the list does not hold yet.
 */
void TQB_findUniversalFindersNew(const GrayView& image, const RectI& window, RunPatterns wanted, int threshold,
                                 std::vector<TQFinderCandidate>& candidates);

} // namespace skaldo
