#pragma once

#include <array>
#include <span>

// What phone and accessory both know. A setting travels as its index in one of the value tables.
namespace skaldo::kr7 {

/** In percent. */
inline constexpr int AIMER_LOOKUP[] = {0, 24, 28, 32, 36, 40, 44, 48, 52, 56, 60, 68, 76, 84, 92, 100};

/** Added to an illumination's intensity while it is switched on. */
inline constexpr int kIlluminationOn = 128;
inline constexpr int ILLUMINATION_LOOKUP[] = {0, 32, 40, 48, 56, 64, 80, 100, 128, 160, 168, 176, 184, 192, 208, 228};

inline constexpr int COMSPEED_LOOKUP[] = {2, 3, 5, 6, 8, 10, 15, 20};

inline constexpr int kMaxIntensity = 100;
inline constexpr int kMaxModulation = 15;

inline constexpr int kNoIndex = 255;

/** The nearest entry, the first of two that are equally near; kNoIndex if none is within 100. */
int GetBestIndexLookup(int value, std::span<const int> table);

inline constexpr int kSymbolCount = 55;
inline constexpr int kSymbolElements = 6;
inline constexpr int kSymbolUnits = 9;

/** Lit and dark in turn, in units. */
using SymbolWidths = std::array<int, kSymbolElements>;
/** The sums of neighbouring widths. They stay the same when light spreads into the dark. */
using EdgeSums = std::array<int, kSymbolElements - 1>;

extern const std::array<SymbolWidths, kSymbolCount> cTable;
extern const std::array<EdgeSums, kSymbolCount> cPackedTable;

} // namespace skaldo::kr7
