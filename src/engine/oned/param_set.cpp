/*
 * Keeps one fixed row of settings per effort level and hands out a reference to the row asked for.
 * The rows are spans over the constant arrays, which, like the table, last for the whole program,
 * so callers may keep the reference.
 */
#include "engine/oned/param_set.h"

#include "engine/settings.h"

#include <array>

namespace skaldo {
namespace {

constexpr float kFewAngles[] = {0, 90, 45, 135};
constexpr float kSomeAngles[] = {0, -10, 10, 90, 80, 100, 45, 135};
constexpr float kManyAngles[] = {0, -5, -10, 5, 10, 90, 85, 80, 95, 100, 22.5f, 45, 67.5f, 112.5f, 135, 157.5f};

constexpr int kThresholds0[] = {kEdgeMode, 127};
constexpr int kThresholds1[] = {kEdgeMode, 80, 127, 170};
constexpr int kThresholds2[] = {kEdgeMode, 50, 80, 127, 170, 200};
constexpr int kThresholds3[] = {kEdgeMode, 40, 50, 65, 80, 100, 127, 150, 170, 185, 200, 220};
constexpr int kThresholds4[] = {kEdgeMode, 20,  30,  40,  50,  60,  70,  80,  90,  100, 110, 120,
                                127,       130, 140, 150, 160, 170, 180, 190, 200, 210, 220, 230};

constexpr int kSmoothings0[] = {0};
constexpr int kSmoothings1[] = {0, -1};
constexpr int kSmoothings2[] = {0, -1, -2};
constexpr int kSmoothings3[] = {0, 1, 2, -1, -2};
constexpr int kSmoothings4[] = {0, 1, 2, 3, -1, -2, -3, -4};

constexpr float kNoDeformation[] = {0};
constexpr float kSomeDeformations[] = {1, 0.5f, 0};
constexpr float kManyDeformations[] = {1, 0.75f, 0.5f, 0.25f, 0};

// The level is the row's index, so the order matters. Thresholds and smoothings have the same
// type, and swapping them would still compile. Angles times lines per angle grows from 4 * 21 = 84
// at level 0 to 16 * 161 = 2576 at level 4.
constexpr std::array<ONEDParamSet, kEffortLevelCount> gp_onedParamSet{{
    {kFewAngles, kThresholds0, kSmoothings0, kNoDeformation, 21, {1, 4, 1}},
    {kSomeAngles, kThresholds1, kSmoothings1, kNoDeformation, 21, {2, 5, 1}},
    {kSomeAngles, kThresholds2, kSmoothings2, kSomeDeformations, 21, {5, 6, 2}},
    {kManyAngles, kThresholds3, kSmoothings3, kSomeDeformations, 41, {4, 5, 2}},
    {kManyAngles, kThresholds4, kSmoothings4, kManyDeformations, 161, {6, 5, 3}},
}};

} // namespace

const ONEDParamSet& paramSetOf(int level)
{
    // A negative level wraps to a huge index, so at() throws std::out_of_range for it as for one
    // too high.
    return gp_onedParamSet.at(static_cast<std::size_t>(level));
}

} // namespace skaldo
