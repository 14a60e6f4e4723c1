#pragma once

#include "engine/oned/param_set.h"

namespace skaldo {

/**
 * How many times lines must read what only a weak check guards before it counts. Past a few thresholds, lines cut so
 * many lists of elements out of anything that some of them pass such a check, now and then; a symbol is read again and
 * again, and a piece of noise seldom.
 */
constexpr int sightingsNeeded(const ONEDParamSet& params)
{
    constexpr std::size_t kFewThresholds = 6;
    return params.thresholds.size() > kFewThresholds ? 2 : 1;
}

} // namespace skaldo
